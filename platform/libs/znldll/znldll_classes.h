// The window classes of the library, registered by its init hook.
#pragma once

#include <windows.h>

namespace znldll {

// Each registers its class as a global class of the instance; FALSE when
// registering fails.
BOOL register_picture_edit_class(HINSTANCE instance);
BOOL register_option_list_class(HINSTANCE instance);

} // namespace znldll
