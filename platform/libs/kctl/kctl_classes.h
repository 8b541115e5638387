// The classes of KCTL.DLL, registered by its init hook.
#pragma once

#include <windows.h>

LRESULT CALLBACK PanelWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
LRESULT CALLBACK SliderWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
