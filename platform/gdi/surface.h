// Surface: the 32-bit pixel buffer that the raster engine draws on, and the
// one seam between the window manager and GDI.
//
// The window manager owns one surface per top-level window (the display
// presents it) and hands GDI a device context onto a part of it for GetDC,
// GetWindowDC and BeginPaint. Memory DCs and bitmaps have surfaces of their own.
// DCs of the whole screen draw over all of these (create_screen_dc below).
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

// A DC of the whole screen (GetDC(0), GetWindowDC(0), CreateDC("DISPLAY")):
// device coordinates are screen coordinates, and it draws over whatever the
// screen shows, the visible top-level windows and the desktop between them,
// as a frame buffer would. It draws on the screen's staging surface: before
// each drawing step the area it touches is composed there from the surfaces
// that show in it, and afterwards handed back to those surfaces, which are
// presented. What it draws stays until the windows under it repaint, and
// drawing twice with an inverting raster operation erases it.
// `hwnd` is what WindowFromDC answers. Returns 0 when no DC can be had.
HDC create_screen_dc(HWND hwnd);

// The window manager's side of screen DCs: the staging surface (the
// screen's size), composing an area of it (screen coordinates) from the
// desktop and the visible top-level windows in z-order, and handing an
// area back to the surfaces that show there.
Surface* screen_staging_surface();
void compose_screen_area(const RECT& area);
void scatter_screen_area(const RECT& area);
// Presents what was handed back and not yet presented (presents come at
// most once a frame); called when a screen DC goes.
void flush_screen_presents();

} // namespace platform
