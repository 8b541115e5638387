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

} // namespace platform
