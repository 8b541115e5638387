// PACKSMITH's main window.
#pragma once

#include "win/user.h"

#include <string>

// The window, its class registered on first use; `command_line_name` is
// the list file that command 5 packs. 0 on failure.
HWND create_packer_window(HINSTANCE instance, const std::string& command_line_name);

LRESULT CALLBACK MERGEWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
