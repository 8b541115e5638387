// The menu bar as it is without a menu manager: windows have no menus.
#include "user/menu_bar.h"

namespace platform {

HMENU load_class_menu(HINSTANCE, const std::string&) { return 0; }

int menu_bar_height(HWND, HMENU, int) { return 0; }

void draw_menu_bar(HWND, HMENU, HDC, const Rect&) {}

void track_menu(HWND, WPARAM, LPARAM) {}

void destroy_window_menu(HMENU) {}

} // namespace platform
