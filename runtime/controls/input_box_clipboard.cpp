// The clipboard exchange of an input box. The box goes through a temporary
// hidden system edit control, a child of its owner placed outside the
// form's visible area, that holds the box's text and selection for one
// copy, cut, paste, replacement or clear, and is destroyed after it.
// Pasted characters are not tested against the input type; the number and
// date layouts and template normalisation still apply to the result. A
// paste that does not fit beeps.
#include "controls/input_box_parts.h"

#include "win/controls.h"
#include "win/dialogs.h"
#include "win/kernel_system.h"
#include "win/messages.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr WORD TEMPORARY_EDIT_ID = 0xFFFF;
constexpr int OUTSIDE_GAP = 10;
constexpr int EXTRA_HEIGHT = 5;

// A temporary edit holding the box's text (when `masked`, as much of the
// password echo instead) and the range from..to selected; 0 when none can
// be made.
HWND temporary_edit(HWND box, const InputBoxState& s, int from, int to, bool masked = false)
{
    RECT r;
    GetWindowRect(box, &r);
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | ES_AUTOHSCROLL, -(width + OUTSIDE_GAP), 0, width,
                             height + EXTRA_HEIGHT, s.owner, TEMPORARY_EDIT_ID,
                             GetWindowWord(s.owner, GWW_HINSTANCE), nullptr);
    if (!edit)
        return 0;
    std::string text = masked && is_password_box(s) ? std::string(input_box_shared.password_echo, s.length)
                                                   : std::string(s.text);
    SetWindowText(edit, text.c_str());
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(from, to));
    return edit;
}

// The edit's text becomes the box's (cut to the maximum length), laid out
// with the caret at `caret`; the edit is destroyed.
void take_text(HWND box, InputBoxState& s, HWND edit, int caret_from_end, int caret)
{
    char text[256] = {};
    GetWindowText(edit, text, sizeof text);
    DestroyWindow(edit);
    set_text(s, text, std::min<int>(static_cast<int>(std::strlen(text)), effective_max_length(s)));
    if (caret_from_end >= 0)
        caret = std::max(0, s.length - caret_from_end);
    relayout_text(s, caret);
    InvalidateRect(box, nullptr, TRUE);
    place_caret(box, s);
    report_change(box, s);
}

} // namespace

void copy_selection(HWND box, InputBoxState& s, bool cut)
{
    if (!s.selection_active)
        return;
    HWND edit = temporary_edit(box, s, s.selection_start, s.selection_end, true);
    if (!edit)
        return;
    SendMessage(edit, WM_COPY, 0, 0);
    DestroyWindow(edit);
    if (!cut)
        return;
    delete_characters(box, s, false);
    place_caret(box, s);
    report_change(box, s);
}

void paste_text(HWND box, InputBoxState& s, LPARAM replacement, bool is_replace)
{
    int from = s.caret;
    int to = s.caret;
    if (s.selection_active) {
        from = s.selection_start;
        to = s.selection_end;
    }
    HWND edit = temporary_edit(box, s, from, to);
    if (!edit)
        return;
    if (is_replace)
        SendMessage(edit, EM_REPLACESEL, 0, replacement);
    else
        SendMessage(edit, WM_PASTE, 0, 0);
    // A text that does not fit is cut, with a beep. A number or a date box
    // always holds its full layout, which the pasted text overwrites; a
    // date box takes a date with a four-digit year as the two digits it
    // shows when they name the same year (12/10/2025 as 12/10/25), and a
    // number or a date still longer than the box, or a year of another
    // century (12/10/1815, which would be stored as 2015), would be
    // another value, so it is refused whole.
    if (input_kind(s) == InputKind::Date) {
        char text[256] = {};
        GetWindowText(edit, text, sizeof text);
        int year = 0;
        std::string shown = date_without_century(text, &year);
        if (year != 0 && typed_year(year % 100, 2) != year) {
            MessageBeep(0);
            DestroyWindow(edit);
            return;
        }
        SetWindowText(edit, shown.c_str());
    }
    int length = GetWindowTextLength(edit);
    if (!is_numeric_or_date(s)) {
        if (length > effective_max_length(s))
            MessageBeep(0);
    } else if (length - (s.length - (to - from)) > effective_max_length(s)) {
        MessageBeep(0);
        DestroyWindow(edit);
        return;
    }
    if (s.selection_active)
        end_selection(box, s, from);
    take_text(box, s, edit, s.length - to, 0);
}

void clear_selection(HWND box, InputBoxState& s)
{
    if (!s.selection_active)
        return;
    int from = s.selection_start;
    HWND edit = temporary_edit(box, s, from, s.selection_end);
    if (!edit)
        return;
    end_selection(box, s, from);
    SendMessage(edit, WM_CLEAR, 0, 0);
    take_text(box, s, edit, -1, from);
}
