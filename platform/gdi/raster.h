// The raster engine's painting of pixels: a paint (solid colour or 8x8
// pattern through a ROP2 mode) applied to rectangles, spans and pixels in
// surface coordinates, always cut to the DC's clipping rectangles first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "gdi/dc.h"
#include "gdi/region.h"

namespace platform {

struct Paint {
    int rop2 = R2_COPYPEN;
    bool is_pattern = false;
    uint32_t color = 0;
    // Pattern pixel for surface point (x, y): index ((y - org_y) & 7) * 8 + ((x - org_x) & 7).
    std::array<uint32_t, 64> pattern{};
    uint64_t mask = ~uint64_t{0}; // pattern pixels that are drawn at all
    int org_x = 0;
    int org_y = 0;
};

// The colour as the DC's surface stores it (black or white on a monochrome bitmap).
uint32_t device_pixel(Dc& dc, COLORREF color);
Paint solid_paint(Dc& dc, COLORREF color, int rop2);
// The paint of a brush in the DC (its colours, background mode, brush origin);
// nothing for a null brush or an unknown handle.
std::optional<Paint> brush_paint(Dc& dc, HBRUSH brush, int rop2);

void paint_rect(Dc& dc, const IntRect& rect, const Paint& paint);
// paint_rect without staging a screen DC's area: the caller composed an area
// that holds the rectangle before and scatters it after, so that many small
// rectangles (the pixels of a line) cost one staging.
void paint_rect_in_staged_area(Dc& dc, const IntRect& rect, const Paint& paint);
void paint_span(Dc& dc, const Span& span, const Paint& paint);
void paint_spans(Dc& dc, const std::vector<Span>& spans, const Paint& paint);
void paint_region(Dc& dc, const Region& region, const Paint& paint);

} // namespace platform
