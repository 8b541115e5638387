// Writes 0x00RRGGBB pixels as an 8-bit RGB PNG file.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// False when the file cannot be written (nothing is left behind).
bool write_png(const char* path, const std::vector<uint32_t>& pixels, int width, int height);

} // namespace platform
