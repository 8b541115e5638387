// Reading a resource script: the preprocessor (#include, #define, #undef,
// #if/#ifdef/#ifndef/#elif/#else/#endif; #pragma and the rest ignored) and
// the tokens of the script's statements.
//
// Included headers (.h, .hpp) give only their #define lines, as the
// script's constants; any other included file is part of the script.
// "..." includes are looked for beside the including file, then in the
// include directories; <...> only in the include directories, and one that
// is not found there is passed over (system headers).
#pragma once

#include "rc/rc_resource.h"

#include <map>
#include <string>
#include <vector>

namespace rc {

enum class TokenKind { Identifier, Number, String, Punctuation, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;     // identifier, punctuation, or the string's bytes
    uint32_t number = 0;  // Number
    bool is_long = false; // a Number written with an L suffix
    int file = 0;         // index into Script::files
    int line = 0;
};

// Object-like macros: name to replacement tokens.
using Defines = std::map<std::string, std::vector<Token>>;

struct Script {
    std::vector<std::string> files; // every file read; files[0] is the script
    std::vector<Token> tokens;      // the statements, ended by an End token
    Defines defines;
};

// Reads the script and everything it includes. Returns false with the
// failure filled in.
bool read_script(const std::string& path, const std::vector<std::string>& include_dirs, Script& script,
                 Failure& failure);

// The tokens of one line of text (used for macro bodies too).
bool tokenize_line(const std::string& text, int file, int line, std::vector<Token>& out, std::string& error);

} // namespace rc
