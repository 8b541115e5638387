// Places and sizes of windows.
#pragma once

#include "user/window.h"

namespace platform {

// Asks the window for its client rectangle (WM_NCCALCSIZE) and keeps it;
// false when the window destroyed itself meanwhile.
bool recalc_client(Window& w);

// The MINMAXINFO the window manager proposes before WM_GETMINMAXINFO.
MINMAXINFO default_min_max_info(const Window& w);

// Where w goes when maximized: the MINMAXINFO of WM_GETMINMAXINFO.
Rect maximized_rect(Window& w);

// Slot `index` of the icon rows along the bottom of the parent's client
// area (left to right, then rows upwards), in its client coordinates.
Rect icon_slot_rect(const Window* parent, int index);

// True when w and every ancestor have WS_VISIBLE.
bool is_shown(const Window& w);

} // namespace platform
