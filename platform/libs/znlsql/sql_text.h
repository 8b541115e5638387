// Reading SQL text the way the engines read it, where the library needs to
// know more than the engine tells.
#pragma once

#include <string_view>

// Whether the text holds nothing but blanks (white space) and comments:
// "--" to the end of the line, "/*" to "*/" or to the end of the text.
bool holds_only_blanks_and_comments(std::string_view text);
