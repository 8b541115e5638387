// Bitmap objects: a pixel buffer that memory DCs draw on.
//
// Every bitmap keeps 32-bit pixels whatever its format; a monochrome bitmap
// (1 plane, 1 bit) holds only black and white, and whatever is drawn on it is
// turned into one of the two (see mono_pixel).
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/surface.h"
#include "win/gdi_bitmaps.h"

namespace platform {

inline constexpr uint32_t PIXEL_WHITE = 0x00FFFFFFu;

struct Bitmap {
    int width = 0;
    int height = 0;
    int planes = 1;
    int bits_pixel = 1;
    std::vector<uint32_t> pixels;
    int dimension_x = 0; // SetBitmapDimension, 0.1 mm
    int dimension_y = 0;

    bool is_monochrome() const { return planes == 1 && bits_pixel == 1; }
    Surface surface() { return Surface{pixels.data(), width, height, width}; }
};

// A bitmap of the size and format, cleared to black; 0 when too large or
// the handle table is full.
HBITMAP create_bitmap_object(int width, int height, int planes, int bits_pixel);

// The description GetObject gives.
BITMAP bitmap_description(const Bitmap& bitmap);

// The 1x1 monochrome bitmap every memory DC starts with (a stock object).
HBITMAP default_memory_bitmap();

// The pixel a monochrome bitmap stores for a colour: white for colours whose
// intensity is at least half, else black.
uint32_t mono_pixel(uint32_t pixel);

} // namespace platform
