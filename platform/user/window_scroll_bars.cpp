// The scroll bars of windows with WS_VSCROLL and WS_HSCROLL: ranges,
// positions, showing and hiding. SB_CTL passes the call to a SCROLLBAR
// control through its SBM_ messages.
//
// A window's scroll bar starts with the range 0 to 100 and position 0. The
// position stays within the range; setting the range pulls it in. A range
// of min = max hides the bar, as on Windows 3.x.
#include <algorithm>

#include "user/def_window_proc.h"
#include "user/nonclient.h"
#include "user/window_layout.h"

namespace platform {
namespace {

ScrollBarState* bar_of(Window& w, int bar)
{
    if (bar == SB_VERT)
        return &w.vscroll;
    if (bar == SB_HORZ)
        return &w.hscroll;
    return nullptr;
}

// Shows or hides the scroll bars in the style, with the new frame.
void set_bar_style(Window& w, DWORD bits, bool show)
{
    DWORD style = show ? (w.style | bits) : (w.style & ~bits);
    if (style == w.style)
        return;
    w.style = style;
    SetWindowPos(w.hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// A control that follows its content with its scroll bars sets them at
// each change (an edit at each replacement of Change All): the frame is
// drawn at once, and reaches the screen once a frame.
void redraw_frame(Window& w)
{
    if (is_shown(w))
        paint_nonclient_presented_soon(w);
}

} // namespace

void init_window_scroll_bars(Window& w)
{
    w.vscroll = ScrollBarState{0, 100, 0, (w.style & WS_VSCROLL) != 0};
    w.hscroll = ScrollBarState{0, 100, 0, (w.style & WS_HSCROLL) != 0};
}

} // namespace platform

using namespace platform;

int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    Window* w = window_of(hwnd);
    ScrollBarState* s = w ? bar_of(*w, bar) : nullptr;
    if (!s)
        return 0;
    int old = s->pos;
    s->pos = std::clamp(pos, s->min, std::max(s->min, s->max));
    if (redraw)
        redraw_frame(*w);
    return old;
}

int WINAPI GetScrollPos(HWND hwnd, int bar)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
    Window* w = window_of(hwnd);
    ScrollBarState* s = w ? bar_of(*w, bar) : nullptr;
    return s ? s->pos : 0;
}

void WINAPI SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    if (bar == SB_CTL) {
        SendMessage(hwnd, SBM_SETRANGE, static_cast<WPARAM>(redraw), MAKELONG(static_cast<WORD>(min), static_cast<WORD>(max)));
        return;
    }
    Window* w = window_of(hwnd);
    ScrollBarState* s = w ? bar_of(*w, bar) : nullptr;
    if (!s || max - min > 0x7FFF)
        return;
    s->min = min;
    s->max = max;
    s->pos = std::clamp(s->pos, min, std::max(min, max));
    set_bar_style(*w, bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL, min != max);
    if (redraw && (w = window_of(hwnd)))
        redraw_frame(*w);
}

void WINAPI GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max)
{
    if (bar == SB_CTL) {
        DWORD range = static_cast<DWORD>(SendMessage(hwnd, SBM_GETRANGE, 0, 0));
        if (min) *min = static_cast<int16_t>(LOWORD(range));
        if (max) *max = static_cast<int16_t>(HIWORD(range));
        return;
    }
    Window* w = window_of(hwnd);
    ScrollBarState* s = w ? bar_of(*w, bar) : nullptr;
    if (min) *min = s ? s->min : 0;
    if (max) *max = s ? s->max : 0;
}

void WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return;
    }
    Window* w = window_of(hwnd);
    if (!w)
        return;
    DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : bar == SB_BOTH ? WS_VSCROLL | WS_HSCROLL : 0;
    set_bar_style(*w, bits, show != FALSE);
}
