// The pixels of shapes as spans, in surface coordinates. Boxes include their
// left and top edges and leave out the right and bottom ones; a pixel belongs
// to an ellipse or polygon when its centre lies inside it.
#pragma once

#include <climits>
#include <functional>
#include <vector>

#include "gdi/mapping.h"
#include "gdi/region.h"

namespace platform {

// The pixels of the ellipse inscribed in box; row y's pixels [x0, x1) when
// it has any.
bool ellipse_row(const IntRect& box, int y, int& x0, int& x1);
std::vector<Span> ellipse_spans(const IntRect& box);
// The rectangle with corners rounded by ellipses of the given size.
std::vector<Span> round_rect_spans(const IntRect& box, int ellipse_width, int ellipse_height);
// The polygon's spans on the rows [first_row, end_row) only: a caller that
// draws passes its surface's rows, so a polygon far taller than the surface
// costs what its visible rows cost.
std::vector<Span> polygon_spans(const std::vector<IntPoint>& vertices, bool winding, int first_row = INT_MIN,
                                int end_row = INT_MAX);

// Pixels of `region` with a 4-neighbour outside it: a one-pixel outline.
Region outline_of(const Region& region);

// The pixels of the one-pixel line from a to b, leaving out b (as LineTo
// draws it), in drawing order.
std::vector<IntPoint> line_pixels(IntPoint a, IntPoint b);
// A line `width` pixels wide from a to b, round at both ends, on the pixels
// inside `within` only: a caller that draws passes what it may draw on, so a
// line far longer or wider than that costs little more than its visible part.
std::vector<Span> wide_line_spans(IntPoint a, IntPoint b, int width, const IntRect& within);

// The part of the ellipse in box that runs counter-clockwise (as seen on the
// screen) from the radial through `start` to the radial through `end`; the
// whole ellipse when both radials are one.
struct Sector {
    double cx, cy;         // centre, surface coordinates
    double sx, sy, ex, ey; // start and end directions, y upwards
    bool is_full;
};
Sector sector_of(const IntRect& box, IntPoint start, IntPoint end);
bool in_sector(const Sector& sector, int x, int y);
// The points where the start and end radials leave the ellipse.
IntPoint sector_start_point(const IntRect& box, const Sector& sector);
IntPoint sector_end_point(const IntRect& box, const Sector& sector);

// The pixels of region for which keep(x, y) holds.
Region keep_pixels(const Region& region, const std::function<bool(int, int)>& keep);

} // namespace platform
