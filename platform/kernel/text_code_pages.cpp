// Windows-1252, code page 850 and Unicode: the tables and every conversion
// between them.
//
// Windows-1252 is Latin-1 (0xA0-0xFF) plus the 27 characters of
// ansi_80_to_9f; its five undefined bytes stand for the C1 controls of the
// same number, so that every byte survives a trip through UTF-8. Code page
// 850 holds all of Latin-1 too, so text moves between the two without loss
// except for the 0x80-0x9F characters of the one and the box-drawing
// characters of the other: those become the look-alike of best_fit, else '?'.
#include <array>
#include <cstdio>

#include "kernel/codepage.h"

namespace platform {

namespace {

constexpr uint16_t ansi_80_to_9f[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // € . ‚ ƒ „ … † ‡
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // ˆ ‰ Š ‹ Œ . Ž .
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // . ‘ ’ “ ” • – —
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // ˜ ™ š › œ . ž Ÿ
};

constexpr uint16_t oem_850_80_to_ff[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // Ç ü é â ä à å ç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // ê ë è ï î ì Ä Å
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // É æ Æ ô ö ò û ù
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, // ÿ Ö Ü ø £ Ø × ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // á í ó ú ñ Ñ ª º
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // ¿ ® ¬ ½ ¼ ¡ « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, // ░ ▒ ▓ │ ┤ Á Â À
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, // © ╣ ║ ╗ ╝ ¢ ¥ ┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, // └ ┴ ┬ ├ ─ ┼ ã Ã
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // ╚ ╔ ╩ ╦ ╠ ═ ╬ ¤
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, // ð Ð Ê Ë È ı Í Î
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, // Ï ┘ ┌ █ ▄ ¦ Ì ▀
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, // Ó ß Ô Ò õ Õ µ þ
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, // Þ Ú Û Ù ý Ý ¯ ´
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, // soft hyphen ± ‗ ¾ ¶ § ÷ ¸
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0, // ° ¨ · ¹ ³ ² ■ no-break space
};

struct BestFit {
    uint16_t unicode;
    uint8_t look_alike; // ASCII, or Latin-1 (which both code pages hold)
};

// For characters that one of the two code pages lacks.
constexpr BestFit best_fit[] = {
    {0x20AC, 'E'},  {0x201A, ','},  {0x201E, '"'},  {0x2026, '.'},  {0x2020, '+'},  {0x2021, '+'},
    {0x02C6, '^'},  {0x2030, '%'},  {0x0160, 'S'},  {0x2039, '<'},  {0x0152, 'O'},  {0x017D, 'Z'},
    {0x2018, '\''}, {0x2019, '\''}, {0x201C, '"'},  {0x201D, '"'},  {0x2022, 0xB7}, {0x2013, '-'},
    {0x2014, '-'},  {0x02DC, '~'},  {0x2122, 'T'},  {0x0161, 's'},  {0x203A, '>'},  {0x0153, 'o'},
    {0x017E, 'z'},  {0x0178, 'Y'},  {0x0131, 'i'},  {0x2017, '_'},  {0x2500, '-'},  {0x2550, '-'},
    {0x2502, '|'},  {0x2551, '|'},  {0x2524, '+'},  {0x2563, '+'},  {0x2557, '+'},  {0x255D, '+'},
    {0x2510, '+'},  {0x2514, '+'},  {0x2534, '+'},  {0x252C, '+'},  {0x251C, '+'},  {0x253C, '+'},
    {0x255A, '+'},  {0x2554, '+'},  {0x2569, '+'},  {0x2566, '+'},  {0x2560, '+'},  {0x256C, '+'},
    {0x2518, '+'},  {0x250C, '+'},  {0x2591, '#'},  {0x2592, '#'},  {0x2593, '#'},  {0x2588, '#'},
    {0x2584, '#'},  {0x2580, '#'},  {0x25A0, '#'},
};

constexpr uint16_t ansi_unicode(unsigned c) { return c >= 0x80 && c < 0xA0 ? ansi_80_to_9f[c - 0x80] : c; }
constexpr uint16_t oem_unicode(unsigned c) { return c < 0x80 ? c : oem_850_80_to_ff[c - 0x80]; }

// The byte of `unicode` in the code page that unicode_of describes, else
// its look-alike there, else '?'.
template <typename UnicodeOf>
constexpr uint8_t encode(uint16_t unicode, UnicodeOf unicode_of)
{
    for (unsigned c = 0; c < 256; ++c)
        if (unicode_of(c) == unicode)
            return static_cast<uint8_t>(c);
    for (BestFit fit : best_fit)
        if (fit.unicode == unicode)
            return encode(fit.look_alike, unicode_of);
    return '?';
}

constexpr std::array<uint8_t, 256> build_ansi_to_oem()
{
    std::array<uint8_t, 256> table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = encode(ansi_unicode(c), oem_unicode);
    return table;
}

constexpr std::array<uint8_t, 256> build_oem_to_ansi()
{
    std::array<uint8_t, 256> table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = encode(oem_unicode(c), ansi_unicode);
    return table;
}

constexpr std::array<uint8_t, 256> s_ansi_to_oem = build_ansi_to_oem();
constexpr std::array<uint8_t, 256> s_oem_to_ansi = build_oem_to_ansi();

static_assert(s_ansi_to_oem[0xE9] == 0x82 && s_oem_to_ansi[0x82] == 0xE9, "é");
static_assert(s_ansi_to_oem[0x83] == 0x9F && s_oem_to_ansi[0xC4] == '-', "ƒ, ─");

void append_utf8(std::string& out, uint32_t unicode)
{
    if (unicode < 0x80) {
        out += static_cast<char>(unicode);
    } else if (unicode < 0x800) {
        out += static_cast<char>(0xC0 | (unicode >> 6));
        out += static_cast<char>(0x80 | (unicode & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unicode >> 12));
        out += static_cast<char>(0x80 | ((unicode >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unicode & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i. Malformed input
// (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate, a value past U+10FFFF) gives 0xFFFFFFFF and skips one byte.
uint32_t next_utf8(std::string_view text, size_t& i)
{
    constexpr uint32_t malformed = 0xFFFFFFFF;
    auto lead = static_cast<uint8_t>(text[i++]);
    if (lead < 0x80)
        return lead;
    size_t extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
    if (extra == 0 || lead >= 0xF5 || i + extra > text.size())
        return malformed;
    uint32_t unicode = lead & (0x3F >> extra);
    for (size_t k = 0; k < extra; ++k) {
        auto next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return malformed;
        unicode = (unicode << 6) | (next & 0x3F);
    }
    constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (unicode < smallest[extra] || unicode > 0x10FFFF || (unicode >= 0xD800 && unicode < 0xE000))
        return malformed;
    i += extra;
    return unicode;
}

// The Windows-1252 byte of unicode, or '?' (no look-alikes: host names
// must not turn into other names).
uint8_t ansi_of_unicode(uint32_t unicode)
{
    if (unicode < 0x80 || (unicode >= 0xA0 && unicode < 0x100))
        return static_cast<uint8_t>(unicode);
    for (unsigned k = 0; k < 32; ++k)
        if (ansi_80_to_9f[k] == unicode)
            return static_cast<uint8_t>(0x80 + k);
    return '?';
}

} // namespace

uint8_t ansi_to_oem_char(uint8_t c) { return s_ansi_to_oem[c]; }
uint8_t oem_to_ansi_char(uint8_t c) { return s_oem_to_ansi[c]; }
uint16_t ansi_char_to_unicode(uint8_t c) { return ansi_unicode(c); }

} // namespace platform

std::string ansi_to_utf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        platform::append_utf8(out, platform::ansi_unicode(static_cast<uint8_t>(c)));
    return out;
}

std::string ansi_to_terminal_text(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) {
        uint16_t unicode = platform::ansi_unicode(static_cast<uint8_t>(c));
        bool is_control = (unicode < 0x20 && c != '\n' && c != '\t') || (unicode >= 0x7F && unicode < 0xA0);
        if (!is_control) {
            platform::append_utf8(out, unicode);
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<uint8_t>(c));
        out += escape;
    }
    return out;
}

std::string utf8_to_ansi(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();)
        out += static_cast<char>(platform::ansi_of_unicode(platform::next_utf8(utf8, i)));
    return out;
}
