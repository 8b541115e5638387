// Dropping down a combo box's list, and the mouse and keys of combo boxes.
//
// The list drops under the field, or above it when the screen has no room
// below; a press on its scroll bar scrolls it. F4 and Alt+Down open and close the list; while it is open the arrow keys
// mark items in it, Enter takes the marked item and Escape closes it
// unchanged (the focus that leaves takes it too, as Tab does); in a dialog, those two close the list before the dialog hears
// of them. The dropped list takes no activation, and the mouse that
// reaches it while the combo box does not hold it is the combo box's.
// While it is closed the arrow keys, Page Up/Down, Home, End and
// characters pick items directly, as in the list; without a selection the
// arrow and page keys pick the first item.
#include <algorithm>

#include "user/controls/combo_box.h"
#include "user/controls/control_support.h"

namespace platform {
namespace {

bool contains(const RECT& r, POINT p) { return PtInRect(&r, p) != FALSE; }

// The list item under a point of the combo box's client area; -1 when the
// point is not over an item of the open list.
int list_item_at(const ComboBoxState& s, POINT at)
{
    ClientToScreen(s.hwnd, &at);
    ScreenToClient(s.list, &at);
    RECT client = client_rect(s.list);
    if (!contains(client, at))
        return -1;
    int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
    for (int i = static_cast<int>(SendMessage(s.list, LB_GETTOPINDEX, 0, 0)); i < count; ++i) {
        RECT r{};
        SendMessage(s.list, LB_GETITEMRECT, static_cast<WPARAM>(i), pointer_to_lparam(&r));
        if (r.top >= client.bottom)
            break;
        if (contains(r, at))
            return i;
    }
    return -1;
}

bool is_over_list(const ComboBoxState& s, POINT at)
{
    ClientToScreen(s.hwnd, &at);
    RECT r;
    GetWindowRect(s.list, &r);
    return contains(r, at);
}

// A press on the open list's scroll bar goes to the bar, which follows the
// mouse until the release; the combo box then takes the mouse back. False
// when the press is not on the bar.
bool scrolls_list(ComboBoxState& s, POINT at)
{
    ClientToScreen(s.hwnd, &at);
    LPARAM where = MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
    if (static_cast<int16_t>(SendMessage(s.list, WM_NCHITTEST, 0, where)) != HTVSCROLL)
        return false;
    HWND hwnd = s.hwnd;
    ReleaseCapture();
    SendMessage(s.list, WM_NCLBUTTONDOWN, HTVSCROLL, where);
    if (find_combo_box(hwnd) == &s && s.is_dropped)
        SetCapture(hwnd);
    return true;
}

} // namespace

void close_dropdown(ComboBoxState& s, bool takes_mark)
{
    int marked = combo_selection(s);
    int before = s.selection_when_dropped;
    if (takes_mark && marked != before)
        user_selected(s, marked);
    else
        SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(before), 0);
    show_dropdown(s, false);
}

void show_dropdown(ComboBoxState& s, bool is_shown)
{
    if (s.is_simple() || is_shown == s.is_dropped)
        return;
    if (is_shown) {
        notify_parent(s.hwnd, CBN_DROPDOWN);
        RECT outer;
        GetWindowRect(s.hwnd, &outer);
        s.selection_when_dropped = combo_selection(s);
        // Under the field, or above it when the screen has no room below.
        int top = outer.bottom;
        if (top + s.dropped_height > GetSystemMetrics(SM_CYSCREEN) && outer.top - s.dropped_height >= 0)
            top = outer.top - s.dropped_height;
        SetWindowPos(s.list, HWND_TOP, outer.left, top, outer.right - outer.left, s.dropped_height,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
        SendMessage(s.list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, s.selection_when_dropped)), 0);
        s.is_dropped = true;
        SetCapture(s.hwnd);
        return;
    }
    s.is_dropped = false;
    s.is_pressed = false;
    ShowWindow(s.list, SW_HIDE);
    if (GetCapture() == s.hwnd)
        ReleaseCapture();
    InvalidateRect(s.hwnd, nullptr, FALSE);
    notify_parent(s.hwnd, CBN_CLOSEUP);
}

LRESULT combo_button_down(ComboBoxState& s, POINT at)
{
    HWND hwnd = s.hwnd;
    if (s.is_dropped) {
        if (is_over_list(s, at)) {
            if (scrolls_list(s, at))
                return 0;
            s.is_pressed = true;
            combo_mouse_move(s, at);
            return 0;
        }
        close_dropdown(s, false);
        return 0;
    }
    bool on_button = contains(button_rect(s), at) || (s.kind() == CBS_DROPDOWNLIST && contains(field_rect(s), at));
    HWND focus_target = s.edit ? s.edit : hwnd;
    if (GetFocus() != focus_target) {
        SetFocus(focus_target);
        if (find_combo_box(hwnd) != &s)
            return 0;
    }
    if (on_button) {
        show_dropdown(s, true);
        s.is_pressed = true;
    }
    return 0;
}

LRESULT combo_mouse_move(ComboBoxState& s, POINT at)
{
    if (!s.is_dropped || !s.is_pressed)
        return 0;
    int index = list_item_at(s, at);
    if (index >= 0 && index != combo_selection(s))
        SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return 0;
}

LRESULT combo_button_up(ComboBoxState& s, POINT at)
{
    if (!s.is_dropped || !s.is_pressed)
        return 0;
    s.is_pressed = false;
    if (list_item_at(s, at) >= 0)
        close_dropdown(s, true);
    return 0;
}

bool combo_key(ComboBoxState& s, UINT message, WPARAM key)
{
    if (message == WM_CHAR) {
        if (s.has_edit())
            return false;
        SendMessage(s.list, WM_CHAR, key, 0);
        return true;
    }
    bool alt_down = message == WM_SYSKEYDOWN && (key == VK_DOWN || key == VK_UP);
    if ((key == VK_F4 && message == WM_KEYDOWN) || alt_down) {
        if (s.is_dropped)
            close_dropdown(s, true);
        else
            show_dropdown(s, true);
        return true;
    }
    if (message != WM_KEYDOWN)
        return false;
    if (s.is_dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        close_dropdown(s, key == VK_RETURN);
        return true;
    }
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        // Without a selection the list's caret may still stand where typing
        // or a list closed with Escape left it: the keys start at the top.
        SendMessage(s.list, WM_KEYDOWN, combo_selection(s) < 0 ? VK_HOME : key, 0);
        return true;
    case VK_HOME:
    case VK_END:
        if (s.has_edit())
            return false;
        SendMessage(s.list, WM_KEYDOWN, key, 0);
        return true;
    }
    return false;
}

namespace {

WNDPROC s_list_class_proc = nullptr;

// A point of the dropped list's client area in the combo box's.
POINT in_combo_box(HWND list, const ComboBoxState& s, LPARAM lparam)
{
    POINT at = MAKEPOINT(lparam);
    ClientToScreen(list, &at);
    ScreenToClient(s.hwnd, &at);
    return at;
}

LRESULT CALLBACK DroppedListProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    ComboBoxState* s = find_combo_box(GetWindowWord(hwnd, GWW_HWNDPARENT));
    if (s && s->is_dropped && s->list == hwnd) {
        HWND combo = s->hwnd;
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            combo_button_down(*s, in_combo_box(hwnd, *s, lparam));
            if (find_combo_box(combo) == s && s->is_dropped && GetCapture() != combo)
                SetCapture(combo);
            return 0;
        case WM_MOUSEMOVE: return combo_mouse_move(*s, in_combo_box(hwnd, *s, lparam));
        case WM_LBUTTONUP: return combo_button_up(*s, in_combo_box(hwnd, *s, lparam));
        }
    }
    return CallWindowProc(s_list_class_proc, hwnd, message, wparam, lparam);
}

} // namespace

void subclass_dropped_list(HWND list)
{
    WNDPROC own = wndproc_from_long(SetWindowLong(list, GWL_WNDPROC, wndproc_to_long(DroppedListProc)));
    if (!s_list_class_proc)
        s_list_class_proc = own;
}

LRESULT dropped_list_keys(const ComboBoxState& s, WPARAM key)
{
    return s.is_dropped && (key == VK_RETURN || key == VK_ESCAPE) ? DLGC_WANTALLKEYS : 0;
}

// The inner edit's procedure: the keys that belong to the combo box go to
// it, everything else to the edit.
LRESULT CALLBACK ComboEditProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    HWND combo = GetParent(hwnd);
    ComboBoxState* s = find_combo_box(combo);
    if (!s || !s->edit_proc)
        return DefWindowProc(hwnd, message, wparam, lparam);
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && combo_key(*s, message, wparam))
        return 0;
    if (message == WM_CHAR && s->is_dropped && (wparam == VK_RETURN || wparam == VK_ESCAPE))
        return 0;
    if (message == WM_GETDLGCODE)
        return CallWindowProc(s->edit_proc, hwnd, message, wparam, lparam) | dropped_list_keys(*s, wparam);
    return CallWindowProc(s->edit_proc, hwnd, message, wparam, lparam);
}

} // namespace platform
