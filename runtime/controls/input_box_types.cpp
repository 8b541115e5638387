// Input types, templates and the layouts of numbers and dates: which
// characters a position of an input box accepts, which positions are fixed,
// and how a box's text is normalised. The template rules themselves are the
// ones every template edit shares (edit_templates.h).
#include "controls/input_box_state.h"

#include "shell/shell.h"

#include "edit_templates.h"
#include "win/kernel_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char LOGIC_CHARACTERS[] = "01yYnNtTfF";

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }
bool is_ascii_letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool is_sign(char ch) { return ch == '+' || ch == '-'; }
// IsCharAlpha follows the Windows language, so an alphabetic box takes accented letters; the
// alphanumeric box tests with is_ascii_letter and refuses them.
bool is_letter(char ch) { return IsCharAlpha(ch) != 0; }

// Every character before the insertion point is a blank.
bool only_blanks_before(const InputBoxState& s, int point)
{
    for (int i = 0; i < point && i < s.length; ++i)
        if (s.text[i] != ' ')
            return false;
    return true;
}

void pad_text(InputBoxState& s, char pad, int to_length)
{
    // The cap keeps the last of the 256 bytes for the NUL. A text already longer than to_length is
    // not shortened.
    to_length = std::min(to_length, INPUT_TEXT_LIMIT);
    while (s.length < to_length)
        s.text[s.length++] = pad;
    s.text[s.length] = 0;
}

// Step 2 of the number and date layouts: the text padded with zeros to
// the maximum length, or all zeros when it holds anything but digits,
// blanks, the fill character and signs.
void pad_or_zero(InputBoxState& s)
{
    bool plain = true;
    for (int i = 0; i < s.length; ++i) {
        char ch = s.text[i];
        plain = plain && (is_digit(ch) || ch == ' ' || ch == s.fill_character || is_sign(ch));
    }
    // With the length at 0 the padding overwrites the text from its start: "1a2" with a maximum
    // length of 5 becomes "00000".
    if (!plain)
        s.length = 0;
    pad_text(s, '0', s.max_length);
}

void finish_layout(InputBoxState& s, const char* result, int length)
{
    // `result` carries no terminator; it is added here, so `length` may be at most 255.
    std::memcpy(s.text, result, length);
    s.length = static_cast<WORD>(length);
    s.text[length] = 0;
    s.caret = 0;
    s.first_visible = 0;
}

} // namespace

InputBoxShared input_box_shared;

char input_box_fill_character(DWORD input_type)
{
    // The first matching bit decides, so a numeric type gets the point even when the date or
    // password bit is set as well.
    if (input_type & (INPUT_NUMERIC | INPUT_FORMATTED_NUMBER))
        return '.';
    if (input_type & INPUT_DATE)
        return date_separator;
    if (input_type & INPUT_PASSWORD)
        return '#';
    return ' ';
}

InputKind input_kind(const InputBoxState& s)
{
    // The password and formatted-number bits are not tested here: a box with no other type bit
    // counts as Any and accepts every character.
    DWORD type = s.input_control_on ? s.input_type : 0;
    if (type & INPUT_ALPHABETIC)
        return InputKind::Alphabetic;
    if (type & INPUT_ALPHANUMERIC)
        return InputKind::Alphanumeric;
    if (type & INPUT_NUMERIC)
        return InputKind::Numeric;
    if (type & INPUT_DATE)
        return InputKind::Date;
    if (type & INPUT_LOGIC)
        return InputKind::Logic;
    if (type & INPUT_TEMPLATE)
        return InputKind::Template;
    return InputKind::Any;
}

int effective_max_length(const InputBoxState& s) { return s.input_control_on ? s.max_length : INPUT_TEXT_LIMIT; }

char template_character(const InputBoxState& s, int index, bool* escaped)
{
    return edit_templates::template_character(s.template_pairs, index, escaped);
}

bool is_input_position(const InputBoxState& s, int index)
{
    return edit_templates::is_input_position(s.template_pairs, index);
}

bool is_fixed_position(const InputBoxState& s, int index)
{
    switch (input_kind(s)) {
    case InputKind::Numeric:
    // Found by content, not by a fixed index: wherever the fill character stands now, the position
    // is fixed. An edit that shifts the text shifts the fixed position too, and the end of the
    // text is not fixed.
    case InputKind::Date: return index >= 0 && index < s.length && s.text[index] == s.fill_character;
    case InputKind::Template: return !is_input_position(s, index);
    case InputKind::Any:
    case InputKind::Alphabetic:
    case InputKind::Alphanumeric:
    case InputKind::Logic: return false;
    }
    return false;
}

bool accepts_character(const InputBoxState& s, char ch, int index, int insertion_point)
{
    switch (input_kind(s)) {
    case InputKind::Alphabetic: return is_letter(ch) || ch == ' ';
    case InputKind::Alphanumeric: return is_ascii_letter(ch) || is_digit(ch) || ch == ' ';
    case InputKind::Numeric:
        // A sign is judged by the insertion point, not by `index`: in "  12" it is accepted at 0
        // to 2 and refused from 3 on, where a digit stands before it.
        if (is_sign(ch))
            return only_blanks_before(s, insertion_point);
        return is_digit(ch) || ch == ' ' || ch == s.fill_character;
    case InputKind::Date: return is_digit(ch) || ch == ' ' || ch == s.fill_character;
    // strchr also finds the terminating NUL of the list, so character 0 has to be refused
    // separately.
    case InputKind::Logic: return std::strchr(LOGIC_CHARACTERS, ch) != nullptr && ch != 0;
    case InputKind::Template: return edit_templates::position_accepts(s.template_pairs, index, ch);
    case InputKind::Any: return true;
    }
    return true;
}

int first_input_position(const InputBoxState& s)
{
    for (int i = 0; i < s.length; ++i)
        if (is_input_position(s, i))
            return i;
    return 0;
}

void build_template_pairs(InputBoxState& s, const char* template_text)
{
    edit_templates::build_template_pairs(s.template_pairs, template_text);
}

void normalise_template(InputBoxState& s)
{
    // Each position is corrected in place and nothing is shifted. Positions past `length` are not
    // visited, so the text must be padded first if its later literals are to appear.
    for (int i = 0; i < s.length; ++i) {
        bool escaped = false;
        char tc = template_character(s, i, &escaped);
        if (edit_templates::accepts_by_template(tc, escaped, s.text[i]))
            continue;
        s.text[i] = is_input_position(s, i) ? ' ' : tc;
    }
}

bool holds_no_input(InputBoxState& s)
{
    if (s.length == 0)
        return true;
    switch (input_kind(s)) {
    case InputKind::Numeric:
    case InputKind::Date:
        // The scan stops at the first digit, so only what stands before it is blanked: "a-b5"
        // becomes " - 5" and counts as input. A sign alone does not.
        for (int i = 0; i < s.length; ++i) {
            char ch = s.text[i];
            if (is_digit(ch))
                return false;
            if (!is_sign(ch) && ch != s.fill_character)
                s.text[i] = ' ';
        }
        return true;
    case InputKind::Template:
        for (int i = 0; i < s.length; ++i)
            if (is_input_position(s, i) && s.text[i] != ' ')
                return false;
        return true;
    case InputKind::Any:
    case InputKind::Alphabetic:
    case InputKind::Alphanumeric:
    case InputKind::Logic: return false;
    }
    return false;
}

// Lays a number out right-aligned with a fixed point. With a maximum length of 8 and 2 decimals
// the point belongs at index 8 - 2 - 1 = 5: "-12.5" has its digits copied to 3 and 4, the sign put
// at 2 and the decimals filled up, giving "  -12.50". A box without digits stays blank apart from
// its point and any sign.
void numeric_layout(InputBoxState& s)
{
    const int width = s.max_length;
    const int decimals = s.decimals;
    const char fill = s.fill_character;
    const int point = decimals > 0 ? width - decimals - 1 : width;
    if (holds_no_input(s)) {
        // A point that a paste moved away from its place would show twice.
        for (int i = 0; i < s.length; ++i)
            if (s.text[i] == fill)
                s.text[i] = ' ';
        if (decimals > 0 && point < s.length)
            s.text[point] = fill;
        s.caret = 0;
        return;
    }
    // Taken before the padding, so that added zeros are not read as digits: "7" with a maximum
    // length of 3 is padded to "700" but still read as 7.
    const int read_length = s.length;
    pad_or_zero(s);

    int integer_end = 0;
    while (integer_end < read_length && s.text[integer_end] != fill)
        ++integer_end;
    int i = 0;
    while (i < integer_end && s.text[i] == ' ')
        ++i;
    char sign = 0;
    if (i < integer_end && is_sign(s.text[i]))
        sign = s.text[i++];
    // Passes leading zeros and anything between the sign and the number: "- 007" is read as 7 with
    // a minus. The digits then end at the first other character, so "12 34" gives 12.
    while (i < integer_end && (!is_digit(s.text[i]) || s.text[i] == '0'))
        ++i;
    const int digits_start = i;
    while (i < integer_end && is_digit(s.text[i]))
        ++i;
    const int digits_end = i;

    char result[256];
    std::memset(result, ' ', width);
    if (decimals > 0)
        result[point] = fill;
    // When there are more digits than places, the rightmost ones are kept: with 5 integer places
    // "123456" becomes "23456".
    int copied = std::min(digits_end - digits_start, point);
    std::memcpy(result + point - copied, s.text + digits_end - copied, copied);
    if (point > 0 && result[point - 1] == ' ')
        result[point - 1] = '0';
    if (sign) {
        // The sign goes directly left of the digits, or left of the single "0" written above when
        // no digit was copied. The index is held at 0 or more when no place is left of the digits.
        int at = copied > 0 ? point - copied - 1 : (point > 1 ? point - 2 : 0);
        result[std::max(at, 0)] = sign;
    }
    // Decimals are cut, not rounded, and missing ones become zeros: with 2 places "1.239" gives
    // "1.23" and "1.5" gives "1.50".
    if (decimals > 0) {
        int from = digits_end;
        while (from < read_length && s.text[from] != fill)
            ++from;
        int place = point + 1;
        for (int j = from + 1; j < read_length && place < width; ++j)
            result[place++] = is_digit(s.text[j]) ? s.text[j] : '0';
        while (place < width)
            result[place++] = '0';
    }
    finish_layout(s, result, width);
}

std::string date_without_century(const char* text, int* year_taken)
{
    std::string date = text ? text : "";
    if (year_taken)
        *year_taken = 0;
    // Order 2 puts the year first, with separators at 4 and 7; otherwise the year starts at 6,
    // after separators at 2 and 5.
    size_t year = date_order == 2 ? 0 : 6;
    size_t first_separator = date_order == 2 ? 4 : 2;
    auto is_digits = [&](size_t at, size_t count) {
        return date.size() >= at + count && std::all_of(date.begin() + static_cast<long>(at),
                                                        date.begin() + static_cast<long>(at + count), is_digit);
    };
    // Both separators must stand at their places and no fifth digit may follow the year, so
    // "1/2/1815" is returned as it is. The size is tested before the separators are indexed.
    if (is_digits(year, 4) && date.size() > first_separator + 3 && !is_digit(date[first_separator]) &&
        !is_digit(date[first_separator + 3]) && (date.size() == year + 4 || !is_digit(date[year + 4]))) {
        if (year_taken)
            *year_taken = std::stoi(date.substr(year, 4));
        date.erase(year, 2);
    }
    return date;
}

void date_layout(InputBoxState& s)
{
    const char fill = s.fill_character;
    if (holds_no_input(s)) {
        // An empty date keeps blanks between its separators, as in "  /  /  ", instead of being
        // filled with zeros.
        pad_text(s, ' ', DATE_LENGTH);
        s.text[2] = fill;
        s.text[5] = fill;
        s.caret = 0;
        return;
    }
    pad_or_zero(s);
    pad_text(s, '0', DATE_LENGTH);
    char result[DATE_LENGTH];
    for (int group = 0; group < 3; ++group) {
        // Groups start at 0, 3 and 6. A digit followed by a non-digit moves right behind a zero,
        // so "5 /1 /97" becomes "05/01/97"; a group without digits becomes "00". Calendar ranges
        // are not tested here.
        int at = group * 3;
        char first = s.text[at];
        char second = s.text[at + 1];
        result[at] = is_digit(first) ? first : '0';
        if (is_digit(second)) {
            result[at + 1] = second;
        } else {
            result[at + 1] = result[at];
            result[at] = '0';
        }
    }
    result[2] = fill;
    result[5] = fill;
    finish_layout(s, result, DATE_LENGTH);
}

// Pads the text with blanks to the maximum length and lays it out by the
// box's type; false for a box of no number, date or template type.
bool lay_out_typed_text(InputBoxState& s)
{
    switch (input_kind(s)) {
    case InputKind::Numeric:
        pad_text(s, ' ', s.max_length);
        numeric_layout(s);
        return true;
    case InputKind::Date:
        pad_text(s, ' ', s.max_length);
        date_layout(s);
        return true;
    case InputKind::Template:
        // Padding first gives normalise_template every position up to the maximum length, so that
        // it can write the literals there.
        pad_text(s, ' ', s.max_length);
        normalise_template(s);
        return true;
    case InputKind::Any:
    case InputKind::Alphabetic:
    case InputKind::Alphanumeric:
    case InputKind::Logic: return false;
    }
    return false;
}

void relayout_text(InputBoxState& s, int wanted_caret)
{
    if (lay_out_typed_text(s))
        return;
    DWORD type = s.input_control_on ? s.input_type : 0;
    // Only boxes without a layout of their own get here. Lower case is tested first and wins when
    // both bits are set.
    if (type & INPUT_LOWER_CASE)
        AnsiLowerBuff(s.text, s.length);
    else if (type & INPUT_UPPER_CASE)
        AnsiUpperBuff(s.text, s.length);
    s.caret = static_cast<WORD>(std::clamp(wanted_caret, 0, static_cast<int>(s.length)));
}

void initial_text(InputBoxState& s)
{
    s.length = 0;
    s.text[0] = 0;
    // For a numeric box of length 8 with 2 decimals this gives five blanks, the point and two
    // blanks; a box without a layout of its own stays empty.
    lay_out_typed_text(s);
}

void set_text(InputBoxState& s, const char* text, int count)
{
    // `text` must have `count` readable bytes. The length is measured again because a NUL among
    // them ends the text early. No layout is applied and caret and selection stay, so the caller
    // has to bring them into line.
    count = std::clamp(count, 0, INPUT_TEXT_LIMIT);
    std::memcpy(s.text, text, count);
    s.text[count] = 0;
    s.length = static_cast<WORD>(std::strlen(s.text));
}
