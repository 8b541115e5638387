// The generated table (see rc_output.h).
#include "rc/rc_output.h"

#include <cstdio>

namespace rc {
namespace {

std::string c_string(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b >= 0x7F) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", b);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string id_fields(const ResourceId& id)
{
    return id.name.empty() ? std::to_string(id.number) + ", nullptr" : "0, " + c_string(id.name);
}

} // namespace

std::string table_source(const std::vector<Resource>& resources, const std::string& script)
{
    std::string out = "// Resources compiled from " + script + " by zendrel_rc. Generated: do not edit.\n";
    out += "#include \"win/resources.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        out += "const BYTE s_data_" + std::to_string(i) + "[] = {";
        const auto& bytes = resources[i].bytes;
        for (size_t k = 0; k < bytes.size(); ++k) {
            if (k % 16 == 0)
                out += "\n   ";
            out += " " + std::to_string(bytes[k]) + ",";
        }
        if (bytes.empty())
            out += "0";
        out += "\n};\n";
    }
    out += "\nconst ResourceEntry s_entries[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        out += "    {" + id_fields(r.type) + ", " + id_fields(r.name) + ", " + std::to_string(r.flags) +
               ", s_data_" + std::to_string(i) + ", " + std::to_string(r.bytes.size()) + "},\n";
    }
    if (resources.empty())
        out += "    {0, nullptr, 0, nullptr, 0, nullptr, 0},\n";
    out += "};\n\nconst ResourceTable s_table{s_entries, " + std::to_string(resources.size()) + "};\n";
    out += "[[maybe_unused]] const bool s_registered = zendrel_register_resources(&s_table);\n\n";
    out += "} // namespace\n";
    return out;
}

std::string dependency_rule(const std::string& target, const std::vector<std::string>& dependencies)
{
    auto escaped = [](const std::string& path) {
        std::string out;
        for (char c : path) {
            if (c == ' ' || c == '#' || c == '\\')
                out += '\\';
            if (c == '$')
                out += '$';
            out += c;
        }
        return out;
    };
    std::string rule = escaped(target) + ":";
    for (const auto& d : dependencies)
        rule += " \\\n  " + escaped(d);
    return rule + "\n";
}

} // namespace rc
