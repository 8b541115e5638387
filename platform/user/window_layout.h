// Places and sizes of windows.
#pragma once

#include "user/window.h"

namespace platform {

// Asks the window for its client rectangle (WM_NCCALCSIZE) and keeps it;
// false when the window destroyed itself meanwhile.
bool recalc_client(Window& w);

// The MINMAXINFO the window manager proposes before WM_GETMINMAXINFO.
MINMAXINFO default_min_max_info(const Window& w);

// True when w and every ancestor have WS_VISIBLE.
bool is_shown(const Window& w);

} // namespace platform
