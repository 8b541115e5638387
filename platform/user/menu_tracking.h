// Menu tracking: one menu (a window's bar, its system menu or a popup from
// TrackPopupMenu) at a time, run in a loop of its own until the user picks
// a command or cancels.
#pragma once

#include "win/menus.h"

namespace platform {

// The item of hwnd's menu bar that tracking has selected, or -1.
int tracked_bar_item(HWND hwnd);

// The system menu of hwnd, made at first use; 0 for an unknown window.
HMENU system_menu_of(HWND hwnd, bool revert);

} // namespace platform
