// Value and display texts under edit templates (ordinals 2171, 4351).
#include "znldll.h"

#include "template_layout.h"

#include <cstring>

namespace znldll {

namespace {

using edit_templates::is_input_position;
using edit_templates::template_pair_count;

// Copies a text that fits into the caller's buffer; false (the buffer
// emptied) when it does not.
BOOL give_text(const char* text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return FALSE;
    size_t length = std::strlen(text);
    // The NUL needs a byte too: a text of 5 characters takes a size of 6, while a size of 5
    // empties the buffer.
    if (length >= static_cast<size_t>(size)) {
        buffer[0] = '\0';
        return FALSE;
    }
    std::memcpy(buffer, text, length + 1);
    return TRUE;
}

BOOL refuse(LPSTR buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    return FALSE;
}

} // namespace

void pairs_of_template_entry(const char* entry, char* pairs)
{
    char text[edit_templates::TEMPLATE_TEXT_LIMIT + 1] = "";
    // An entry may fill all its characters without a NUL, so strnlen bounds the read and the
    // zeroed array ends the text; a null entry counts as empty.
    if (entry)
        std::memcpy(text, entry, strnlen(entry, edit_templates::TEMPLATE_TEXT_LIMIT));
    edit_templates::build_template_pairs(pairs, text);
}

bool fit_value(const char* pairs, const char* value, char* fitted)
{
    const int inputs = edit_templates::input_position_count(pairs);
    const int length = static_cast<int>(std::strlen(value));
    bool is_whole = length <= inputs;
    // With three input positions, "12345" keeps "123" and the result is false even if all three
    // are accepted; "12" keeps both and can still be whole.
    int kept = is_whole ? length : inputs;
    for (int i = 0; i < kept; ++i) {
        bool is_accepted = edit_templates::position_accepts(pairs, display_position(pairs, i), value[i]);
        fitted[i] = is_accepted ? value[i] : ' ';
        is_whole = is_whole && is_accepted;
    }
    fitted[kept] = '\0';
    return is_whole;
}

void display_of_value(const char* pairs, const char* fitted, char* display)
{
    const int count = template_pair_count(pairs);
    const char* next = fitted;
    for (int i = 0; i < count; ++i) {
        // next stays on the NUL once the value runs out, so the remaining input positions get
        // blanks.
        if (is_input_position(pairs, i))
            display[i] = *next ? *next++ : ' ';
        else
            display[i] = pairs[2 * i];
    }
    display[count] = '\0';
}

// With the pairs literal, input, input, literal, index 0 gives 1 and index 1 gives 2; index 2, one
// past the last input, gives 4, the end of the display.
int display_position(const char* pairs, int index)
{
    const int count = template_pair_count(pairs);
    int seen = 0;
    for (int i = 0; i < count; ++i) {
        if (!is_input_position(pairs, i))
            continue;
        if (seen == index)
            return i;
        ++seen;
    }
    return count;
}

// A literal shares the value position of the next input position after it.
int value_position(const char* pairs, int index)
{
    int before = 0;
    for (int i = 0; i < index && i < template_pair_count(pairs); ++i)
        before += is_input_position(pairs, i) ? 1 : 0;
    return before;
}

BOOL template_display_text(LPCSTR value, const char* template_entry, LPSTR buffer, int size)
{
    char pairs[edit_templates::TEMPLATE_PAIRS_SIZE];
    pairs_of_template_entry(template_entry, pairs);
    char fitted[TEMPLATE_TEXT_SIZE];
    if (!value || !fit_value(pairs, value, fitted))
        return refuse(buffer, size);
    char display[TEMPLATE_TEXT_SIZE];
    display_of_value(pairs, fitted, display);
    return give_text(display, buffer, size);
}

BOOL template_value_text(LPCSTR display, const char* template_entry, LPSTR buffer, int size)
{
    char pairs[edit_templates::TEMPLATE_PAIRS_SIZE];
    pairs_of_template_entry(template_entry, pairs);
    const int count = template_pair_count(pairs);
    const int length = display ? static_cast<int>(std::strlen(display)) : 0;
    // Checked first so that the loop stays within the pairs and the value array; a display shorter
    // than the template is accepted.
    if (!display || length > count)
        return refuse(buffer, size);
    char value[TEMPLATE_TEXT_SIZE];
    int kept = 0;
    for (int i = 0; i < length; ++i) {
        if (is_input_position(pairs, i))
            value[kept++] = display[i];
        else if (display[i] != pairs[2 * i])
            return refuse(buffer, size);
    }
    // Undoes the blanks that display_of_value pads with, and drops a value's own trailing blanks
    // too; blanks before the last other character stay, since they hold positions.
    while (kept > 0 && value[kept - 1] == ' ')
        --kept;
    value[kept] = '\0';
    return give_text(value, buffer, size);
}

} // namespace znldll
