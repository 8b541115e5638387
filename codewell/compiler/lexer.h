// The lexer: turns source characters into the grammar's tokens (tokens.h).
#pragma once

#include "tokens.h"

inline constexpr int max_string_constant = 127;
inline constexpr int max_identifier_letters = 20;

// The next token; its value goes into the lexer state (text, integer, real).
// Records where the token began, and copies the last identifier into the
// current-name buffer when the token is "(".
int next_token();
int scan_token();
// The token of a keyword, else TOKEN_IDENTIFIER.
int lookup_keyword(const char* text);
// 0 to 15 while the radix is 16, else -1.
int hex_digit_value(int c);
// Sets the radix of the next number (16 after &H).
void set_number_radix(int radix);
// Fills the keyword table and enters the system library's names.
void load_keyword_tables();
