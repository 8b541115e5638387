// The pieces of DefWindowProc that live beside what they serve.
#pragma once

#include "user/window.h"

namespace platform {

// WM_PAINT by default: validates the window, drawing what the class's
// background and the non-client area need.
void paint_default(Window& w);
// WM_SETREDRAW: while off, the window's changes are not drawn.
void set_redraw(Window& w, bool enabled);
// WM_NCCREATE: the window scroll bars of WS_VSCROLL and WS_HSCROLL start
// with the range 0 to 100.
void init_window_scroll_bars(Window& w);

// WM_ERASEBKGND by default: fills the client area with the class brush
// (a system colour index plus one stands for that colour); 0 without one.
LRESULT erase_background(Window& w, HDC hdc);
// WM_CTLCOLOR by default: window colours (scroll bars their own), and the
// brush to paint with.
LRESULT default_control_colors(HDC hdc, WORD type);
// The DCs of a window that is being destroyed.
void release_window_dcs(Window& w);

// Mouse tracking of the non-client area, each a loop until the button is
// released: a press on the minimize or maximize box (true when released on
// it), moving and sizing (SC_MOVE, SC_SIZE + the side), and the window's
// scroll bars (WM_VSCROLL/WM_HSCROLL with the SB_ codes, SB_ENDSCROLL last).
bool track_box_click(Window& w, int hit);
void track_move_size(Window& w, WPARAM command, POINT start);
void track_window_scroll_bar(Window& w, WPARAM command, POINT start);

} // namespace platform
