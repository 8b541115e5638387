// Character classes and case of the Windows character set as the compiler
// needs them: identifiers begin with a letter, names compare without regard
// to case and are kept in upper case.
#pragma once

#include <cstddef>

bool is_ansi_letter(int c);
char ansi_upper(char c);
void ansi_upper_in_place(char* text);
// Case-insensitive equality of two NUL-terminated names.
bool names_equal(const char* a, const char* b);
// Copies at most size - 1 characters and a NUL.
void copy_text(char* out, size_t size, const char* text);
