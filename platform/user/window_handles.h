// Window handles: the one place that numbers windows and finds them again.
#pragma once

#include <memory>

#include "user/window.h"

namespace platform {

// Takes ownership of w and gives it a handle (also stored in w->hwnd);
// 0 when no handle is left, and w is freed.
HWND register_window(std::unique_ptr<Window> w);

// Frees the window behind hwnd and gives its number back.
void free_window(HWND hwnd);

} // namespace platform
