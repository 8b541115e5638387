// Rectangles in int coordinates, and sets of them.
//
// The API's RECT has 16-bit fields; the window manager computes in int and
// narrows only when it fills a RECT for a caller. A Rect is half-open: it
// holds the points left <= x < right, top <= y < bottom; it is empty when
// either extent is not positive.
//
// RectSet invariant: its rectangles are non-empty and do not overlap, so the
// area of the set is the sum of theirs.
#pragma once

#include <vector>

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
    bool is_empty() const { return m_rects.empty(); }
    const std::vector<Rect>& rects() const { return m_rects; }
    // The smallest rectangle holding the set (empty for an empty set).
    Rect bounds() const;

    void clear() { m_rects.clear(); }
    void add(const Rect& r);
    void subtract(const Rect& r);
    void intersect(const Rect& r);
    void offset(int dx, int dy);

private:
    std::vector<Rect> m_rects;
};

// The parts of `from` that `hole` does not cover (at most four rectangles).
std::vector<Rect> rect_minus(const Rect& from, const Rect& hole);

} // namespace platform
