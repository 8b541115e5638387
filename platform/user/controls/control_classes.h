// The built-in control classes and their window procedures.
#pragma once

#include "windows.h"

namespace platform {

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// Registers the control classes as global classes of the system (instance
// 0) the first time it is called; later calls do nothing. The window
// manager calls it before it looks a class up, so every program finds them.
void register_control_classes();

} // namespace platform
