// Surface: the 32-bit pixel buffer that the raster engine draws on, and the
// one seam between the window manager and GDI.
//
// The window manager owns one surface per top-level window (the display
// presents it) and hands GDI a device context onto a part of it for GetDC,
// GetWindowDC and BeginPaint. Memory DCs and bitmaps have surfaces of their own.
//
// Pixels are 0x00RRGGBB in host order (the layout cairo's RGB24 and SDL's
// XRGB8888 use); COLORREF values (0x00BBGGRR) are converted on the way in.
#pragma once

#include <cstdint>
#include <vector>

#include "win/types.h"

namespace platform {

struct Surface {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0; // pixels from one row to the next

    uint32_t* row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
};

// A device context drawing on `surface`. Logical (0,0) in MM_TEXT is the
// surface point `origin`; nothing is drawn outside `visible`, a set of
// rectangles in surface coordinates (the part of the window that shows).
// `hwnd` is the window the DC belongs to (0 for none); WindowFromDC returns it.
// Returns 0 when no DC can be had.
HDC create_surface_dc(Surface* surface, POINT origin, const std::vector<RECT>& visible, HWND hwnd);

// Frees a DC from create_surface_dc; the surface stays.
void destroy_surface_dc(HDC hdc);

// Moves a DC from create_surface_dc to a new origin and visible set (after
// its window moved, or was covered or uncovered); its attributes stay.
void set_surface_dc_visible(HDC hdc, POINT origin, const std::vector<RECT>& visible);

// The window given to create_surface_dc, 0 for any other DC.
HWND surface_dc_window(HDC hdc);

} // namespace platform
