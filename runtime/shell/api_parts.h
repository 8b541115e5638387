// What the files of the native handlers' C API share.
#pragma once

#include "win/types.h"

#include <cstdint>

// Reports that the C API function's operation is not available in this
// build ("The function <name> is not available.") and answers 0.
int32_t api_not_available(HWND form, const char* function);
