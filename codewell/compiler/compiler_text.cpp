// Upper-casing, comparing and copying of names (compiler_text.h).
#include "compiler_text.h"

#include <cstring>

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
        // Both characters are equal here, so one NUL test ends both names.
        if (!*a)
            return true;
    }
}

void copy_text(char* out, size_t size, const char* text)
{
    size_t n = std::strlen(text);
    // A size of 4 keeps HEL of HELLO; size must be at least 1.
    if (n >= size)
        n = size - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
}
