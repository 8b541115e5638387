// The registered window classes of this program.
#pragma once

#include "user/window.h"

namespace platform {

// The class a window of `instance` gets for class_name (a string or an atom
// from MAKEINTATOM): the instance's own class first, then a global one;
// nullptr when none is registered.
WindowClass* find_window_class(LPCSTR class_name, HINSTANCE instance);

} // namespace platform
