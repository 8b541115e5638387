// Letters of Windows-1252: A-Z, a-z, the accented letters from 0xC0 (less the
// multiplication and division signs) and the few letters of 0x80-0xBF.
#include "compiler_text.h"

#include <cstring>

bool is_ansi_letter(int c)
{
    unsigned u = static_cast<unsigned char>(c);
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

char ansi_upper(char c)
{
    unsigned u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u - 32);
    if (u >= 0xE0 && u != 0xF7 && u != 0xFF)
        return static_cast<char>(u - 32);
    switch (u) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    }
    return c;
}

void ansi_upper_in_place(char* text)
{
    for (; *text; ++text)
        *text = ansi_upper(*text);
}

bool names_equal(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (ansi_upper(*a) != ansi_upper(*b))
            return false;
        if (!*a)
            return true;
    }
}

void copy_text(char* out, size_t size, const char* text)
{
    size_t n = std::strlen(text);
    if (n >= size)
        n = size - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
}
