// Where menu items lie and how they are drawn, in the Windows 3.x look: the
// bar a row of texts on the menu colour (wrapping to more rows when the
// window is narrow; an MF_HELP item goes to the right end), popups a column
// with room for a check mark at the left, accelerator texts (after a tab)
// aligned right, and an arrow for popup items. The selected item shows in
// the highlight colours; inactive items in grey.
#pragma once

#include <vector>

#include "user/menu_objects.h"
#include "user/rect.h"

namespace platform {

// The items of a menu bar `width` pixels wide, from (0,0) at the bar's
// top-left; *height gets the bar's height without the line under it.
std::vector<Rect> bar_item_rects(const Menu& menu, int width, int* height);
// The items of a popup, from (0,0) at its client's top-left; *size gets the
// client size.
std::vector<Rect> popup_item_rects(const Menu& menu, int* width, int* height);

// Draws one item at r (DC coordinates). `tab_x` is where accelerator texts
// start, from r.left (popups only).
void draw_menu_item(HDC hdc, const MenuItem& item, const Rect& r, bool is_selected, bool is_bar, int tab_x);
// The tab column of a popup, from its items' left edge.
int popup_tab_x(const Menu& menu);

} // namespace platform
