// Shared helpers of the script tests: compiling a source with the project's
// compiler, and a small assembler that writes module images from a listing
// (current format) or as raw bytes of the two older layouts.
#pragma once

#include "codewell/compiler/compiler_fixture.h"
#include "pcode.h"
#include "script/global_vars.h"
#include "script/script_module.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace script_test {

// A named global's value as a script left it: -999 or an empty text when
// it has none of that type.
inline double global_number(const char* name)
{
    double value = -999;
    get_global_number(name, &value);
    return value;
}

inline std::string global_text(const char* name)
{
    char text[256] = "";
    get_global_string(name, text);
    return text;
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Compiles `source` as NAME.ZNS in the directory; the module file's path.
inline std::string compile_script(const testing_support::TempDir& dir, const std::string& name,
                                  const std::string& source, bool debug = false)
{
    bind_ferrovat();
    set_debug_build(debug);
    std::string path = dir.file(name + ".ZNS");
    std::ofstream(path, std::ios::binary) << source;
    int errors = compile_source_file(path.c_str(), dir.file("ERR.TMP").c_str());
    std::string first = errors > 0 && g_compile.error_count > 0 ? error_record(0)->message : "";
    EXPECT_EQ(errors, 0) << first;
    free_compile_state();
    return dir.file(name + ".ZNX");
}

inline Instruction op(Opcode code, uint16_t operand = 0, uint8_t aux = 0)
{
    return {static_cast<uint8_t>(code), aux, operand};
}

// A module in the current format, built from its parts.
struct ModuleListing {
    int16_t version = module_version_release;
    std::vector<uint8_t> constants;
    uint32_t variables_size = 0;
    std::vector<Instruction> code;
    std::vector<EventEntry> events;
    std::vector<uint8_t> procedures;  // entries in the layout the version implies

    // Appends a constant; its offset.
    uint16_t constant(const void* bytes, size_t length)
    {
        auto offset = static_cast<uint16_t>(constants.size());
        const auto* p = static_cast<const uint8_t*>(bytes);
        constants.insert(constants.end(), p, p + length);
        return offset;
    }
    uint16_t long_constant(int32_t v) { return constant(&v, 4); }
    uint16_t real_constant(double v) { return constant(&v, 8); }
    uint16_t string_constant(const std::string& s) { return constant(s.c_str(), s.size() + 1); }
    void event(const char* name, int16_t entry, int16_t parameters)
    {
        EventEntry e{};
        std::strncpy(e.name, name, sizeof e.name - 1);
        e.entry = entry;
        e.parameter_count = parameters;
        events.push_back(e);
    }

    std::vector<uint8_t> image() const
    {
        ModuleFileHeader header{};
        header.marker1 = -2;
        header.marker2 = -1;
        std::memcpy(header.magic, "ZNX", 4);
        header.version = version;
        header.one = 1;
        uint32_t offset = sizeof header;
        auto place = [&](ModuleSection s, size_t size) {
            header.sections[static_cast<int>(s)] = {static_cast<uint32_t>(size), offset};
            offset += static_cast<uint32_t>(size);
        };
        place(ModuleSection::ModuleData, constants.size());
        header.sections[static_cast<int>(ModuleSection::GlobalData)] = {variables_size, 0};
        place(ModuleSection::Code, code.size() * 4);
        place(ModuleSection::Events, events.size() * sizeof(EventEntry));
        place(ModuleSection::Procedures, procedures.size());
        std::vector<uint8_t> out(sizeof header);
        std::memcpy(out.data(), &header, sizeof header);
        auto append = [&](const void* p, size_t n) {
            out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        };
        append(constants.data(), constants.size());
        append(code.data(), code.size() * 4);
        append(events.data(), events.size() * sizeof(EventEntry));
        append(procedures.data(), procedures.size());
        return out;
    }
};

// A procedure entry with 4 bytes per parameter (versions up to 110 and the
// older layouts): text, result word, count word, (type, by-reference) words.
inline std::vector<uint8_t> wide_proc_entry(const char* text, int16_t result,
                                            const std::vector<std::pair<int16_t, int16_t>>& parameters)
{
    std::vector<uint8_t> e(196, 0);
    std::strncpy(reinterpret_cast<char*>(e.data()), text, 127);
    std::memcpy(&e[128], &result, 2);
    auto count = static_cast<int16_t>(parameters.size());
    std::memcpy(&e[130], &count, 2);
    for (size_t j = 0; j < parameters.size(); ++j) {
        std::memcpy(&e[132 + 4 * j], &parameters[j].first, 2);
        std::memcpy(&e[134 + 4 * j], &parameters[j].second, 2);
    }
    return e;
}

// The older layouts: a 28-byte header (words -1, -1) with a zero-filled part
// of `extra` bytes after the stored constants, or the 16-byte header.
inline std::vector<uint8_t> older_module(bool header28, const std::vector<uint8_t>& constants, uint32_t extra,
                                         const std::vector<Instruction>& code, const std::vector<EventEntry>& events,
                                         const std::vector<uint8_t>& procedures)
{
    uint32_t header_size = header28 ? 28 : 16;
    std::vector<uint8_t> out(header_size, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    uint32_t stored_end = header_size + static_cast<uint32_t>(constants.size());
    if (header28) {
        put32(0, 0xFFFFFFFFu);
        put32(16, stored_end);
        put32(20, extra);
    } else {
        put32(0, stored_end);
    }
    put32(4, static_cast<uint32_t>(code.size() * 4));
    put32(8, static_cast<uint32_t>(events.size() * sizeof(EventEntry)));
    put32(12, static_cast<uint32_t>(procedures.size()));
    auto append = [&](const void* p, size_t n) {
        out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    append(constants.data(), constants.size());
    append(code.data(), code.size() * 4);
    append(events.data(), events.size() * sizeof(EventEntry));
    append(procedures.data(), procedures.size());
    return out;
}

// The bytes of a section block (without its extra byte).
inline std::vector<uint8_t> block_bytes(HGLOBAL block)
{
    DWORD size = script_block_size(block);
    std::vector<uint8_t> out(size);
    if (const void* p = size ? GlobalLock(block) : nullptr) {
        std::memcpy(out.data(), p, size);
        GlobalUnlock(block);
    }
    return out;
}

} // namespace script_test
