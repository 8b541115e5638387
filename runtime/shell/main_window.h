// The runtime's main window ("ZendrelRT"): the set-up that runs when it is
// created, its window procedure, and the release of shared resources after
// the message loop.
#pragma once

#include "win/types.h"

// Registers the main window's class: procedure MainWndProc, the icon and the
// menu named `resource_name`, arrow cursor, white background. 1 on success,
// 0 on failure.
int register_main_window_class(HINSTANCE instance, LPCSTR class_name, LPCSTR resource_name);

// The main window's procedure (the layer's type takes the name WNDPROC).
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// On WM_CREATE of the main window: the heaps, the screen's resolution, the
// [intl] separators, KCTL.DLL and, when it loaded, the control DLLs.
void init_runtime(HWND main);
// After the message loop: the font and brush cache, the spreadsheet
// library, the control DLLs, KCTL.DLL and the heaps, in that order.
void shutdown_runtime();

// A separator and the item `text` with the command id at the end of the
// window's system menu (system_menu.cpp).
void append_system_menu_item(HWND window, UINT id, LPCSTR text);
// The About box ("ABOUT"), run modally with the window as its owner; it
// closes on OK only. Returns 1 (about_box.cpp).
int show_about_box(HWND window);
