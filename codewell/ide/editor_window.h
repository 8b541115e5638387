// CODEWELL's frame: the window class "Codewell" and its window procedure,
// which owns the edited file, the compile commands and the settings, and
// hands every other command to the part that owns it.
#pragma once

#include "windows.h"

// Registers the class "Codewell" (the menu and the icon of that name); the
// class atom, 0 on failure.
ATOM register_main_class(HINSTANCE instance);

LRESULT CALLBACK CODEWELLWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

BOOL CALLBACK ABOUT(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
