// Keys, characters and the mouse in edits.
//
// The arrows, Home, End, Page Up and Page Down move the caret (Ctrl+Left
// and Ctrl+Right by words, Ctrl+Home and Ctrl+End to the ends of the text;
// Up and Down act as Left and Right in a single-line edit); with Shift held
// they extend the selection. Delete and Backspace remove the selection or
// one character (a CR LF as one); Shift+Delete cuts, Shift+Insert pastes,
// Ctrl+Insert copies. Enter and Tab insert a line break and a tab in a
// multi-line edit. A press puts the caret at the nearest character boundary
// (with Shift it extends the selection), a drag selects, a double click
// selects a word.
#include <algorithm>

#include "user/controls/control_support.h"
#include "user/controls/edit.h"

namespace platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int previous_position(const EditState& s, int index)
{
    if (index >= 2 && s.is_multiline() && s.text.compare(static_cast<size_t>(index - 2), 2, "\r\n") == 0)
        return index - 2;
    return std::max(0, index - 1);
}

int next_position(const EditState& s, int index)
{
    if (s.is_multiline() && s.text.compare(static_cast<size_t>(index), 2, "\r\n") == 0)
        return index + 2;
    return std::min(s.length(), index + 1);
}

int previous_word(const EditState& s, int index)
{
    while (index > 0 && is_blank(s.text[static_cast<size_t>(index - 1)]))
        --index;
    while (index > 0 && !is_blank(s.text[static_cast<size_t>(index - 1)]))
        --index;
    return index;
}

int next_word(const EditState& s, int index)
{
    int n = s.length();
    while (index < n && !is_blank(s.text[static_cast<size_t>(index)]))
        ++index;
    while (index < n && is_blank(s.text[static_cast<size_t>(index)]))
        ++index;
    return index;
}

// The position `lines` lines away at the caret's pixel column.
int vertical_move(const EditState& s, int lines)
{
    int line = line_of(s, s.caret);
    int x = x_in_line(s, line, s.caret) + line_left(s, line);
    int target = std::clamp(line + lines, 0, static_cast<int>(s.lines.size()) - 1);
    return index_at_x(s, target, x - line_left(s, target));
}

int line_end(const EditState& s, int line)
{
    const EditLine& l = s.lines[static_cast<size_t>(line)];
    return l.start + l.length;
}

void move_caret(EditState& s, int to, bool extends)
{
    set_selection(s, extends ? s.anchor : to, to);
}

void delete_next(EditState& s)
{
    if (s.anchor == s.caret) {
        if (s.caret >= s.length())
            return;
        s.anchor = next_position(s, s.caret);
    }
    replace_selection(s, "", EditChange::Replaced);
}

} // namespace

LRESULT edit_key_down(EditState& s, WPARAM key)
{
    bool shift = is_key_down(VK_SHIFT), ctrl = is_key_down(VK_CONTROL);
    bool multi = s.is_multiline();
    int line = line_of(s, s.caret);
    switch (key) {
    case VK_LEFT: move_caret(s, ctrl ? previous_word(s, s.caret) : previous_position(s, s.caret), shift); return 0;
    case VK_RIGHT: move_caret(s, ctrl ? next_word(s, s.caret) : next_position(s, s.caret), shift); return 0;
    case VK_UP: move_caret(s, multi ? vertical_move(s, -1) : previous_position(s, s.caret), shift); return 0;
    case VK_DOWN: move_caret(s, multi ? vertical_move(s, 1) : next_position(s, s.caret), shift); return 0;
    case VK_PRIOR: move_caret(s, vertical_move(s, -visible_lines(s)), shift); return 0;
    case VK_NEXT: move_caret(s, vertical_move(s, visible_lines(s)), shift); return 0;
    case VK_HOME: move_caret(s, ctrl ? 0 : s.lines[static_cast<size_t>(line)].start, shift); return 0;
    case VK_END: move_caret(s, ctrl ? s.length() : line_end(s, line), shift); return 0;
    case VK_DELETE:
        if (s.style() & ES_READONLY)
            return 0;
        if (shift)
            SendMessage(s.hwnd, WM_CUT, 0, 0);
        else
            delete_next(s);
        return 0;
    case VK_INSERT:
        if (shift)
            SendMessage(s.hwnd, WM_PASTE, 0, 0);
        else if (ctrl)
            SendMessage(s.hwnd, WM_COPY, 0, 0);
        return 0;
    }
    return 0;
}

LRESULT edit_char(EditState& s, WPARAM ch)
{
    if (s.style() & ES_READONLY)
        return 0;
    if (ch == VK_BACK) {
        if (s.anchor == s.caret) {
            if (s.caret == 0)
                return 0;
            s.anchor = previous_position(s, s.caret);
        }
        replace_selection(s, "", EditChange::Replaced);
        return 0;
    }
    if (ch == VK_RETURN || ch == VK_TAB) {
        if (s.is_multiline())
            replace_selection(s, ch == VK_RETURN ? "\r\n" : "\t", EditChange::Typed);
        return 0;
    }
    if (ch < ' ')
        return 0;
    char typed[2] = {static_cast<char>(ch), 0};
    if (s.style() & ES_UPPERCASE)
        AnsiUpper(typed);
    else if (s.style() & ES_LOWERCASE)
        AnsiLower(typed);
    replace_selection(s, typed, EditChange::Typed);
    return 0;
}

LRESULT edit_button_down(EditState& s, POINT at, WPARAM keys)
{
    HWND hwnd = s.hwnd;
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return 0;
    }
    SetCapture(hwnd);
    s.is_tracking = true;
    int index = index_at_point(s, at);
    move_caret(s, index, (keys & MK_SHIFT) != 0);
    return 0;
}

LRESULT edit_mouse_move(EditState& s, POINT at)
{
    if (s.is_tracking)
        move_caret(s, index_at_point(s, at), true);
    return 0;
}

LRESULT edit_button_up(EditState& s)
{
    end_mouse_tracking(s.hwnd, &s.is_tracking);
    return 0;
}

LRESULT edit_double_click(EditState& s)
{
    int start = s.caret, end = s.caret;
    while (start > 0 && !is_blank(s.text[static_cast<size_t>(start - 1)]))
        --start;
    while (end < s.length() && !is_blank(s.text[static_cast<size_t>(end)]))
        ++end;
    set_selection(s, start, end);
    return 0;
}

} // namespace platform
