// Integer expressions of resource scripts and of #if lines: numbers and
// macros with | ^ & << >> + - * / % ~ ! - ( ), C casts such as (DWORD) passed
// over, 32-bit unsigned arithmetic as the resource compiler keeps it.
#pragma once

#include "rc/rc_tokens.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// How a name that is no macro counts: an error in the script, 0 in #if.
enum class UnknownNames { Fail, AreZero };

// Evaluates the expression starting at tokens[pos]; pos ends on the first
// token after it. Returns false with error set.
bool evaluate(const std::vector<Token>& tokens, size_t& pos, const Defines& defines, UnknownNames unknown,
              int64_t& value, std::string& error);

// Evaluates one term of a style: an expression that stops before a '|' at
// its top level (the style's own separator).
bool evaluate_style_term(const std::vector<Token>& tokens, size_t& pos, const Defines& defines,
                         int64_t& value, std::string& error);

// Whether the tokens at pos can start an expression.
bool starts_expression(const Token& token, const Defines& defines);

} // namespace rc
