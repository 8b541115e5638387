// Character classes and case of Windows-1252.
//
// The table is built at compile time from the list of case pairs below and
// the letters that have no partner of the other case. Every other byte is
// not a letter: digits are 0-9 only (the superscripts ¹²³ and fractions
// are symbols), and the undefined positions 0x81, 0x8D, 0x8F, 0x90 and 0x9D
// are nothing at all.
#include "kernel/codepage.h"

#include <array>

namespace platform {

namespace {

struct CasePair {
    uint8_t upper;
    uint8_t lower;
};

// Case pairs outside the runs A-Z/a-z and À-Þ/à-þ (without × and ÷).
constexpr CasePair extra_case_pairs[] = {
    {0x8A, 0x9A}, // Š š
    {0x8C, 0x9C}, // Œ œ
    {0x8E, 0x9E}, // Ž ž
    {0x9F, 0xFF}, // Ÿ ÿ
};

// Lower-case letters with no upper-case form in the set.
constexpr uint8_t unpaired_lower[] = {
    0x83, // ƒ
    0xAA, // ª
    0xB5, // µ
    0xBA, // º
    0xDF, // ß
};

enum : uint8_t { is_upper = 1, is_lower = 2, is_digit = 4 };

struct CharInfo {
    uint8_t flags = 0;
    uint8_t upper = 0;
    uint8_t lower = 0;
};

constexpr std::array<CharInfo, 256> build_char_table()
{
    std::array<CharInfo, 256> table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c].upper = table[c].lower = static_cast<uint8_t>(c);
    auto pair = [&](unsigned upper, unsigned lower) {
        table[upper] = CharInfo{is_upper, static_cast<uint8_t>(upper), static_cast<uint8_t>(lower)};
        table[lower] = CharInfo{is_lower, static_cast<uint8_t>(upper), static_cast<uint8_t>(lower)};
    };
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 0x20);
    for (unsigned c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            pair(c, c + 0x20);
    for (CasePair p : extra_case_pairs)
        pair(p.upper, p.lower);
    for (uint8_t c : unpaired_lower)
        table[c].flags = is_lower;
    for (unsigned c = '0'; c <= '9'; ++c)
        table[c].flags = is_digit;
    return table;
}

constexpr std::array<CharInfo, 256> s_chars = build_char_table();

static_assert(s_chars[0xD7].flags == 0 && s_chars[0xF7].flags == 0, "× and ÷ are not letters");
static_assert(s_chars[0xFF].upper == 0x9F && s_chars[0xDF].upper == 0xDF);

} // namespace

bool ansi_is_alpha(uint8_t c) { return s_chars[c].flags & (is_upper | is_lower); }
bool ansi_is_upper(uint8_t c) { return s_chars[c].flags & is_upper; }
bool ansi_is_lower(uint8_t c) { return s_chars[c].flags & is_lower; }
bool ansi_is_digit(uint8_t c) { return s_chars[c].flags & is_digit; }
uint8_t ansi_to_upper(uint8_t c) { return s_chars[c].upper; }
uint8_t ansi_to_lower(uint8_t c) { return s_chars[c].lower; }

} // namespace platform
