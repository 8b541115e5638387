// Region: a set of pixels as y-x banded rectangles, in device coordinates.
//
// Invariants: rectangles are non-empty and do not overlap; they are sorted by
// top, then left; rectangles of one band share top and bottom, and bands do
// not overlap; two touching bands with equal x intervals are merged, so equal
// sets of pixels have equal rectangle lists (EqualRgn compares the lists).
#pragma once

#include <cstdint>
#include <vector>

#include "win/types.h"

namespace platform {

struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool is_empty() const { return left >= right || top >= bottom; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    void offset_by(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    bool operator==(const IntRect&) const = default;
};

IntRect int_rect(const RECT& r);
RECT to_rect(const IntRect& r);
IntRect intersect(const IntRect& a, const IntRect& b);
// The smallest rectangle that holds both; an empty one adds nothing.
IntRect bounding_box(const IntRect& a, const IntRect& b);

// One row's covered pixels [x0, x1) on row y; shape fills produce these.
struct Span {
    int y;
    int x0;
    int x1;
};

enum class RegionOp { And, Or, Xor, Diff };

struct Region {
    std::vector<IntRect> rects;

    static Region from_rect(const IntRect& r);
    // Rectangles in any order, overlaps allowed.
    static Region from_rects(std::vector<IntRect> rects);
    // Spans in any order, overlaps allowed.
    static Region from_spans(std::vector<Span> spans);

    bool is_empty() const { return rects.empty(); }
    IntRect bounds() const;
    bool contains(int x, int y) const;
    bool intersects(const IntRect& r) const;
    void offset(int dx, int dy);
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const;
    bool operator==(const Region&) const = default;
};

Region combine(const Region& a, const Region& b, RegionOp op);

} // namespace platform
