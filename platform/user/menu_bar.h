// What the window manager asks of the menu manager: the menu bar in the
// non-client area of top-level windows, and menu tracking for WM_SYSCOMMAND.
//
// The menu manager defines them: menu_template.cpp, menu_bar.cpp and
// menu_tracking.cpp.
#pragma once

#include <string>

#include "user/rect.h"
#include "win/user.h"

namespace platform {

// The menu a new top-level window gets from its class's menu name ("#n" for
// a numbered resource); 0 for none.
HMENU load_class_menu(HINSTANCE instance, const std::string& menu_name);
// Height of the menu bar of `menu` laid out `width` pixels wide, the line
// under it included; 0 when there is no menu bar.
int menu_bar_height(HWND hwnd, HMENU menu, int width);
// Draws the menu bar into `bar` (window coordinates of hdc).
void draw_menu_bar(HWND hwnd, HMENU menu, HDC hdc, const Rect& bar);
// WM_SYSCOMMAND SC_MOUSEMENU or SC_KEYMENU: runs the menu bar or the system
// menu until the user picks an item or cancels.
void track_menu(HWND hwnd, WPARAM command, LPARAM lparam);
// The window that owned `menu` is gone.
void destroy_window_menu(HMENU menu);

} // namespace platform
