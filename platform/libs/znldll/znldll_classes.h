// The window classes of the library, registered by its init hook.
#pragma once

#include <windows.h>

namespace znldll {

// Each registers its class as a global class of the instance; FALSE when
// registering fails.
BOOL register_picture_edit_class(HINSTANCE instance);
BOOL register_option_list_class(HINSTANCE instance);
BOOL register_grid_class(HINSTANCE instance);

// Registers `class_name` as a global class of the instance built on the
// layer's class `base_class`, with the window procedure `proc` and
// `extra_bytes` window bytes after the base class's own; *base receives the
// base class (its procedure, and its window bytes, where the new ones
// begin). FALSE when the base class is missing or registering fails.
BOOL register_superclass(HINSTANCE instance, LPCSTR base_class, LPCSTR class_name, WNDPROC proc, int extra_bytes,
                         WNDCLASS* base);

} // namespace znldll
