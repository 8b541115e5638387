// The one blit loop behind BitBlt, StretchBlt and the DIB calls that draw
// through a bitmap.
#pragma once

#include "win/gdi_bitmaps.h"

namespace platform {

// A rectangle of a blit in its DC's logical units; a negative size mirrors.
struct BlitArea {
    int x;
    int y;
    int width;
    int height;
};

// Stretches the source area onto the destination area through the ternary
// raster operation `rop`, with the destination's stretch mode. FALSE for a
// bad DC, or a DC without pixels when the operation needs a source.
BOOL stretch_blit(HDC dest, const BlitArea& to_area, HDC source, const BlitArea& from_area, DWORD rop);

} // namespace platform
