// The debugger's watch commands: the "Watch Variables" dialog that edits
// the current module's watches and opens the watch window, "Quick Watch
// Variables" that shows one value at once, and "Modify Variable" that
// writes a new value into the runtime's variables block.
#pragma once

#include "windows.h"

// Watch Variable (while debugging), Quick Watch and Modify Variable (while
// the runtime is in a script); the commands do nothing at other times.
void run_watch_dialog(HWND frame);
void run_quick_watch(HWND frame);
void run_modify_variable(HWND frame);

// The watch texts of the current module into the dialog's watch list, and
// the watch table rebuilt from that list: up to 64 entries, a text that is
// no variable told to the user and dropped, a full memory ending it.
void list_watches(HWND dialog);
void read_watch_list(HWND dialog);

BOOL CALLBACK SETWATCHEXPR(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK QUICKWATCHPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK MODIFYVAR(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
