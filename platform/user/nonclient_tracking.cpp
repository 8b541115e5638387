// Mouse tracking in the non-client area: the minimize and maximize boxes,
// moving and sizing a window, and the window's scroll bars (an arrow or the
// track held down repeats its code as the SCROLLBAR control does).
//
// Each runs a loop of its own with the capture set, taking mouse messages
// and dispatching every other message, until the left button is released
// (or Escape cancels a move or size, which puts the window back). A move or
// size chosen from the system menu is the keyboard's: the pointer goes to
// the middle of the caption (move) or of the window (size), the arrow keys
// move it a step at a time (for a size the first one picks the side that
// follows, and an arrow across that side then picks the corner between the
// two), and Enter or a click ends it where the pointer is.
#include <algorithm>
#include <functional>

#include "user/def_window_proc.h"
#include "user/nonclient.h"
#include "user/window.h"
#include "user/window_layout.h"

namespace platform {
namespace {

// Pixels an arrow key moves the pointer in a move or size by the keyboard.
constexpr int keyboard_step = 8;

bool is_arrow(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

POINT point_at(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// The corner that an arrow across a side picks in a size by the keyboard; 0
// for an arrow along it (which moves the side) or a side that is a corner.
int corner_of(int side, WPARAM key)
{
    struct Turn {
        int side;
        WPARAM key;
        int corner;
    };
    static constexpr Turn turns[] = {
        {HTLEFT, VK_UP, HTTOPLEFT},      {HTLEFT, VK_DOWN, HTBOTTOMLEFT},   {HTRIGHT, VK_UP, HTTOPRIGHT},
        {HTRIGHT, VK_DOWN, HTBOTTOMRIGHT}, {HTTOP, VK_LEFT, HTTOPLEFT},     {HTTOP, VK_RIGHT, HTTOPRIGHT},
        {HTBOTTOM, VK_LEFT, HTBOTTOMLEFT}, {HTBOTTOM, VK_RIGHT, HTBOTTOMRIGHT},
    };
    for (const Turn& t : turns)
        if (t.side == side && t.key == key)
            return t.corner;
    return 0;
}

// Runs the tracking loop: on_move(screen point) for each move; returns the
// point where the button was released, or false for a cancel. With
// on_arrow (a loop begun from the keyboard), the arrow keys go to it, and
// Enter or a press of the button ends the loop where the pointer is. With
// on_repeat, it is called after the scroll bar's first repeat delay and then
// at each next one, from a timer of the program's own that no window hears.
template <typename OnMove>
bool track_mouse(HWND hwnd, OnMove on_move, POINT* released_at,
                 const std::function<void(WPARAM)>& on_arrow = nullptr,
                 const std::function<void()>& on_repeat = nullptr)
{
    SetCapture(hwnd);
    bool completed = false;
    UINT repeat_timer = on_repeat ? SetTimer(0, 0, scroll_first_repeat_ms, nullptr) : 0;
    bool is_first_repeat = true;
    MSG m;
    for (;;) {
        if (!IsWindow(hwnd) || GetCapture() != hwnd)
            break;
        if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (repeat_timer && m.message == WM_TIMER && m.hwnd == 0 && m.wParam == repeat_timer) {
            if (is_first_repeat) {
                KillTimer(0, repeat_timer);
                repeat_timer = SetTimer(0, 0, scroll_next_repeat_ms, nullptr);
                is_first_repeat = false;
            }
            on_repeat();
            continue;
        }
        if (m.message == WM_MOUSEMOVE) {
            // The arrows move the pointer ahead of the moves queued for
            // it: only the newest place counts then.
            POINT newest{};
            GetCursorPos(&newest);
            if (!on_arrow || (m.pt.x == newest.x && m.pt.y == newest.y))
                on_move(m.pt);
            continue;
        }
        if (m.message == WM_LBUTTONUP) {
            *released_at = m.pt;
            completed = true;
            break;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE)
            break;
        if (on_arrow && m.message == WM_KEYDOWN && is_arrow(m.wParam)) {
            on_arrow(m.wParam);
            continue;
        }
        if (on_arrow && ((m.message == WM_KEYDOWN && m.wParam == VK_RETURN) || m.message == WM_LBUTTONDOWN)) {
            GetCursorPos(released_at);
            completed = true;
            break;
        }
        DispatchMessage(&m);
    }
    if (repeat_timer)
        KillTimer(0, repeat_timer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    return completed;
}

Rect scroll_bar_on_screen(const Window& w, bool is_vertical)
{
    Rect outer = window_rect_on_screen(w);
    NonclientLayout l = nonclient_layout(w, outer.width(), outer.height());
    return (is_vertical ? l.vscroll : l.hscroll).offset(outer.left, outer.top);
}

int scroll_code_at(const Window& w, bool is_vertical, POINT screen)
{
    const ScrollBarState& s = is_vertical ? w.vscroll : w.hscroll;
    return scroll_bar_part_at(scroll_bar_on_screen(w, is_vertical), is_vertical, s.min, s.max, s.pos, screen);
}

// The scroll position for a thumb dragged from `start_pos` to `screen`.
int thumb_position(const Window& w, bool is_vertical, int start_pos, POINT screen)
{
    const ScrollBarState& s = is_vertical ? w.vscroll : w.hscroll;
    return scroll_bar_drag_position(scroll_bar_on_screen(w, is_vertical), is_vertical, s.min, s.max, start_pos, screen);
}

// Shows the dragged thumb at `pos`, or, with `is_dragged` false, at the
// bar's position again.
void show_dragged_thumb(Window& w, bool is_vertical, bool is_dragged, int pos)
{
    ScrollBarState& s = is_vertical ? w.vscroll : w.hscroll;
    if (s.is_thumb_dragged == is_dragged && s.track_pos == pos)
        return;
    s.is_thumb_dragged = is_dragged;
    s.track_pos = pos;
    if (is_shown(w))
        paint_nonclient_now(w);
}

} // namespace

bool track_box_click(Window& w, int hit)
{
    POINT up{};
    HWND hwnd = w.hwnd;
    if (!track_mouse(hwnd, [](POINT) {}, &up))
        return false;
    Window* still = window_of(hwnd);
    return still && nonclient_hit_test(*still, up) == hit;
}

void track_move_size(Window& w, WPARAM command, POINT start)
{
    HWND hwnd = w.hwnd;
    if (w.style & WS_MAXIMIZE)
        return;
    Rect original = w.rect;
    bool is_move = (command & 0xFFF0) == SC_MOVE;
    // A command without a hit-test code comes from the system menu.
    bool is_by_keyboard = (command & 0x000F) == 0;
    int side = is_by_keyboard ? 0 : static_cast<int>(command & 0x000F) + HTSIZEFIRST - 1; // SC_SIZE + 1 .. 8 = HTLEFT .. HTBOTTOMRIGHT
    auto on_move = [&](POINT at) {
        int dx = at.x - start.x, dy = at.y - start.y;
        Rect r = original;
        if (is_move) {
            r = original.offset(dx, dy);
        } else {
            bool moves_left = side == HTLEFT || side == HTTOPLEFT || side == HTBOTTOMLEFT;
            bool moves_right = side == HTRIGHT || side == HTTOPRIGHT || side == HTBOTTOMRIGHT;
            bool moves_top = side == HTTOP || side == HTTOPLEFT || side == HTTOPRIGHT;
            bool moves_bottom = side == HTBOTTOM || side == HTBOTTOMLEFT || side == HTBOTTOMRIGHT;
            r.left += moves_left ? dx : 0;
            r.right += moves_right ? dx : 0;
            r.top += moves_top ? dy : 0;
            r.bottom += moves_bottom ? dy : 0;
            Window* still = window_of(hwnd);
            if (!still)
                return;
            MINMAXINFO info = default_min_max_info(*still);
            send_to(*still, WM_GETMINMAXINFO, 0, pointer_to_lparam(&info));
            if (r.width() < info.ptMinTrackSize.x)
                (moves_left ? r.left : r.right) = moves_left ? r.right - info.ptMinTrackSize.x : r.left + info.ptMinTrackSize.x;
            if (r.height() < info.ptMinTrackSize.y)
                (moves_top ? r.top : r.bottom) = moves_top ? r.bottom - info.ptMinTrackSize.y : r.top + info.ptMinTrackSize.y;
        }
        if (IsWindow(hwnd))
            SetWindowPos(hwnd, 0, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    POINT up{};
    if (!is_by_keyboard) {
        if (!track_mouse(hwnd, on_move, &up) && IsWindow(hwnd))
            SetWindowPos(hwnd, 0, original.left, original.top, original.width(), original.height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    int middle_x = (original.left + original.right) / 2;
    start = is_move ? point_at(middle_x, original.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2)
                    : point_at(middle_x, (original.top + original.bottom) / 2);
    SetCursorPos(start.x, start.y);
    auto on_arrow = [&](WPARAM key) {
        POINT at{};
        GetCursorPos(&at);
        if (!is_move && side == 0) {
            // The first arrow of a size picks the side, and the pointer goes
            // to its middle.
            side = key == VK_LEFT ? HTLEFT : key == VK_RIGHT ? HTRIGHT : key == VK_UP ? HTTOP : HTBOTTOM;
            start = side == HTLEFT    ? point_at(original.left, start.y)
                    : side == HTRIGHT ? point_at(original.right - 1, start.y)
                    : side == HTTOP   ? point_at(start.x, original.top)
                                      : point_at(start.x, original.bottom - 1);
            SetCursorPos(start.x, start.y);
            return;
        }
        if (int corner = is_move ? 0 : corner_of(side, key)) {
            // The pointer goes to the corner along the side it held, which
            // keeps the place it was moved to.
            side = corner;
            if (key == VK_LEFT || key == VK_RIGHT)
                start.x = at.x = static_cast<int16_t>(key == VK_LEFT ? original.left : original.right - 1);
            else
                start.y = at.y = static_cast<int16_t>(key == VK_UP ? original.top : original.bottom - 1);
            SetCursorPos(at.x, at.y);
            return;
        }
        at = point_at(at.x + (key == VK_LEFT ? -keyboard_step : key == VK_RIGHT ? keyboard_step : 0),
                      at.y + (key == VK_UP ? -keyboard_step : key == VK_DOWN ? keyboard_step : 0));
        SetCursorPos(at.x, at.y);
        on_move(at);
    };
    bool is_done = track_mouse(hwnd, on_move, &up, on_arrow);
    if (IsWindow(hwnd) && (!is_done || (!is_move && side == 0)))
        SetWindowPos(hwnd, 0, original.left, original.top, original.width(), original.height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void track_window_scroll_bar(Window& w, WPARAM command, POINT start)
{
    HWND hwnd = w.hwnd;
    bool is_vertical = (command & 0xFFF0) == SC_VSCROLL;
    UINT message = is_vertical ? WM_VSCROLL : WM_HSCROLL;
    int code = scroll_code_at(w, is_vertical, start);
    if (code < 0)
        return;
    if (code != SB_THUMBTRACK)
        send_to(w, message, static_cast<WPARAM>(code), 0);
    int start_pos = is_vertical ? w.vscroll.pos : w.hscroll.pos;
    int last = start_pos;
    POINT pointer = start;
    auto on_move = [&](POINT at) {
        pointer = at;
        Window* still = window_of(hwnd);
        if (code != SB_THUMBTRACK || !still)
            return;
        last = thumb_position(*still, is_vertical, start_pos, at);
        show_dragged_thumb(*still, is_vertical, true, last);
        if ((still = window_of(hwnd)))
            send_to(*still, message, SB_THUMBTRACK, MAKELONG(static_cast<WORD>(last), 0));
    };
    // An arrow or the track held sends its code again while the pointer
    // stays on the part first pressed.
    auto on_repeat = [&] {
        Window* still = window_of(hwnd);
        if (still && scroll_bar_on_screen(*still, is_vertical).contains(pointer.x, pointer.y) &&
            scroll_code_at(*still, is_vertical, pointer) == code)
            send_to(*still, message, static_cast<WPARAM>(code), 0);
    };
    POINT up{};
    track_mouse(hwnd, on_move, &up, nullptr,
                code != SB_THUMBTRACK ? std::function<void()>(on_repeat) : std::function<void()>());
    Window* still = window_of(hwnd);
    if (!still)
        return;
    if (code == SB_THUMBTRACK) {
        send_to(*still, message, SB_THUMBPOSITION, MAKELONG(static_cast<WORD>(last), 0));
        // The thumb shows at the position again, where the window put it or not.
        if ((still = window_of(hwnd)))
            show_dragged_thumb(*still, is_vertical, false, 0);
    }
    if ((still = window_of(hwnd)))
        send_to(*still, message, SB_ENDSCROLL, 0);
}

} // namespace platform
