// Menu tracking: one menu (a window's bar, its system menu or a popup from
// TrackPopupMenu) at a time, run in a loop of its own until the user picks
// a command or cancels.
#pragma once

#include "user/window.h"
#include "win/menus.h"

namespace platform {

// The item of hwnd's menu bar that tracking has selected, or -1.
int tracked_bar_item(HWND hwnd);

// The system menu of hwnd, made at first use; 0 for an unknown window.
HMENU system_menu_of(HWND hwnd, bool revert);
// Enables the items of w's system menu that its style and state allow
// (Restore for a minimized or maximized window, Size for a sizable one ...).
void update_system_menu_states(const Window& w, HMENU menu);

} // namespace platform
