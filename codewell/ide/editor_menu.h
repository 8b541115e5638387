// The frame's menu: which items are enabled when a popup drops down.
#pragma once

#include "windows.h"

// WM_INITMENUPOPUP: enables and grays the items of the popup at `position`
// of the menu bar by the editor's state.
void enable_popup_items(HMENU popup, int position);
