// The frame's menu: which items are enabled when a popup drops down.
#pragma once

#include "windows.h"

// WM_INITMENUPOPUP: enables and grays the items of the popup at `position`
// of the menu bar by the editor's state.
void enable_popup_items(HMENU popup, int position);
// Every popup of the menu bar enabled by the editor's state, before a key
// goes to the accelerators: they send only the commands of enabled items,
// and a popup's items are otherwise brought up to date only when it drops
// down (so F4 while debugging would open Replace over the read-only source).
void enable_menu_bar_items(HMENU menu_bar);
