// The progress bar of the editor's compile dialog: while the dialog exists
// the reader reports the share of the current file read so far, drawn as a
// red bar from the left edge of the bar window.
#pragma once

#include "win/types.h"

// The editor names its dialog and bar window while the compile dialog is
// shown, and 0, 0 when it goes.
void set_compile_progress_windows(HWND dialog, HWND bar);
// Repaints the bar window and draws the bar up to the percentage.
void refresh_compile_progress(int percent);
// The reader's report at each new line and at the end of a file.
void update_compile_progress();
