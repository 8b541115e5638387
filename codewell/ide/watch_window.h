// The watch window: one line "text = value" for each watch of the current
// module, in a read-only edit control that fills the window. It exists at
// most once; the debugger refreshes it whenever the runtime enters a
// module, stops at a statement or ends a script.
#pragma once

#include "watch_lookup.h"

#include "windows.h"

inline constexpr UINT watch_refresh_message = WM_USER + 1;
inline constexpr char watch_window_class[] = "WatchVarWnd";

// The scope the watches read now: the current module's tables and what the
// debug state holds of the runtime.
WatchScope current_watch_scope();

// Creates the window (registering its class on first use) and shows it, or
// refreshes it when it exists. When the window's edit control cannot be
// made, the window goes again.
void open_watch_window();
// Sets the text of every watch and its value into the window; nothing
// when there is no window or no watch table.
void refresh_watch_window();
void destroy_watch_window();
HWND watch_window();
// Whether the user asked for the window with the Watch dialog's OK; the
// window's end forgets it.
bool is_watch_window_asked();
void set_watch_window_asked();

LRESULT CALLBACK WATCHWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
