// The registered window classes of this program.
#pragma once

#include "user/window.h"

namespace platform {

struct LeavingLibrary;

// The class a window of `instance` gets for class_name (a string or an atom
// from MAKEINTATOM): the instance's own class first, then a global one;
// nullptr when none is registered.
WindowClass* find_window_class(LPCSTR class_name, HINSTANCE instance);

// Whether the class is the library's: registered with its instance, or
// with a window procedure in its code.
bool is_library_class(const WindowClass& window_class, const LeavingLibrary& library);

// Unregisters every class of the library, whatever windows are left. A
// class whose windows are still being destroyed can no longer be found,
// its procedure becomes DefWindowProc, and its place is reused only once
// they are gone.
void unregister_library_classes(const LeavingLibrary& library);

} // namespace platform
