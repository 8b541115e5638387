// The string, number, date and mathematics functions of the built-ins.
// Texts are single-byte strings of at most 255 characters; every `out` is a
// buffer of 256 bytes that receives a terminated text. Positions are 1-based.
#pragma once

#include "script/script.h"

#include "ferrovat/builtin_table.h"
#include "shell/shell.h"

#include <cstdint>

// The first character as a signed byte; 0 for an empty text.
int32_t first_char_code(const char* text);
// A code of 256 or more is reduced modulo 255, a negative code keeps its low
// byte; 0 gives the empty text.
void char_from_code(int32_t code, char* out);
void left_text(const char* text, int32_t count, char* out);
void right_text(const char* text, int32_t count, char* out);
void mid_text(const char* text, int32_t start, int32_t length, char* out);
void format_integer(int32_t value, char* out);
int32_t text_length(const char* text);
// `count` copies of the character, at most 255; the count written.
int32_t fill_text(int32_t count, char character, char* out);
int32_t blank_text(int32_t count, char* out);
// The position of `sought` at or after `start`, 0 when none.
int32_t find_text(const char* text, const char* sought, int32_t start);
void trim_leading(const char* text, char* out);
void trim_trailing(const char* text, char* out);
// The text padded with the pad's first character up to `count` characters.
void pad_text(const char* text, int32_t count, const char* pad, char* out);
// The text with characters from `start` on overwritten by the replacement;
// the text never grows.
void overlay_text(const char* text, int32_t start, const char* replacement, int32_t count, char* out);
// A number in a field of `width` (0 to 25) with `decimals` (0 to 15).
void format_fixed(double value, int32_t width, int32_t decimals, char* out);

// The date and time by the [intl] settings.
void date_text(const DosTimestamp& now, char* out);
void time_text(const DosTimestamp& now, char* out);

// The mathematics of ABS to RANDOMIZE (RND ignores its argument); 0 for any
// other code.
double math_builtin(BuiltinCode code, double value);
