// Paths of files that lie beside the program.
#pragma once

#include <cstddef>

#include "win/types.h"

// The directory of the program file of the window's instance (the path cut
// after its last '\') followed by file_name, cut to fit size bytes. When the
// instance has no file, the result is file_name alone.
void module_file_path(HWND window, LPCSTR file_name, LPSTR buffer, size_t size);
