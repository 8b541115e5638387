// Writing a surface as a PNG image (screenshots, test failure dumps).
#pragma once

#include "gdi/surface.h"

namespace platform {

// Writes the surface as an 8-bit RGB PNG; false when the file cannot be
// written.
bool write_surface_png(const Surface& surface, const char* path);

} // namespace platform
