// The lexer: turns source characters into the grammar's tokens. Single
// characters that are tokens keep their character code, end of input is 0,
// and every other token has a number from 258 to 329 whose name is the
// string of the same id (the keyword table).
#pragma once

enum Token : int {
    token_end = 0,
    token_first_keyword = 258,
    token_identifier = 291,
    token_int_const = 292,
    token_real_const = 293,
    token_string_const = 294,
    token_rem = 279,
    token_hex = 323,
    token_last_keyword = 329,
};

inline constexpr int max_string_constant = 127;
inline constexpr int max_identifier_letters = 20;

// The next token; its value goes into the lexer state (text, integer, real).
// Records where the token began, and copies the last identifier into the
// current-name buffer when the token is "(".
int next_token();
int scan_token();
// The token of a keyword (258 to 329), else 291.
int lookup_keyword(const char* text);
// 0 to 15 while the radix is 16, else -1.
int hex_digit_value(int c);
// Sets the radix of the next number (16 after &H).
void set_number_radix(int radix);
// Fills the keyword table and enters the system library's names.
void load_keyword_tables();
