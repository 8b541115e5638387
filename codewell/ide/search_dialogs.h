// The modeless Find and Replace boxes: at most one of them is open, its
// handle in the editor's state, and the main loop hands it its messages.
#pragma once

#include "windows.h"

// Nothing when a Find or Replace box is open already.
void open_find_dialog();
void open_replace_dialog();

BOOL CALLBACK FINDDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK REPLACEDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
