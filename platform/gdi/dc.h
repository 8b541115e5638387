// Device contexts: the table of DCs, their attributes and their clipping.
//
// A DC draws on a Surface. Surface coordinates = device coordinates + origin:
// device coordinates are what the API calls "device units" (0,0 is the
// window's client corner for a window DC, the bitmap's corner for a memory
// DC). Logical coordinates map to device ones through the mapping mode.
//
// Invariants: every object handle in `attributes` and in each saved state is
// counted in that object's `selected`; clip_cache is the visible set of the
// DC (surface coordinates) cut by its clipping region, valid while
// clip_dirty is false.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gdi/device.h"
#include "gdi/device_caps.h"
#include "gdi/region.h"
#include "gdi/surface.h"
#include "win/gdi.h"

namespace platform {

enum class DcKind { Display, Memory, Information, Printer };

struct DcAttributes {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0; // memory DCs
    HPALETTE palette = 0;
    COLORREF bk_color = RGB(255, 255, 255);
    COLORREF text_color = RGB(0, 0, 0);
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int poly_fill_mode = ALTERNATE;
    int stretch_mode = BLACKONWHITE;
    UINT text_align = TA_LEFT | TA_TOP;
    int char_extra = 0;
    int map_mode = MM_TEXT;
    int window_org_x = 0, window_org_y = 0;
    int window_ext_x = 1, window_ext_y = 1;
    int viewport_org_x = 0, viewport_org_y = 0;
    int viewport_ext_x = 1, viewport_ext_y = 1;
    int brush_org_x = 0, brush_org_y = 0;
    int current_x = 0, current_y = 0; // logical
    std::optional<Region> clip;        // device coordinates
};

// The device's size and resolution: what GetDeviceCaps reports and what the
// fixed mapping modes scale by. Display, memory and information DCs have the
// screen's; a printer DC sets its page's.
struct DeviceMetrics {
    int technology = DT_RASDISPLAY;
    int width = SCREEN_WIDTH;
    int height = SCREEN_HEIGHT;
    int dpi_x = SCREEN_DPI;
    int dpi_y = SCREEN_DPI;
    int bits_pixel = SCREEN_BITS_PIXEL;
};

struct Dc {
    DcKind kind = DcKind::Display;
    Surface* surface = nullptr; // display DCs: the window manager's surface
    Surface bitmap_surface;     // memory DCs: the selected bitmap's pixels
    int origin_x = 0;
    int origin_y = 0;
    std::vector<IntRect> visible; // surface coordinates
    HWND hwnd = 0;
    bool is_screen = false; // create_screen_dc: surface is the screen's staging surface
    DeviceMetrics metrics;
    DcAttributes attributes;
    std::vector<DcAttributes> saved;
    std::vector<IntRect> clip_cache;
    bool clip_dirty = true;
    std::unique_ptr<DcDevice> device;
    bool palette_in_background = false; // SelectPalette's force_background
};

// The DC behind hdc, or nullptr.
Dc* dc_from_handle(HDC hdc);
// A new DC of the kind with the default attributes and stock objects selected
// (0 when the table is full).
HDC add_dc(DcKind kind);

// The surface the DC draws on (nullptr for information DCs).
Surface* target_surface(Dc& dc);
// The rectangles, in surface coordinates, that drawing may touch.
const std::vector<IntRect>& clip_rects(Dc& dc);
void invalidate_clip(Dc& dc);

// For a screen DC, composes `area` (surface coordinates) of the staging
// surface before a drawing step reads or writes it; nothing for other DCs.
void compose_for_drawing(const Dc& dc, const IntRect& area);
// For a screen DC, hands the drawn `area` back to the windows under it.
void scatter_after_drawing(const Dc& dc, const IntRect& area);

// True when the DC has the memory DC's initial monochrome bitmap or any
// other monochrome bitmap selected.
bool draws_monochrome(Dc& dc);

// Hands a call to the DC's device when it has one that takes it: true with
// the call's result.
bool to_device(Dc& dc, const DeviceCallArgs& args, LONG& result);
// Whether the DC's device takes the call, so that it draws nothing itself.
bool device_takes(const Dc& dc, DeviceCall call);

} // namespace platform
