// Rectangles in int coordinates, and sets of them.
//
// The API's RECT has 16-bit fields; the window manager computes in int and
// narrows only when it fills a RECT for a caller. A Rect is half-open: it
// holds the points left <= x < right, top <= y < bottom; it is empty when
// either extent is not positive.
//
// A RectSet is a set of pixels kept as a GDI region, so that update regions
// and clipping share one implementation of the set arithmetic.
#pragma once

#include <vector>

#include "gdi/region.h"
#include "win/types.h"

namespace platform {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool is_empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect intersect(const Rect& o) const;
    Rect inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

Rect rect_from(const RECT& r);
RECT to_RECT(const Rect& r);

class RectSet {
public:
    bool is_empty() const { return m_region.is_empty(); }
    // The set as non-overlapping rectangles.
    std::vector<Rect> rects() const;
    // The smallest rectangle holding the set (empty for an empty set).
    Rect bounds() const;

    void clear() { m_region = Region{}; }
    void add(const Rect& r);
    void subtract(const Rect& r);
    void intersect(const Rect& r);
    void offset(int dx, int dy) { m_region.offset(dx, dy); }

private:
    void combine_with(const Rect& r, RegionOp op);

    Region m_region;
};

} // namespace platform
