// The rules of edit templates; see edit_templates.h.
#include "edit_templates.h"

#include "win/kernel_text.h"

#include <cstring>

namespace edit_templates {

namespace {

// Decides what each position of a masked edit accepts and which case a typed character takes
// there. build_template_pairs must run first: it turns the template text into one string of
// character and marker bytes, which the other functions read afresh on each call, so nothing is
// kept between calls. position_accepts and typed_case both go through template_character, which
// also answers for positions past the end.
constexpr char MASK_CHARACTERS[] = "aA9nNxXuUlL#";
constexpr char ANY_TEMPLATE_CHARACTER = 'X';

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }
bool is_ascii_letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool is_sign(char ch) { return ch == '+' || ch == '-'; }
bool is_letter(char ch) { return IsCharAlpha(ch) != 0; }

} // namespace

bool is_mask_character(char ch) { return ch != 0 && std::strchr(MASK_CHARACTERS, ch) != nullptr; }

void build_template_pairs(char* pairs, const char* template_text)
{
    // At most 62 of the 63 bytes are written below, so this clearing leaves the closing NUL that
    // template_pair_count relies on.
    std::memset(pairs, 0, TEMPLATE_PAIRS_SIZE);
    if (!template_text)
        return;
    int count = 0;
    for (const char* p = template_text; *p && count < TEMPLATE_PAIR_LIMIT; ++p, ++count) {
        char marker = PLAIN_MARKER;
        // A backslash and the character after it make one pair, so "\9-9" gives three: a literal
        // 9, a plain "-" and a plain 9. A backslash that ends the text has nothing to escape and
        // becomes a plain pair itself.
        if (*p == '\\' && p[1]) {
            marker = LITERAL_MARKER;
            ++p;
        }
        pairs[2 * count] = *p;
        pairs[2 * count + 1] = marker;
    }
}

// Neither marker is NUL and no NUL character is stored, so the string length is twice the count.
int template_pair_count(const char* pairs) { return static_cast<int>(strnlen(pairs, TEMPLATE_PAIRS_SIZE) / 2); }

char template_character(const char* pairs, int index, bool* escaped)
{
    int count = template_pair_count(pairs);
    if (index < count) {
        *escaped = pairs[2 * index + 1] == LITERAL_MARKER;
        return pairs[2 * index];
    }
    *escaped = false;
    // Searches from the end, so "9-X" answers X for index 5 and "99-" answers 9.
    for (int i = count - 1; i >= 0; --i)
        if (is_input_position(pairs, i))
            return pairs[2 * i];
    return ANY_TEMPLATE_CHARACTER;
}

bool is_input_position(const char* pairs, int index)
{
    if (index >= template_pair_count(pairs))
        return true;
    return is_mask_character(pairs[2 * index]) && pairs[2 * index + 1] != LITERAL_MARKER;
}

int input_position_count(const char* pairs)
{
    int count = 0;
    for (int i = 0; i < template_pair_count(pairs); ++i)
        count += is_input_position(pairs, i) ? 1 : 0;
    return count;
}

bool accepts_by_template(char template_char, bool escaped, char ch)
{
    // Must come before the switch: an escaped 9 accepts only "9", not every digit.
    if (escaped)
        return ch == template_char;
    switch (template_char) {
    case '9': return is_digit(ch) || ch == ' ';
    case '#': return is_digit(ch) || ch == ' ' || is_sign(ch);
    case 'A': case 'a': case 'L': case 'l': case 'U': case 'u': return is_letter(ch) || ch == ' ';
    case 'N': case 'n': return is_ascii_letter(ch) || is_digit(ch) || ch == ' ';
    case 'X': case 'x': return true;
    }
    return ch == template_char;
}

bool position_accepts(const char* pairs, int index, char ch)
{
    bool escaped = false;
    char template_char = template_character(pairs, index, &escaped);
    return accepts_by_template(template_char, escaped, ch);
}

TypedCase typed_case(const char* pairs, int index)
{
    bool escaped = false;
    char template_char = template_character(pairs, index, &escaped);
    if (escaped)
        return TypedCase::Unchanged;
    if (template_char == 'l' || template_char == 'L')
        return TypedCase::Lower;
    if (template_char == 'u' || template_char == 'U')
        return TypedCase::Upper;
    return TypedCase::Unchanged;
}

char in_typed_case(char ch, TypedCase typed)
{
    char buffer[2] = {ch, 0};
    switch (typed) {
    case TypedCase::Lower: AnsiLowerBuff(buffer, 1); break;
    case TypedCase::Upper: AnsiUpperBuff(buffer, 1); break;
    case TypedCase::Unchanged: break;
    }
    return buffer[0];
}

} // namespace edit_templates
