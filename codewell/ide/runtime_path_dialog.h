// The dialog that asks for the runtime program's path.
#pragma once

#include "windows.h"

inline constexpr int runtime_path_bytes = 256;

// Shows the path (a buffer of runtime_path_bytes) and lets the user type a
// new one: 1 when confirmed (the path replaced), 0 when cancelled.
int ask_runtime_path(HWND owner, char* path);
BOOL CALLBACK ZENDRELPATHPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
