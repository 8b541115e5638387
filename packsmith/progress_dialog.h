// The progress window "AbortCompil" that packing shows: the name of the file
// being merged and a bar. Packing runs to its end without dispatching
// messages, so the window is drawn directly whenever it changes.
#pragma once

#include "win/types.h"

// The window the progress window belongs to, PACKSMITH's main window; 0
// leaves it without an owner.
void set_progress_owner(HWND owner);

// Creates the window with the caption; a failed creation leaves none, and
// the calls below then do nothing.
void open_progress_dialog(const char* caption);
// Shows the name and fills the bar from its left edge to index * 100 /
// count percent of its width; nothing without a window or with count 0.
void update_progress(int index, int count, const char* name);
void close_progress_dialog();
// The open progress window, 0 when there is none.
HWND progress_dialog();

BOOL CALLBACK ABORTCOMPILDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
