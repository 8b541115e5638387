// Windows-1252 and code page 850 against Unicode, for names.
#include "kernel/name_codec.h"

#include <cstdint>

namespace platform {
namespace {

// Unicode of 1252's 0x80..0x9F; the five unassigned bytes map to the C1
// control of the same value, as Windows does, so every byte round-trips.
constexpr char16_t s_ansi_80_9f[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Unicode of 850's 0x80..0xFF.
constexpr char16_t s_oem_upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2,
    0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4,
    0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD,
    0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0,
    0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

char32_t unicode_of_ansi(uint8_t b)
{
    if (b >= 0x80 && b < 0xA0)
        return s_ansi_80_9f[b - 0x80];
    return b;
}

// The ANSI byte of a code point, or '?' when 1252 has none.
char ansi_of_unicode(char32_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (s_ansi_80_9f[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

void append_utf8(std::string& out, char32_t u)
{
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed byte
// decodes as itself read as Latin-1.
char32_t next_utf8(std::string_view text, size_t& i)
{
    auto lead = static_cast<uint8_t>(text[i++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead < 0x80 || extra == 0 || i + extra > text.size())
        return lead;
    char32_t u = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return lead;
        u = (u << 6) | (b & 0x3F);
    }
    i += extra;
    return u;
}

} // namespace

std::string utf8_from_ansi(std::string_view ansi)
{
    std::string out;
    for (char c : ansi)
        append_utf8(out, unicode_of_ansi(static_cast<uint8_t>(c)));
    return out;
}

std::string ansi_from_utf8(std::string_view utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();)
        out += ansi_of_unicode(next_utf8(utf8, i));
    return out;
}

std::string oem_from_ansi(std::string_view ansi)
{
    std::string out;
    for (char c : ansi) {
        auto b = static_cast<uint8_t>(c);
        if (b < 0x80) {
            out += c;
            continue;
        }
        char32_t u = unicode_of_ansi(b);
        char oem = '?';
        for (int i = 0; i < 128; ++i)
            if (s_oem_upper[i] == u)
                oem = static_cast<char>(0x80 + i);
        out += oem;
    }
    return out;
}

std::string ansi_from_oem(std::string_view oem)
{
    std::string out;
    for (char c : oem) {
        auto b = static_cast<uint8_t>(c);
        out += b < 0x80 ? c : ansi_of_unicode(s_oem_upper[b - 0x80]);
    }
    return out;
}

char ansi_upper(char c)
{
    auto b = static_cast<uint8_t>(c);
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 32);
    if ((b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 32);
    if (b == 0x9A || b == 0x9C || b == 0x9E)
        return static_cast<char>(b - 16);
    if (b == 0xFF)
        return static_cast<char>(0x9F);
    return c;
}

bool ansi_equal_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ansi_upper(a[i]) != ansi_upper(b[i]))
            return false;
    return true;
}

} // namespace platform
