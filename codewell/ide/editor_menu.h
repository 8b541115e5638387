// The frame's menu: which items are enabled when a popup drops down, and
// the commands whose work is not built yet.
#pragma once

#include "windows.h"

// WM_INITMENUPOPUP: enables and grays the items of the popup at `position`
// of the menu bar by the editor's state.
void enable_popup_items(HMENU popup, int position);
// True for a command that is not available yet: a message box says so under
// the compiler's caption, and nothing changes.
bool answer_unavailable_command(HWND frame, UINT id);
