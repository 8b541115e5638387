// The BUTTON class: push buttons, check boxes, radio buttons, group boxes
// and owner-drawn buttons, in the Windows 3.x look.
//
// State per button: the check state (0, 1, or 2 for the third state), the
// pushed look, the focus and the mouse tracking. A click is a press and a
// release inside the button, by the left mouse button (captured between the
// two) or by the space bar; it toggles the automatic kinds and tells the
// parent BN_CLICKED. The button never checks or unchecks itself otherwise:
// its parent answers the click with BM_SETCHECK for the plain kinds.
#include <algorithm>

#include "user/controls/button_draw.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"

namespace platform {
namespace {

ControlStates<ButtonState> s_buttons;

UINT kind_of(HWND hwnd) { return static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F); }

bool is_radio(UINT kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool is_check_kind(UINT kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE || is_radio(kind);
}

void redraw(HWND hwnd, UINT action)
{
    if (!IsWindowVisible(hwnd))
        return;
    HDC hdc = GetDC(hwnd);
    if (ButtonState* s = s_buttons.find(hwnd))
        draw_button(hwnd, hdc, *s, action);
    ReleaseDC(hwnd, hdc);
}

// The windows of the button's group: from the nearest sibling at or before
// it that has WS_GROUP to the next one that has it.
template <typename Visit>
void for_each_in_group(HWND hwnd, Visit visit)
{
    HWND first = hwnd;
    while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != first && (GetWindowLong(w, GWL_STYLE) & WS_GROUP))
            break;
        visit(w);
    }
}

bool is_button_window(HWND hwnd)
{
    char name[16];
    return GetClassName(hwnd, name, sizeof name) && lstrcmpi(name, "BUTTON") == 0;
}

void check_auto_radio(HWND hwnd)
{
    for_each_in_group(hwnd, [hwnd](HWND w) {
        if (w != hwnd && is_button_window(w) && kind_of(w) == BS_AUTORADIOBUTTON)
            SendMessage(w, BM_SETCHECK, 0, 0);
    });
    SendMessage(hwnd, BM_SETCHECK, 1, 0);
}

void click(HWND hwnd, ButtonState& s)
{
    switch (kind_of(hwnd)) {
    case BS_AUTOCHECKBOX: SendMessage(hwnd, BM_SETCHECK, s.check ? 0 : 1, 0); break;
    case BS_AUTO3STATE: SendMessage(hwnd, BM_SETCHECK, static_cast<WPARAM>((s.check + 1) % 3), 0); break;
    case BS_AUTORADIOBUTTON: check_auto_radio(hwnd); break;
    }
    notify_parent(hwnd, BN_CLICKED);
}

LRESULT set_pushed(HWND hwnd, ButtonState& s, bool pushed)
{
    if (s.is_pushed == pushed)
        return 0;
    s.is_pushed = pushed;
    redraw(hwnd, ODA_SELECT);
    return 0;
}

LRESULT set_check(HWND hwnd, ButtonState& s, WPARAM check)
{
    UINT kind = kind_of(hwnd);
    if (!is_check_kind(kind))
        return 0;
    int limit = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? 2 : 1;
    int value = std::min(static_cast<int>(check), limit);
    if (value != s.check) {
        s.check = value;
        redraw(hwnd, ODA_SELECT);
    }
    return 0;
}

LRESULT set_style(HWND hwnd, WPARAM style, bool is_redraw)
{
    DWORD old = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((old & ~0xFFFFu) | style));
    if (is_redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT on_paint(HWND hwnd, ButtonState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    draw_button(hwnd, hdc, s, ODA_DRAWENTIRE);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT on_set_focus(HWND hwnd, ButtonState& s)
{
    s.has_focus = true;
    redraw(hwnd, ODA_FOCUS);
    // A radio button that takes the focus by the keyboard is clicked.
    if (is_radio(kind_of(hwnd)) && !s.check && GetCapture() != hwnd)
        click(hwnd, s);
    return 0;
}

LRESULT on_kill_focus(HWND hwnd, ButtonState& s)
{
    s.has_focus = false;
    end_mouse_tracking(hwnd, &s.is_tracking);
    s.is_pushed = false;
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT on_button_down(HWND hwnd, ButtonState& s)
{
    SetCapture(hwnd);
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (s_buttons.find(hwnd) != &s)
        return 0; // the focus change destroyed it
    s.is_tracking = true;
    return set_pushed(hwnd, s, true);
}

LRESULT on_double_click(HWND hwnd, ButtonState& s)
{
    UINT kind = kind_of(hwnd);
    if (is_radio(kind) || kind == BS_OWNERDRAW) {
        notify_parent(hwnd, BN_DOUBLECLICKED);
        return 0;
    }
    return on_button_down(hwnd, s);
}

LRESULT on_mouse_move(HWND hwnd, ButtonState& s, POINT at)
{
    if (!s.is_tracking)
        return 0;
    RECT r = client_rect(hwnd);
    return set_pushed(hwnd, s, PtInRect(&r, at) != FALSE);
}

LRESULT on_button_up(HWND hwnd, ButtonState& s)
{
    if (!s.is_tracking)
        return 0;
    end_mouse_tracking(hwnd, &s.is_tracking);
    bool was_pushed = s.is_pushed;
    set_pushed(hwnd, s, false);
    if (was_pushed)
        click(hwnd, s);
    return 0;
}

LRESULT on_key_down(HWND hwnd, ButtonState& s, WPARAM key)
{
    if (key != VK_SPACE || s.is_tracking)
        return 0;
    return set_pushed(hwnd, s, true);
}

LRESULT on_key_up(HWND hwnd, ButtonState& s, WPARAM key)
{
    if (key != VK_SPACE || s.is_tracking || !s.is_pushed)
        return 0;
    set_pushed(hwnd, s, false);
    click(hwnd, s);
    return 0;
}

LRESULT dialog_code(HWND hwnd)
{
    switch (kind_of(hwnd)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    }
    return DLGC_BUTTON;
}

LRESULT on_set_text(HWND hwnd, LPARAM text)
{
    DefWindowProc(hwnd, WM_SETTEXT, 0, text);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT on_set_font(HWND hwnd, ButtonState& s, HFONT font, bool is_redraw)
{
    s.font = font;
    if (is_redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT state_of(const ButtonState& s) { return s.check | (s.is_pushed ? 0x0004 : 0) | (s.has_focus ? 0x0008 : 0); }

} // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE)
        s_buttons.create(hwnd);
    ButtonState* found = s_buttons.find(hwnd);
    if (!found)
        return DefWindowProc(hwnd, message, wparam, lparam);
    ButtonState& s = *found;
    switch (message) {
    case WM_NCDESTROY: s_buttons.destroy(hwnd); return 0;
    case WM_PAINT: return on_paint(hwnd, s);
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETTEXT: return on_set_text(hwnd, lparam);
    case WM_SETFONT: return on_set_font(hwnd, s, static_cast<HFONT>(wparam), LOWORD(static_cast<DWORD>(lparam)) != 0);
    case WM_GETFONT: return s.font;
    case WM_GETDLGCODE: return dialog_code(hwnd);
    // A group box frames other controls and takes none of their clicks.
    case WM_NCHITTEST:
        if (kind_of(hwnd) == BS_GROUPBOX)
            return HTTRANSPARENT;
        break;
    case WM_SETFOCUS: return on_set_focus(hwnd, s);
    case WM_KILLFOCUS: return on_kill_focus(hwnd, s);
    case WM_LBUTTONDOWN: return on_button_down(hwnd, s);
    case WM_LBUTTONDBLCLK: return on_double_click(hwnd, s);
    case WM_MOUSEMOVE: return on_mouse_move(hwnd, s, MAKEPOINT(lparam));
    case WM_LBUTTONUP: return on_button_up(hwnd, s);
    case WM_KEYDOWN: return on_key_down(hwnd, s, wparam);
    case WM_KEYUP: return on_key_up(hwnd, s, wparam);
    case BM_GETCHECK: return s.check;
    case BM_SETCHECK: return set_check(hwnd, s, wparam);
    case BM_GETSTATE: return state_of(s);
    case BM_SETSTATE: return set_pushed(hwnd, s, wparam != 0);
    case BM_SETSTYLE: return set_style(hwnd, wparam, LOWORD(static_cast<DWORD>(lparam)) != 0);
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace platform
