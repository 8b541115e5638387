// ferrovat_syntax: the build step that writes the library's four syntax
// texts from the table of built-ins and their comments, and the resource
// script that compiles them into the library.
// Usage: ferrovat_syntax output-directory
// Writes SYNTAX1.TXT to SYNTAX4.TXT and ferrovat_syntax.rc there; the exit
// status is 1 when a file cannot be written.
#include "builtin_comments.h"

#include "ferrovat/builtin_table.h"
#include "ferrovat/syntax_text.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The name a built-in's syntax gives an argument letter.
std::string_view argument_name(char letter)
{
    // Letters other than these three take two lookups: argument_type_code turns the letter into a
    // type code, and parameter_type_name gives that code its name.
    switch (letter) {
    case 'C': return "Character";
    case 'V': return "Variable";
    case 'A': return "Value";
    default: return parameter_type_name(argument_type_code(letter));
    }
}

// Each letter stands for one argument, in order: "CV" gives the parameters Character and Variable.
// Commands pass an empty return variable.
std::string builtin_syntax(std::string_view return_variable, std::string_view name, std::string_view letters)
{
    std::vector<std::string_view> parameters;
    for (char letter : letters)
        parameters.push_back(argument_name(letter));
    return call_syntax(return_variable, name, parameters);
}

std::string upper(std::string_view text)
{
    std::string out(text);
    // toupper is undefined for negative values, so each char goes through unsigned char first.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void add_entry(std::string* texts, std::string_view name, const std::string& syntax, std::string_view comment)
{
    // The first letter of the name picks the text, so the name must not be empty; main skips
    // commands with an empty keyword for this reason.
    std::string& text = texts[syntax_text_of(name[0])];
    text += syntax_marker + upper(name) + syntax_marker + "\n";
    text += syntax + "\n";
    text.append(comment);
    text += "\n";
}

bool write_file(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps line ends as written on every platform.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // The flush comes before the test, so that an error on buffered bytes still counts.
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ferrovat_syntax output-directory\n");
        return 2;
    }
    std::string texts[syntax_text_count];
    // One index runs through both loops: builtin_comments must hold the functions' comments first,
    // then the commands', each in table order.
    size_t at = 0;
    for (const auto& f : builtin_functions)
        add_entry(texts, f.name, builtin_syntax(return_variable_name(result_type_code(f.result)), f.name, f.arguments),
                  builtin_comments[at++].text);
    for (const auto& c : system_commands) {
        // The comment is taken before the keyword test, so a skipped command still uses up its
        // place and later comments stay matched.
        std::string_view comment = builtin_comments[at++].text;
        if (!c.keyword.empty())
            add_entry(texts, c.keyword, builtin_syntax({}, c.keyword, c.arguments), comment);
    }
    std::string directory = argv[1];
    std::string script = "// The syntax texts of the built-ins, written by ferrovat_syntax.\n";
    for (int i = 0; i < syntax_text_count; ++i) {
        std::string file = std::string(syntax_resource_names[i]) + ".TXT";
        texts[i].append(syntax_end_marker);
        texts[i] += "\n";
        if (!write_file(directory + "/" + file, texts[i])) {
            std::fprintf(stderr, "ferrovat_syntax: cannot write %s/%s\n", directory.c_str(), file.c_str());
            return 1;
        }
        script += std::string(syntax_resource_names[i]) + " " + syntax_resource_type + " \"" + file + "\"\n";
    }
    // The script is written last, once all the texts it names are on disk.
    if (!write_file(directory + "/ferrovat_syntax.rc", script)) {
        std::fprintf(stderr, "ferrovat_syntax: cannot write %s/ferrovat_syntax.rc\n", directory.c_str());
        return 1;
    }
    return 0;
}
