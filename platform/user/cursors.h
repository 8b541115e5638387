// Cursors and icons: images behind HCURSOR and HICON.
#pragma once

#include "user/window.h"

namespace platform {

// WM_SETCURSOR by default for a window's own hit code: the class cursor in
// the client area, sizing arrows on a sizing frame, the arrow elsewhere.
// True when a cursor was set.
bool set_cursor_for_hit(Window& w, int hit);

// A minimized window draws its class icon (or nothing without one).
void draw_window_icon(Window& w, HDC hdc);

} // namespace platform
