// Editing an input box: caret moves over fixed positions, the selection,
// deletion segment by segment, typing with the input type's rules, the
// movement keys and leaving the box.
//
// Numeric and date boxes never move a fixed position: their text keeps the
// maximum length, and typing or deleting shifts characters only within the
// segment between two fixed positions.
#include "controls/input_box_parts.h"

#include "win/dialogs.h"
#include "win/kernel_text.h"

#include <algorithm>
#include <cstring>

namespace {

// GetKeyState sets the high bit of its 16-bit result while the key is down, so a negative value
// means held.
bool is_held(int virtual_key) { return GetKeyState(virtual_key) < 0; }

void beep() { MessageBeep(0); }

// The first fixed position at or after `from`, or the text length.
int next_fixed(const InputBoxState& s, int from)
{
    while (from < s.length && !is_fixed_position(s, from))
        ++from;
    return from;
}

// The last fixed position at or before `from`, or -1.
int previous_fixed(const InputBoxState& s, int from)
{
    while (from >= 0 && !is_fixed_position(s, from))
        --from;
    return from;
}

// Deletes `count` positions from the caret on while every fixed position stays where it is: in
// each segment the rest moves left and blanks fill its end, so the length never changes. In the
// date 12/34/56 with the caret at 0 and a count of 4, the first group becomes two blanks, the
// separator uses up one, and the 3 goes last, which leaves "  /4 /56".
void delete_in_segments(InputBoxState& s, int count)
{
    int at = s.caret;
    while (count > 0 && at < s.length) {
        // A fixed position uses up one of the count although it stays, because the length of a
        // selection counts it too.
        if (is_fixed_position(s, at)) {
            ++at;
            --count;
            continue;
        }
        int end = next_fixed(s, at);
        int n = std::min(count, end - at);
        std::memmove(s.text + at, s.text + at + n, end - at - n);
        std::memset(s.text + end - n, ' ', n);
        count -= n;
        at = end;
    }
}

// Blanks the range instead of closing the gap, since shifting would carry characters across the
// literal positions. The loop does not spare the literals; normalise_template runs over the text
// afterwards.
void delete_in_template(InputBoxState& s, int count)
{
    for (int i = s.caret; i < s.caret + count && i < s.length; ++i)
        s.text[i] = ' ';
    normalise_template(s);
}

// Closes the gap and shortens the text. The extra byte moved is the terminating zero: with length
// 5, caret 1 and count 2, three bytes move, two characters and the zero. The count is first cut to
// what stands after the caret.
void delete_plain(InputBoxState& s, int count)
{
    count = std::min(count, s.length - static_cast<int>(s.caret));
    std::memmove(s.text + s.caret, s.text + s.caret + count, s.length - s.caret - count + 1);
    s.length = static_cast<WORD>(s.length - count);
}

// The template's case depends on the position, so the caret must already be where the character
// will be stored; on_typed_character therefore calls this after the selection is deleted. Lower
// case wins if both cases are asked for. With input control off the type's case bits are ignored.
char converted_case(const InputBoxState& s, char ch)
{
    using edit_templates::TypedCase;
    DWORD type = s.input_control_on ? s.input_type : 0;
    TypedCase by_template = is_template_box(s) ? edit_templates::typed_case(s.template_pairs, s.caret) : TypedCase::Unchanged;
    if ((type & INPUT_LOWER_CASE) || by_template == TypedCase::Lower)
        return edit_templates::in_typed_case(ch, TypedCase::Lower);
    if ((type & INPUT_UPPER_CASE) || by_template == TypedCase::Upper)
        return edit_templates::in_typed_case(ch, TypedCase::Upper);
    return ch;
}

// Typing the separator of a date lays the group before it out as two digits.
// False when nothing happens.
bool type_date_separator(InputBoxState& s)
{
    int start = previous_fixed(s, s.caret);
    int next = next_fixed(s, s.caret);
    // The last group has no separator after it, and a caret at the start of a group has nothing
    // before it to lay out. The second case also covers a separator typed after two digits, when
    // the caret has already stepped over it.
    if (next == s.length || s.caret == start + 1)
        return false;
    // With "1 " in the first group and the caret at 1, start is -1: the 1 moves to index 1, a 0
    // goes to index 0, and the caret lands at 3, behind the separator. A group whose first
    // position is blank becomes 00.
    s.text[start + 2] = s.text[start + 1];
    s.text[start + 1] = '0';
    if (s.text[start + 2] == ' ')
        s.text[start + 2] = '0';
    date_layout(s);
    s.caret = static_cast<WORD>(std::min<int>(next + 1, s.length));
    return true;
}

// Typing the decimal point right-aligns the integer digits before it.
// False (after a beep) when a point already stands before the caret.
bool type_decimal_point(InputBoxState& s)
{
    if (previous_fixed(s, s.caret) >= 0) {
        beep();
        return false;
    }
    const int next = next_fixed(s, s.caret);
    int i = 0;
    while (i < s.caret && s.text[i] == ' ')
        ++i;
    char sign = 0;
    if (i < s.caret && (s.text[i] == '+' || s.text[i] == '-'))
        sign = s.text[i++];
    while (i < s.caret && s.text[i] == ' ')
        ++i;
    // Only digits before the caret are kept. With the point at index 5 and the caret at 3 behind
    // "-12", two digits are found, the five integer positions are blanked, 12 goes to 3 and 4, and
    // the sign to 5 - 2 - 1 = 2.
    int digits_start = i;
    while (i < s.caret && s.text[i] >= '0' && s.text[i] <= '9')
        ++i;
    int digits = std::min(i - digits_start, next);
    char moved[256];
    // The digits go through a buffer because the blanking that follows wipes the place they stand
    // in.
    std::memcpy(moved, s.text + i - digits, digits);
    std::memset(s.text, ' ', next);
    std::memcpy(s.text + next - digits, moved, digits);
    // Without digits a 0 is put before the point, and the sign then goes in front of that 0, at
    // next - 2.
    if (digits == 0 && next > 0)
        s.text[next - 1] = '0';
    if (sign) {
        int at = digits > 0 ? next - digits - 1 : next - 2;
        s.text[std::max(at, 0)] = sign;
    }
    numeric_layout(s);
    s.caret = s.decimals > 0 ? static_cast<WORD>(std::min<int>(next + 1, s.length)) : s.length;
    return true;
}

// Stores a character at the caret. False (after a beep) when there is no room.
bool store_character(HWND box, InputBoxState& s, char ch)
{
    const bool insert = input_box_shared.insert_mode;
    const int caret = s.caret;
    if (is_numeric_or_date(s)) {
        if (caret >= s.max_length) {
            beep();
            return false;
        }
        // Inserting shifts only up to the next fixed position, and the segment's last character
        // drops out: a 3 typed at the start of the group 12 gives 31. In overwrite mode nothing
        // shifts.
        if (insert) {
            int end = next_fixed(s, caret);
            std::memmove(s.text + caret + 1, s.text + caret, std::max(end - caret - 1, 0));
        }
    } else {
        int limit = effective_max_length(s);
        // Overwriting is still allowed in a full box as long as the caret stands on a character;
        // inserting needs a free place.
        if (caret >= limit || (insert && s.length >= limit)) {
            beep();
            return false;
        }
        if (insert) {
            std::memmove(s.text + caret + 1, s.text + caret, s.length - caret + 1);
            ++s.length;
        } else if (caret == s.length) {
            // Overwriting at the end appends: the length grows and the zero is set behind the new
            // character before that character replaces the old zero.
            s.text[++s.length] = 0;
        }
    }
    s.text[caret] = ch;
    int to = caret;
    if (step_caret(s, 1, &to))
        s.caret = static_cast<WORD>(to);
    repaint_from(box, s.caret_x);
    return true;
}

void move_by_key(InputBoxState& s, UINT virtual_key)
{
    int to = s.caret;
    bool moved = false;
    switch (virtual_key) {
    case VK_END: moved = move_caret_to(s, s.length, &to); break;
    case VK_HOME: moved = move_caret_to(s, 0, &to); break;
    case VK_LEFT: moved = step_caret(s, -1, &to); break;
    case VK_RIGHT: moved = step_caret(s, 1, &to); break;
    }
    if (moved)
        s.caret = static_cast<WORD>(to);
}

bool is_movement_key(UINT k) { return k == VK_END || k == VK_HOME || k == VK_LEFT || k == VK_RIGHT; }

// The clipboard shortcuts are posted, so they run as messages of their own after this key. A
// template box does not toggle the insert mode, which all boxes share.
void on_insert_key(HWND box, InputBoxState& s)
{
    if (is_held(VK_SHIFT)) {
        PostMessage(box, WM_PASTE, 0, 0);
        return;
    }
    if (is_held(VK_CONTROL)) {
        PostMessage(box, WM_COPY, 0, 0);
        return;
    }
    if (s.selection_active)
        end_selection(box, s, s.selection_anchor);
    if (!is_template_box(s))
        input_box_shared.insert_mode = !input_box_shared.insert_mode;
    place_caret(box, s);
}

void on_shifted_movement(HWND box, InputBoxState& s, UINT virtual_key)
{
    if (!s.selection_active) {
        s.selection_start = s.selection_end = s.selection_anchor = s.caret;
    }
    // The key is tried on a copy, because extend_selection needs the old caret in `s` to tell the
    // direction of the move.
    InputBoxState moved = s;
    move_by_key(moved, virtual_key);
    extend_selection(box, s, moved.caret);
}

void on_plain_movement(HWND box, InputBoxState& s, UINT virtual_key)
{
    bool had_selection = s.selection_active != 0;
    if (had_selection)
        end_selection(box, s, s.selection_anchor);
    bool insert = input_box_shared.insert_mode;
    int old = s.caret;
    int to = s.caret;
    switch (virtual_key) {
    case VK_END:
        // In overwrite mode End stops on the last character, not behind it: with length 5 the
        // caret goes to 4 instead of 5.
        if (move_caret_to(s, insert || s.length == 0 ? s.length : s.length - 1, &to))
            s.caret = static_cast<WORD>(to);
        break;
    case VK_HOME:
    case VK_LEFT: move_by_key(s, virtual_key); break;
    case VK_RIGHT:
        if (!(had_selection && !insert))
            move_by_key(s, virtual_key);
        break;
    }
    place_caret(box, s, s.caret > old);
}

// Backspace steps left over fixed positions and deletes there: in 12/34/56 with the caret at 3 it
// goes to 1 and removes the 2. At the first input position nothing happens.
void on_backspace(HWND box, InputBoxState& s)
{
    if (s.selection_active)
        end_selection(box, s, s.selection_start);
    int to = s.caret;
    if (!step_caret(s, -1, &to))
        return;
    s.caret = static_cast<WORD>(to);
    delete_characters(box, s, false);
}

void on_delete(HWND box, InputBoxState& s)
{
    if (!s.selection_active && s.caret >= s.length)
        return;
    bool had_selection = s.selection_active != 0;
    delete_characters(box, s, false);
    // Template deletion blanks without shifting, so the caret steps on and a repeated Delete
    // clears one position after another. After a selection it stays at the start.
    int to = s.caret;
    if (is_template_box(s) && !had_selection && step_caret(s, 1, &to))
        s.caret = static_cast<WORD>(to);
}

void show_help(HWND box, const InputBoxState& s)
{
    if (!s.help_text[0])
        return;
    char help[129];
    // The message box runs its own message loop while open, so it is given a local copy of the
    // text rather than a pointer into the state.
    std::memcpy(help, s.help_text, sizeof help);
    MessageBox(box, help, "Help", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    SetFocus(box);
}

} // namespace

// On failure `to` is left untouched. The text length is a valid result, the place behind the last
// character; from index 1 of a date a step right gives 3, past the separator.
bool step_caret(const InputBoxState& s, int direction, int* to)
{
    int i = s.caret + direction;
    while (i >= 0 && i < s.length && is_fixed_position(s, i))
        i += direction;
    if (i < 0 || i > s.length)
        return false;
    *to = i;
    return true;
}

// When the target is a fixed position the search goes back towards the old caret, and the move
// fails if it gets there without finding a free one. Home in a template that starts with one
// literal thus ends at index 1.
bool move_caret_to(const InputBoxState& s, int index, int* to)
{
    const int old = s.caret;
    index = std::clamp(index, 0, static_cast<int>(s.length));
    if (index < s.length && is_fixed_position(s, index)) {
        int direction = old < index ? -1 : 1;
        while (index != old && index < s.length && is_fixed_position(s, index))
            index += direction;
        if (index == old)
            return false;
    }
    *to = index;
    return true;
}

void skip_fixed_position(InputBoxState& s)
{
    int at = s.caret;
    while (at < s.length && is_fixed_position(s, at))
        ++at;
    s.caret = static_cast<WORD>(at);
}

// Sets the caret even when no selection is active, and leaves the text alone.
void end_selection(HWND box, InputBoxState& s, int caret)
{
    if (s.selection_active) {
        s.selection_active = 0;
        InvalidateRect(box, nullptr, TRUE);
    }
    s.caret = static_cast<WORD>(std::clamp(caret, 0, static_cast<int>(s.length)));
}

// The anchor stays while the caret moves, and the range is ordered from the two: anchor 5 and
// caret 2 give 2 to 5. A caret back on the anchor leaves no selection. Without an active one, the
// current caret becomes the anchor.
void extend_selection(HWND box, InputBoxState& s, int caret)
{
    int old = s.caret;
    if (!s.selection_active)
        s.selection_start = s.selection_end = s.selection_anchor = s.caret;
    s.caret = static_cast<WORD>(caret);
    s.selection_start = std::min(s.selection_anchor, s.caret);
    s.selection_end = std::max(s.selection_anchor, s.caret);
    s.selection_active = s.selection_start != s.selection_end;
    InvalidateRect(box, nullptr, TRUE);
    place_caret(box, s, caret > old);
}

// The deleting helpers start at the caret, so a selection first becomes a count with the caret at
// its start. Placing the caret and reporting the change are left to the caller.
void delete_characters(HWND box, InputBoxState& s, bool replacing_by_typing)
{
    int count = 1;
    if (s.selection_active) {
        count = s.selection_end - s.selection_start;
        end_selection(box, s, s.selection_start);
    }
    switch (input_kind(s)) {
    case InputKind::Numeric:
    case InputKind::Date: delete_in_segments(s, count); break;
    case InputKind::Template: delete_in_template(s, count); break;
    case InputKind::Any:
    case InputKind::Alphabetic:
    case InputKind::Alphanumeric:
    case InputKind::Logic: delete_plain(s, count); break;
    }
    // Deleting the end of a scrolled text can leave the caret on the first visible index with
    // nothing to show, so the view goes back by one character.
    if (s.caret == s.length && s.caret != 0 && s.caret == s.first_visible)
        --s.first_visible;
    repaint_from(box, s.caret_x);
    if (replacing_by_typing)
        skip_fixed_position(s);
}

void leave_box(HWND box, InputBoxState& s)
{
    if (s.selection_active)
        end_selection(box, s, s.selection_anchor);
    destroy_box_caret();
    if (is_numeric_or_date(s)) {
        relayout_text(s, 0);
        InvalidateRect(box, nullptr, TRUE);
    } else if (is_template_box(s)) {
        // The insert mode is shared, so the saved one is put back before another box uses it.
        input_box_shared.insert_mode = input_box_shared.saved_insert_mode;
        s.caret = static_cast<WORD>(first_input_position(s));
    }
}

// The order of the tests matters: the Shift combinations must come before the plain keys they
// contain. Only Backspace and Delete change the text here; cut and paste arrive as posted
// messages.
void on_key(HWND box, InputBoxState& s, UINT virtual_key)
{
    char before[256];
    std::memcpy(before, s.text, sizeof before);
    if (virtual_key == VK_F1) {
        show_help(box, s);
    } else if (virtual_key == VK_INSERT) {
        on_insert_key(box, s);
    } else if (is_held(VK_SHIFT) && virtual_key == VK_DELETE) {
        PostMessage(box, WM_CUT, 0, 0);
    } else if (is_held(VK_SHIFT) && is_movement_key(virtual_key)) {
        on_shifted_movement(box, s, virtual_key);
    } else if (is_movement_key(virtual_key)) {
        on_plain_movement(box, s, virtual_key);
    } else if (virtual_key == VK_BACK || virtual_key == VK_DELETE) {
        if (virtual_key == VK_BACK)
            on_backspace(box, s);
        else
            on_delete(box, s);
        place_caret(box, s);
        if (differs_ignoring_case(before, s.text))
            report_change(box, s);
    }
}

void on_typed_character(HWND box, InputBoxState& s, char ch)
{
    char before[256];
    std::memcpy(before, s.text, sizeof before);
    int insertion = s.caret;
    int point = s.caret;
    // `point` is the start of the selection, and `insertion` the first free position in it, where
    // the character will land once the selection is deleted.
    if (s.selection_active) {
        insertion = s.selection_start;
        point = s.selection_start;
        while (insertion < s.selection_end && is_fixed_position(s, insertion))
            ++insertion;
    }
    // The test comes before the deletion, so a refused character leaves the text and the selection
    // as they were.
    if (!accepts_character(s, ch, insertion, point)) {
        beep();
        return;
    }
    if (s.selection_active)
        delete_characters(box, s, true);
    ch = converted_case(s, ch);
    // The fill character of a number or date box is its point or separator, which already stands
    // in the text, so typing it lays out the part before it instead of storing a character.
    if (is_numeric_or_date(s) && ch == s.fill_character) {
        bool laid_out = input_kind(s) == InputKind::Date ? type_date_separator(s) : type_decimal_point(s);
        if (!laid_out)
            return;
        InvalidateRect(box, nullptr, TRUE);
    } else if (!store_character(box, s, ch)) {
        return;
    }
    place_caret(box, s, true);
    if (differs_ignoring_case(before, s.text))
        report_change(box, s);
}

bool differs_ignoring_case(const char* a, const char* b) { return lstrcmpi(a, b) != 0; }
