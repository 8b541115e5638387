// MYEDITWNDPROC, the window procedure of "LINEDIT": focus, the text and
// edit-control messages the runtime sends to any edit control, and the
// dispatch of keys, characters, the mouse and the clipboard to their
// handlers. The state is locked for the length of each message; the owner
// hears of focus by posted and of changes by sent EN_ notifications.
#include "controls/input_box_parts.h"

#include "forms/forms.h"

#include "win/controls.h"
#include "win/dialogs.h"
#include "win/messages.h"

#include <algorithm>
#include <cstring>

namespace {

// Posted rather than sent, so the owner acts on it only after the current message has been
// handled. The box's id travels in wparam; the window and the code share lparam, the 16-bit layout
// of WM_COMMAND.
void notify_owner_posted(HWND box, const InputBoxState& s, WORD code)
{
    PostMessage(s.owner, WM_COMMAND, GetWindowWord(box, GWW_ID), MAKELPARAM(box, code));
}

LRESULT on_destroy(HWND box)
{
    if (GetFocus() == box)
        destroy_box_caret();
    // The word is cleared before the block is freed: a message that still follows WM_DESTROY, such
    // as WM_NCDESTROY, then finds no state and goes to DefWindowProc.
    HGLOBAL handle = SetWindowWord(box, INPUT_BOX_WORD_STATE, 0);
    if (handle)
        GlobalFree(handle);
    return 0;
}

LRESULT on_set_focus(HWND box, InputBoxState& s)
{
    if (is_template_box(s)) {
        // The insert mode is shared by all boxes, so the current one is kept before the template
        // box switches to overtyping.
        input_box_shared.saved_insert_mode = input_box_shared.insert_mode;
        input_box_shared.insert_mode = false;
    }
    if (input_box_shared.caret_destroyed)
        s.caret_show_count = 0;
    // Must come before place_caret, which draws the caret wherever s.caret stands.
    skip_fixed_position(s);
    place_caret(box, s);
    notify_owner_posted(box, s, EN_SETFOCUS);
    return 0;
}

LRESULT on_kill_focus(HWND box, InputBoxState& s)
{
    // Leave processing comes first so that the repaint shows its result; UpdateWindow paints at
    // once, before the owner's notification is queued.
    leave_box(box, s);
    InvalidateRect(box, nullptr, TRUE);
    UpdateWindow(box);
    notify_owner_posted(box, s, EN_KILLFOCUS);
    return 0;
}

LRESULT on_set_text(HWND box, InputBoxState& s, const char* text)
{
    char old[256];
    std::memcpy(old, s.text, sizeof old);
    bool was_scrolled = s.first_visible != 0;
    // The century goes before the cut to the maximum length: "12/10/1815" cut to 8 characters
    // would read "12/10/18", while taken off first it leaves "12/10/15".
    std::string given = input_kind(s) == InputKind::Date ? date_without_century(text) : std::string(text ? text : "");
    int count = std::min<int>(static_cast<int>(given.size()), effective_max_length(s));
    set_text(s, given.c_str(), count);
    s.selection_active = 0;
    relayout_text(s, 0);
    s.first_visible = 0;
    s.caret_x = 0;
    place_caret(box, s);
    // Compared after the layout, so a given text that lays out to what the box already held sends
    // no EN_CHANGE. A box that was scrolled still needs the repaint, as its text moves back to the
    // start.
    bool changed = std::strcmp(old, s.text) != 0;
    if (changed || was_scrolled)
        InvalidateRect(box, nullptr, TRUE);
    if (changed)
        report_change(box, s);
    return 0;
}

// The text as the box's type lays it out; the stored text and caret stay.
LRESULT on_get_text(InputBoxState& s, int size, char* buffer)
{
    if (size <= 0 || !buffer)
        return 0;
    buffer[0] = 0;
    // holds_no_input and relayout_text write to the state itself. The answer is therefore made in
    // place, and the four fields they can change are restored from this copy below.
    const InputBoxState kept = s;
    int copied = 0;
    // A box without input answers with an empty string, even while it shows separators or template
    // literals.
    if (!holds_no_input(s)) {
        if (is_numeric_or_date(s) || is_template_box(s))
            relayout_text(s, s.caret);
        copied = std::min<int>(size - 1, s.length);
        std::memcpy(buffer, s.text, copied);
        buffer[copied] = 0;
    }
    std::memcpy(s.text, kept.text, sizeof s.text);
    s.length = kept.length;
    s.caret = kept.caret;
    s.first_visible = kept.first_visible;
    return copied;
}

LRESULT on_paint(HWND box, InputBoxState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(box, &ps);
    if (hdc)
        paint_box(box, hdc, s);
    EndPaint(box, &ps);
    return 0;
}

LRESULT on_key_down(HWND box, InputBoxState& s, UINT virtual_key)
{
    if (virtual_key == VK_RETURN || virtual_key == VK_TAB)
        leave_box(box, s);
    else
        on_key(box, s, virtual_key);
    return 0;
}

LRESULT on_char(HWND box, InputBoxState& s, WPARAM character)
{
    // Backspace, Tab and Enter also arrive as WM_KEYDOWN and are dealt with there, so their
    // characters are dropped silently. Other control characters, such as Ctrl+A (1), beep.
    if (character >= ' ')
        on_typed_character(box, s, static_cast<char>(character));
    else if (character != VK_BACK && character != VK_TAB && character != VK_RETURN)
        MessageBeep(0);
    return 0;
}

LRESULT get_selection(const InputBoxState& s)
{
    return s.selection_active ? MAKELONG(s.selection_start, s.selection_end) : MAKELONG(s.caret, s.caret);
}

LRESULT set_selection(HWND box, InputBoxState& s, LPARAM range)
{
    // Both ends are read as signed words and clamped: with 10 characters, 0 to 32767 selects 0 to
    // 10, while 0xFFFF is -1 and becomes 0. A range whose end lies before its start changes
    // nothing; an empty one ends the selection and moves the caret.
    int length = s.length;
    int start = std::clamp<int>(static_cast<int16_t>(LOWORD(range)), 0, length);
    int end = std::clamp<int>(static_cast<int16_t>(HIWORD(range)), 0, length);
    if (end >= start) {
        end_selection(box, s, end);
        if (start < end) {
            s.selection_active = 1;
            s.selection_start = static_cast<WORD>(start);
            s.selection_end = static_cast<WORD>(end);
            s.selection_anchor = static_cast<WORD>(start);
        }
        InvalidateRect(box, nullptr, TRUE);
        place_caret(box, s);
    }
    return 0;
}

LRESULT get_rect(HWND box, LPARAM rect)
{
    if (RECT* r = static_cast<RECT*>(lparam_to_pointer(rect)))
        GetWindowRect(box, r);
    return 0;
}

LRESULT set_modify(InputBoxState& s, WPARAM flag)
{
    s.modified = flag ? 1 : 0;
    return 0;
}

LRESULT dispatch(HWND box, InputBoxState& s, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SETFOCUS: return on_set_focus(box, s);
    case WM_KILLFOCUS: return on_kill_focus(box, s);
    case WM_SETTEXT: return on_set_text(box, s, static_cast<const char*>(lparam_to_pointer(lparam)));
    case WM_GETTEXT: return on_get_text(s, wparam, static_cast<char*>(lparam_to_pointer(lparam)));
    case WM_GETTEXTLENGTH:
    case EM_LINELENGTH: return s.length;
    case WM_PAINT: return on_paint(box, s);
    case WM_ERASEBKGND: erase_box(box, static_cast<HDC>(wparam), s); return 1;
    case WM_KEYDOWN: return on_key_down(box, s, wparam);
    case WM_CHAR: return on_char(box, s, wparam);
    case WM_LBUTTONDOWN: on_button_down(box, s, MAKEPOINT(lparam).x); return 0;
    case WM_MOUSEMOVE:
        if (wparam & MK_LBUTTON)
            on_mouse_move(box, s, MAKEPOINT(lparam).x);
        return 0;
    case WM_LBUTTONUP: on_button_up(box, s); return 0;
    case WM_LBUTTONDBLCLK: on_double_click(box, s); return 0;
    case WM_CUT: copy_selection(box, s, true); return 0;
    case WM_COPY: copy_selection(box, s, false); return 0;
    case WM_PASTE: paste_text(box, s, 0, false); return 0;
    case EM_REPLACESEL: paste_text(box, s, lparam, true); return 0;
    case WM_CLEAR: clear_selection(box, s); return 0;
    case EM_GETSEL: return get_selection(s);
    case EM_SETSEL: return set_selection(box, s, lparam);
    case EM_GETRECT: return get_rect(box, lparam);
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: return set_modify(s, wparam);
    case EM_LINEFROMCHAR: return 0;
    }
    return DefWindowProc(box, message, wparam, lparam);
}

} // namespace

void report_change(HWND box, const InputBoxState& s)
{
    // The flag is set first, so an owner that sends EM_GETMODIFY while handling EN_CHANGE already
    // gets 1. Both messages are sent, so they are finished when this function returns.
    SendMessage(box, EM_SETMODIFY, 1, 0);
    SendMessage(s.owner, WM_COMMAND, GetWindowWord(box, GWW_ID), MAKELPARAM(box, EN_CHANGE));
}

LRESULT CALLBACK MYEDITWNDPROC(HWND box, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Handled before the lock is taken, because on_destroy frees the very block the lock would
    // hold.
    if (message == WM_DESTROY)
        return on_destroy(box);
    LockedBlock<InputBoxState> state(GetWindowWord(box, INPUT_BOX_WORD_STATE));
    // A window whose state word is still 0, or was cleared by on_destroy, gets the default
    // handling.
    if (!state)
        return DefWindowProc(box, message, wparam, lparam);
    return dispatch(box, *state, message, wparam, lparam);
}
