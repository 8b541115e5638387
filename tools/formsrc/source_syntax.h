// The line syntax of form sources. A line is a keyword followed by values;
// '#' at the start of a line makes it a comment. Values are numbers
// (decimal, or hexadecimal after 0x; a leading '-' for negatives), quoted
// texts ("..." with \" \\ \r \n \t and \xHH escapes; the texts are Windows
// characters) and byte strings (x"0a0b..." two hex digits a byte).
#pragma once

#include "win/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SourceToken {
    enum class Kind { Word, Number, Text, Bytes };
    Kind kind;
    std::string text; // the word, the text or the bytes
    int64_t number = 0;
};

// The tokens of one line; false with the reason when the line is malformed.
[[nodiscard]] bool tokenize_source_line(std::string_view line, std::vector<SourceToken>* tokens, std::string* error);

// A text as a quoted source value, and bytes as a byte string.
std::string quote_text(std::string_view text);
std::string quote_bytes(std::span<const BYTE> bytes);
