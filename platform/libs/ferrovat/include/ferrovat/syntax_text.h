// The syntax help of the script language as the system library carries it
// and the editor reads it, and the call syntax of a procedure, which the
// library's texts and the editor's custom syntax files write alike.
//
// A syntax text is single-byte lines ending in LF (a CR before the LF is
// dropped), ended by NUL, by the character 26 or by the end marker line.
// Each entry is three parts:
//   @NAME@                 the name, directly between two markers
//   Return$ = NAME$ (...)  the call syntax, one line
//   comment lines          up to the next marker (or the end)
// The four texts split the names by their upper-cased first character:
// up to "E", "F" to "M", "N" to "R", "S" and above.
#pragma once

#include <span>
#include <string>
#include <string_view>

inline constexpr int syntax_text_count = 4;
inline constexpr char syntax_marker = '@';
inline constexpr char syntax_text_end = 26;
inline constexpr std::string_view syntax_end_marker = "@end of file@";

// The library's resources that hold the four texts: one user type, one
// name per text.
inline constexpr const char* syntax_resource_type = "SYNTAXTEXT";
inline constexpr const char* syntax_resource_names[syntax_text_count] = {"SYNTAX1", "SYNTAX2", "SYNTAX3",
                                                                         "SYNTAX4"};

// The text (0 to 3) that holds the names beginning with this character.
constexpr int syntax_text_of(char first)
{
    auto c = static_cast<unsigned char>(first);
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c <= 'E')
        return 0;
    if (c <= 'M')
        return 1;
    if (c <= 'R')
        return 2;
    return 3;
}

// The name a call syntax gives a parameter of the compiler's value type
// (1 long, 2 string, 3 real, 9 record, 10 integer, 14 array, 16 byte); an
// empty place for any other type.
constexpr std::string_view parameter_type_name(int type)
{
    switch (type) {
    case 1: return "Number";
    case 2: return "Text$";
    case 3: return "Number#";
    case 9: return "RecordAds";
    case 10: return "Number%";
    case 14: return "ArrayAds";
    case 16: return "bNumber";
    default: return "";
    }
}

// The variable a function's call syntax assigns, by the function's value
// type: "Return#" real, "Return$" string, "Return%" integer, else "Return".
constexpr std::string_view return_variable_name(int type)
{
    switch (type) {
    case 2: return "Return$";
    case 3: return "Return#";
    case 10: return "Return%";
    default: return "Return";
    }
}

// "Return$ = NAME$ (Text$, Number)" for a function (a return variable
// given), "NAME (Text$)" for a sub or command; the parameters joined by
// ", ".
inline std::string call_syntax(std::string_view return_variable, std::string_view name,
                               std::span<const std::string_view> parameters)
{
    std::string text;
    if (!return_variable.empty()) {
        text.append(return_variable);
        text.append(" = ");
    }
    text.append(name);
    text.append(" (");
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            text.append(", ");
        text.append(parameters[i]);
    }
    text.append(")");
    return text;
}
