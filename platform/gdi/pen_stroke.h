// Stroking with the DC's pen: one-pixel lines (solid or styled, gaps filled
// with the background colour in OPAQUE mode) and wide lines with round ends.
// Wide strokes of a whole figure are gathered into one region first, so a
// pixel where segments meet is painted once, whatever the ROP2 mode.
#pragma once

#include <vector>

#include "gdi/raster.h"
#include "gdi/shape_spans.h"

namespace platform {

struct StrokePen {
    bool is_visible = false;
    bool is_inside_frame = false;
    int width = 1; // device pixels
    int style = PS_SOLID;
    Paint paint;
    Paint gap_paint;
    bool paints_gaps = false;
};

StrokePen stroke_pen(Dc& dc);

// Strokes the open (or closed) line through the surface points.
void stroke_polyline(Dc& dc, const StrokePen& pen, const std::vector<IntPoint>& points, bool closed);

// Paints a figure's outline band with the pen: solid pens paint it whole;
// a styled one-pixel pen walks the outline's pixels counter-clockwise by
// their angle around (cx, cy), starting at the right, and paints its dashes.
void stroke_outline(Dc& dc, const StrokePen& pen, const Region& outline, double cx, double cy);

} // namespace platform
