// Character classes and case of the Windows character set as the compiler
// needs them: identifiers begin with a letter, names compare without regard
// to case and are kept in upper case.
#pragma once

#include <array>
#include <cstddef>

// Letters of Windows-1252: A-Z, a-z, the accented letters from 0xC0 (less the
// multiplication and division signs) and the few letters of 0x80-0xBF.
constexpr bool is_ansi_letter_rule(unsigned u)
{
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return true;
    if (u >= 0xC0)
        return u != 0xD7 && u != 0xF7;
    switch (u) {
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA:
        return true;
    }
    return false;
}

// The upper case of a Windows-1252 character: a-z, the accented letters from
// 0xE0 (less the division sign) and the four letters of 0x9A-0xFF that have one.
constexpr unsigned char ansi_upper_rule(unsigned u)
{
    if (u >= 'a' && u <= 'z')
        return static_cast<unsigned char>(u - 32);
    if (u >= 0xE0 && u != 0xF7 && u != 0xFF)
        return static_cast<unsigned char>(u - 32);
    switch (u) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    }
    return static_cast<unsigned char>(u);
}

// The lexer classifies, and names are compared and hashed in upper case,
// character by character: a table makes each of those one load.
inline constexpr std::array<unsigned char, 256> ansi_upper_table = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned u = 0; u < 256; ++u)
        table[u] = ansi_upper_rule(u);
    return table;
}();
inline constexpr std::array<bool, 256> ansi_letter_table = [] {
    std::array<bool, 256> table{};
    for (unsigned u = 0; u < 256; ++u)
        table[u] = is_ansi_letter_rule(u);
    return table;
}();

inline char ansi_upper(char c) { return static_cast<char>(ansi_upper_table[static_cast<unsigned char>(c)]); }
// Takes a character as a signed or unsigned byte (the reader gives signed ones).
inline bool is_ansi_letter(int c) { return ansi_letter_table[static_cast<unsigned char>(c)]; }
void ansi_upper_in_place(char* text);
// The value of a hexadecimal digit (either case), -1 for any other character.
constexpr int hex_digit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
// Case-insensitive equality of two NUL-terminated names.
bool names_equal(const char* a, const char* b);
// Copies at most size - 1 characters and a NUL.
void copy_text(char* out, size_t size, const char* text);
