// The SCROLLBAR class: a horizontal (SBS_HORZ) or vertical (SBS_VERT)
// scroll bar, or a size box (SBS_SIZEBOX), as a child control.
//
// The control keeps its range and position (SetScrollRange and its kin reach
// it through the SBM_ messages) and tells its parent what the user does with
// WM_HSCROLL or WM_VSCROLL (SB_ code, MAKELONG(position, control)); it never
// moves its own position: the parent answers with SetScrollPos. A press on
// an arrow or on the track sends its code at once and again while the button
// stays down over the same part; dragging the thumb sends SB_THUMBTRACK with
// each new position and SB_THUMBPOSITION at the release; every action ends
// with SB_ENDSCROLL. A dragged thumb shows under the pointer until the
// release, and goes back to where it started while the pointer is away from
// the bar (the position sent then is the one the drag began at). The arrow keys, Page Up/Down, Home and End do the same
// from the keyboard.
#include <algorithm>

#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"
#include "user/nonclient.h"

namespace platform {
namespace {

constexpr UINT repeat_timer = 1;

struct ScrollBarControl {
    int min = 0;
    int max = 100;
    int pos = 0;
    int pressed_part = -1; // the SB_ code of the part pressed, -1 when none
    int track_pos = 0;     // the thumb's position while it is dragged
    int drag_start_pos = 0; // the position when the drag began
};

// Where the thumb shows: under the pointer while it is dragged.
int shown_pos(const ScrollBarControl& s) { return s.pressed_part == SB_THUMBTRACK ? s.track_pos : s.pos; }

ControlStates<ScrollBarControl> s_bars;

bool is_vertical(HWND hwnd) { return has_style(hwnd, SBS_VERT); }
bool is_size_box(HWND hwnd) { return has_style(hwnd, SBS_SIZEBOX); }

void send_scroll(HWND hwnd, int code, int pos)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    bool is_thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
    SendMessage(parent, is_vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
                MAKELONG(static_cast<WORD>(is_thumb ? pos : 0), hwnd));
}

void paint(HWND hwnd, HDC hdc, const ScrollBarControl& s)
{
    RECT r = client_rect(hwnd);
    if (is_size_box(hwnd)) {
        fill_sys_color(hdc, r, COLOR_BTNFACE);
        return;
    }
    HBRUSH track = control_brush(hwnd, hdc, CTLCOLOR_SCROLLBAR);
    draw_scroll_bar(hdc, rect_from(r), is_vertical(hwnd), s.min, s.max, shown_pos(s), IsWindowEnabled(hwnd) != FALSE,
                    track);
}

void redraw(HWND hwnd, const ScrollBarControl& s)
{
    if (!IsWindowVisible(hwnd))
        return;
    HDC hdc = GetDC(hwnd);
    paint(hwnd, hdc, s);
    ReleaseDC(hwnd, hdc);
}

LRESULT on_paint(HWND hwnd, const ScrollBarControl& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hwnd, hdc, s);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT set_pos(HWND hwnd, ScrollBarControl& s, int pos, bool is_redraw)
{
    int old = s.pos;
    s.pos = std::clamp(pos, s.min, std::max(s.min, s.max));
    if (is_redraw && s.pos != old)
        redraw(hwnd, s);
    return old;
}

LRESULT set_range(HWND hwnd, ScrollBarControl& s, int min, int max, bool is_redraw)
{
    s.min = min;
    s.max = max;
    s.pos = std::clamp(s.pos, min, std::max(min, max));
    if (is_redraw)
        redraw(hwnd, s);
    return 0;
}

int part_at(HWND hwnd, const ScrollBarControl& s, POINT at)
{
    return scroll_bar_part_at(rect_from(client_rect(hwnd)), is_vertical(hwnd), s.min, s.max, s.pos, at);
}

LRESULT on_button_down(HWND hwnd, ScrollBarControl& s, POINT at)
{
    if (is_size_box(hwnd)) {
        HWND top = GetParent(hwnd);
        while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD))
            top = GetParent(top);
        ClientToScreen(hwnd, &at);
        if (top)
            SendMessage(top, WM_SYSCOMMAND, SC_SIZE + (HTBOTTOMRIGHT - HTSIZEFIRST + 1), MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        return 0;
    }
    int part = part_at(hwnd, s, at);
    if (part < 0)
        return 0;
    if (has_style(hwnd, WS_TABSTOP) && GetFocus() != hwnd)
        SetFocus(hwnd);
    if (s_bars.find(hwnd) != &s)
        return 0; // the focus change destroyed it
    SetCapture(hwnd);
    s.pressed_part = part;
    s.track_pos = s.pos;
    s.drag_start_pos = s.pos;
    if (part != SB_THUMBTRACK) {
        send_scroll(hwnd, part, s.pos);
        SetTimer(hwnd, repeat_timer, scroll_first_repeat_ms, nullptr);
    }
    return 0;
}

LRESULT on_mouse_move(HWND hwnd, ScrollBarControl& s, POINT at)
{
    if (s.pressed_part != SB_THUMBTRACK)
        return 0;
    int pos = scroll_bar_drag_position(rect_from(client_rect(hwnd)), is_vertical(hwnd), s.min, s.max,
                                       s.drag_start_pos, at);
    if (pos == s.track_pos)
        return 0;
    s.track_pos = pos;
    redraw(hwnd, s);
    send_scroll(hwnd, SB_THUMBTRACK, pos);
    return 0;
}

// While an arrow or the track stays pressed, its code repeats as long as
// the pointer is over the part first pressed.
LRESULT on_timer(HWND hwnd, ScrollBarControl& s)
{
    if (s.pressed_part < 0 || s.pressed_part == SB_THUMBTRACK) {
        KillTimer(hwnd, repeat_timer);
        return 0;
    }
    SetTimer(hwnd, repeat_timer, scroll_next_repeat_ms, nullptr);
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(hwnd, &at);
    RECT r = client_rect(hwnd);
    if (PtInRect(&r, at) && part_at(hwnd, s, at) == s.pressed_part)
        send_scroll(hwnd, s.pressed_part, s.pos);
    return 0;
}

LRESULT on_button_up(HWND hwnd, ScrollBarControl& s)
{
    int part = s.pressed_part;
    if (part < 0)
        return 0;
    s.pressed_part = -1;
    KillTimer(hwnd, repeat_timer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (part == SB_THUMBTRACK)
        send_scroll(hwnd, SB_THUMBPOSITION, s.track_pos);
    send_scroll(hwnd, SB_ENDSCROLL, 0);
    // The thumb shows at the position again, where the parent put it or not.
    if (part == SB_THUMBTRACK && s_bars.find(hwnd) == &s)
        redraw(hwnd, s);
    return 0;
}

// The SB_ code of a scrolling key, -1 for other keys.
int key_code(WPARAM key)
{
    switch (key) {
    case VK_UP:
    case VK_LEFT: return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    }
    return -1;
}

LRESULT on_key_down(HWND hwnd, const ScrollBarControl& s, WPARAM key)
{
    int code = key_code(key);
    if (code >= 0 && !is_size_box(hwnd))
        send_scroll(hwnd, code, s.pos);
    return 0;
}

LRESULT on_key_up(HWND hwnd, WPARAM key)
{
    if (key_code(key) >= 0 && !is_size_box(hwnd))
        send_scroll(hwnd, SB_ENDSCROLL, 0);
    return 0;
}

} // namespace

LRESULT CALLBACK ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE)
        s_bars.create(hwnd);
    ScrollBarControl* found = s_bars.find(hwnd);
    if (!found)
        return DefWindowProc(hwnd, message, wparam, lparam);
    ScrollBarControl& s = *found;
    switch (message) {
    case WM_NCDESTROY: s_bars.destroy(hwnd); return 0;
    case WM_PAINT: return on_paint(hwnd, s);
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return on_button_down(hwnd, s, MAKEPOINT(lparam));
    case WM_MOUSEMOVE: return on_mouse_move(hwnd, s, MAKEPOINT(lparam));
    case WM_LBUTTONUP: return on_button_up(hwnd, s);
    case WM_TIMER: return on_timer(hwnd, s);
    case WM_KEYDOWN: return on_key_down(hwnd, s, wparam);
    case WM_KEYUP: return on_key_up(hwnd, wparam);
    case SBM_SETPOS: return set_pos(hwnd, s, static_cast<int16_t>(wparam), lparam != 0);
    case SBM_GETPOS: return s.pos;
    case SBM_SETRANGE:
        return set_range(hwnd, s, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lparam))),
                         static_cast<int16_t>(HIWORD(static_cast<DWORD>(lparam))), wparam != 0);
    case SBM_GETRANGE: return MAKELONG(static_cast<WORD>(s.min), static_cast<WORD>(s.max));
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace platform
