// Collation of Windows-1252 strings in the manner of the Windows word sort,
// behind lstrcmp and lstrcmpi.
//
// The sort-weight table below is the one place the order is written. Its
// rules, lowest first:
// 1. Ignorable characters: the controls, the five undefined bytes, and the
//    marks that join words (apostrophe, hyphen, soft hyphen, en and em
//    dash). They count only when everything else is equal, so "coop" sorts
//    before "co-op" and both sit between "co" and "cop".
// 2. Symbols, each a weight of its own, in the order of symbol_order.
// 3. Digits 0 to 9; a superscript sorts as its digit and after it (2 < ² < 3).
// 4. Letters a to z. The accented forms of a letter sort with it, told apart
//    by accent in the order of letter_groups; æ, œ and ß sort as ae, oe and
//    ss, after those. Þ and µ follow z.
// A comparison looks first at the base weights of the whole strings, then at
// the accents, then at case (lower before upper; lstrcmpi skips this level),
// then at the ignorable characters; last come the bytes themselves, so that
// only equal strings compare equal (for lstrcmpi: equal but for case).
#include <array>

#include "kernel/codepage.h"

namespace platform {

namespace {

// Each byte of this string has its own weight, in this order.
constexpr std::string_view symbol_order =
    " \xA0!\"#$%&()*,./:;?@[\\]^_`{|}~"                     // ASCII punctuation
    "\xA1\xA6\xA8\xAF\xB4\xB8\xBF\x88\x98"                 // ¡ ¦ ¨ ¯ ´ ¸ ¿ ˆ ˜
    "\x91\x92\x82\x93\x94\x84\x8B\x9B\x85\x95\x86\x87\x89" // ‘ ’ ‚ “ ” „ ‹ › … • † ‡ ‰
    "\xB7+\xB1<=>\xAB\xBB\xD7\xF7"                          // · + ± < = > « » × ÷
    "\xA2\xA3\xA4\xA5\x80\xA7\xA9\xAC\xAE\xB0\xB6\x99"     // ¢ £ ¤ ¥ € § © ¬ ® ° ¶ ™
    "\xBC\xBD\xBE";                                        // ¼ ½ ¾

// Characters that count only last.
constexpr std::string_view ignorable = "'-\xAD\x96\x97\x81\x8D\x8F\x90\x9D";

// One group per base weight, in order after the symbols. A group is a run
// of (lower case, upper case) pairs, one pair per accent level in order; a
// blank stands for a missing upper-case form.
constexpr std::string_view letter_groups[] = {
    "0 ", "1 \xB9 ", "2 \xB2 ", "3 \xB3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ",
    "aA" "\xE0\xC0" "\xE1\xC1" "\xE2\xC2" "\xE3\xC3" "\xE4\xC4" "\xE5\xC5" "\xAA ", // à á â ã ä å ª
    "bB",
    "cC" "\xE7\xC7",                                                 // ç
    "dD" "\xF0\xD0",                                                 // ð
    "eE" "\xE8\xC8" "\xE9\xC9" "\xEA\xCA" "\xEB\xCB",                // è é ê ë
    "fF" "\x83 ",                                                    // ƒ
    "gG", "hH",
    "iI" "\xEC\xCC" "\xED\xCD" "\xEE\xCE" "\xEF\xCF",                // ì í î ï
    "jJ", "kK", "lL", "mM",
    "nN" "\xF1\xD1",                                                 // ñ
    "oO" "\xF2\xD2" "\xF3\xD3" "\xF4\xD4" "\xF5\xD5" "\xF6\xD6" "\xF8\xD8" "\xBA ", // ò ó ô õ ö ø º
    "pP", "qQ", "rR",
    "sS" "\x9A\x8A",                                                 // š
    "tT",
    "uU" "\xF9\xD9" "\xFA\xDA" "\xFB\xDB" "\xFC\xDC",                // ù ú û ü
    "vV", "wW", "xX",
    "yY" "\xFD\xDD" "\xFF\x9F",                                      // ý ÿ
    "zZ" "\x9E\x8E",                                                 // ž
    "\xFE\xDE",                                                      // þ
    "\xB5 ",                                                         // µ
};

struct Expansion {
    uint8_t c;
    char first;
    char second;
    bool is_upper;
};

constexpr Expansion expansions[] = {
    {0xE6, 'a', 'e', false}, {0xC6, 'a', 'e', true}, // æ Æ
    {0x9C, 'o', 'e', false}, {0x8C, 'o', 'e', true}, // œ Œ
    {0xDF, 's', 's', false},                         // ß
};

constexpr uint8_t expansion_accent = 0x80; // after every listed accent

struct Weight {
    uint16_t primary = 0; // 0: ignorable
    uint16_t second_primary = 0; // expansions: the weight of the second letter
    uint8_t accent = 0;
    uint8_t is_upper = 0;
};

struct WeightTable {
    std::array<Weight, 256> weights{};
    std::array<bool, 256> is_assigned{};
    bool has_duplicate = false;
};

constexpr WeightTable build_weights()
{
    WeightTable t;
    auto assign = [&](uint8_t c, Weight w) {
        t.has_duplicate |= t.is_assigned[c];
        t.is_assigned[c] = true;
        t.weights[c] = w;
    };
    for (unsigned c = 0; c < 0x20; ++c)
        assign(static_cast<uint8_t>(c), Weight{});
    assign(0x7F, Weight{});
    for (char c : ignorable)
        assign(static_cast<uint8_t>(c), Weight{});
    uint16_t primary = 1;
    for (char c : symbol_order)
        assign(static_cast<uint8_t>(c), Weight{primary++, 0, 0, 0});
    std::array<uint16_t, 256> letter_primary{};
    for (std::string_view group : letter_groups) {
        for (size_t k = 0; k + 1 < group.size(); k += 2) {
            auto accent = static_cast<uint8_t>(k / 2);
            auto lower = static_cast<uint8_t>(group[k]);
            assign(lower, Weight{primary, 0, accent, 0});
            letter_primary[lower] = primary;
            if (group[k + 1] != ' ')
                assign(static_cast<uint8_t>(group[k + 1]), Weight{primary, 0, accent, 1});
        }
        ++primary;
    }
    for (Expansion e : expansions)
        assign(e.c, Weight{letter_primary[static_cast<uint8_t>(e.first)],
                           letter_primary[static_cast<uint8_t>(e.second)], expansion_accent, e.is_upper});
    return t;
}

constexpr WeightTable s_table = build_weights();

constexpr bool covers_every_byte(const WeightTable& t)
{
    for (bool assigned : t.is_assigned)
        if (!assigned)
            return false;
    return !t.has_duplicate;
}
static_assert(covers_every_byte(s_table), "every byte has exactly one weight");

enum class Level { Base, Accent, Case };

struct Element {
    uint16_t primary;
    uint8_t accent;
    uint8_t is_upper;
};

// Walks the elements of a string, skipping ignorable characters and
// splitting expansions into two elements.
class ElementCursor {
public:
    explicit ElementCursor(std::string_view text) : m_text(text) {}

    bool next(Element& e)
    {
        if (m_pending) {
            e = Element{m_pending, 0, m_pending_upper};
            m_pending = 0;
            return true;
        }
        while (m_at < m_text.size()) {
            const Weight& w = s_table.weights[static_cast<uint8_t>(m_text[m_at++])];
            if (w.primary == 0)
                continue;
            e = Element{w.primary, w.accent, w.is_upper};
            m_pending = w.second_primary;
            m_pending_upper = w.is_upper;
            return true;
        }
        return false;
    }

private:
    std::string_view m_text;
    size_t m_at = 0;
    uint16_t m_pending = 0;
    uint8_t m_pending_upper = 0;
};

int sign(int d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

int key(const Element& e, Level level)
{
    switch (level) {
    case Level::Base: return e.primary;
    case Level::Accent: return e.accent;
    case Level::Case: return e.is_upper;
    }
    return 0;
}

int compare_level(std::string_view a, std::string_view b, Level level)
{
    ElementCursor ca(a), cb(b);
    Element ea{}, eb{};
    for (;;) {
        bool has_a = ca.next(ea), has_b = cb.next(eb);
        if (!has_a || !has_b)
            return static_cast<int>(has_a) - static_cast<int>(has_b);
        if (int d = key(ea, level) - key(eb, level))
            return sign(d);
    }
}

// The ignorable characters of both strings, in order, by byte value.
int compare_ignorables(std::string_view a, std::string_view b)
{
    auto next_ignorable = [](std::string_view s, size_t& i) -> int {
        while (i < s.size())
            if (s_table.weights[static_cast<uint8_t>(s[i++])].primary == 0)
                return static_cast<uint8_t>(s[i - 1]);
        return -1;
    };
    size_t i = 0, j = 0;
    for (;;) {
        int ca = next_ignorable(a, i), cb = next_ignorable(b, j);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca < 0)
            return 0;
    }
}

int compare_bytes(std::string_view a, std::string_view b, CaseRule case_rule)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<uint8_t>(a[i]), cb = static_cast<uint8_t>(b[i]);
        if (case_rule == CaseRule::Ignored) {
            ca = ansi_to_upper(ca);
            cb = ansi_to_upper(cb);
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return sign(static_cast<int>(a.size()) - static_cast<int>(b.size()));
}

} // namespace

int ansi_collate(std::string_view a, std::string_view b, CaseRule case_rule)
{
    // Every byte weighs the same wherever it stands, so at each level the
    // bytes that both strings begin with give both the same elements: the
    // comparison is that of what follows them.
    size_t common = 0;
    size_t shorter = a.size() < b.size() ? a.size() : b.size();
    while (common < shorter && a[common] == b[common])
        ++common;
    a.remove_prefix(common);
    b.remove_prefix(common);
    if (int d = compare_level(a, b, Level::Base))
        return d;
    if (int d = compare_level(a, b, Level::Accent))
        return d;
    if (case_rule == CaseRule::Sensitive)
        if (int d = compare_level(a, b, Level::Case))
            return d;
    if (int d = compare_ignorables(a, b))
        return d;
    return compare_bytes(a, b, case_rule);
}

} // namespace platform
