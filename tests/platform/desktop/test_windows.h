// A stand-in window manager for the desktop tests: windows are handlers
// behind desktop window handles, posted messages wait in one queue, and a
// loop dispatches them while it waits for traffic of other programs.
#pragma once

#include <functional>

#include "win/types.h"

namespace test_windows {

using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// A top-level window registered on the desktop; 0 on failure.
HWND create(const char* class_name, const char* title, Handler handler);
void destroy(HWND hwnd);

// Dispatches posted messages and other programs' traffic until done()
// holds or timeout_ms passes; returns done().
bool run_until(const std::function<bool()>& done, int timeout_ms);

} // namespace test_windows
