// Rectangle arithmetic for the window manager (see rect.h).
#include "user/rect.h"

#include <algorithm>

namespace platform {

// Does rectangle arithmetic in int and hands set operations to the region code, one rectangle at a
// time through combine_with. Intersections that come out empty are normalised to all zeros, so
// {0,0,10,10} and {20,0,30,10} give {0,0,0,0}.
Rect Rect::intersect(const Rect& o) const
{
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.is_empty() ? Rect{} : r;
}

Rect rect_from(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Each edge keeps its low 16 bits, so values must lie within -32768 to 32767; 40000 would become
// -25536.
RECT to_RECT(const Rect& r)
{
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
                static_cast<int16_t>(r.bottom)};
}

std::vector<Rect> RectSet::rects() const
{
    std::vector<Rect> out;
    out.reserve(m_region.rects.size());
    for (const IntRect& r : m_region.rects)
        out.push_back({r.left, r.top, r.right, r.bottom});
    return out;
}

Rect RectSet::bounds() const
{
    IntRect b = m_region.bounds();
    return b.is_empty() ? Rect{} : Rect{b.left, b.top, b.right, b.bottom};
}

// An empty r counts as the empty region: add and subtract then change nothing, while intersect
// clears the set.
void RectSet::combine_with(const Rect& r, RegionOp op)
{
    Region other = r.is_empty() ? Region{} : Region::from_rect(IntRect{r.left, r.top, r.right, r.bottom});
    m_region = combine(m_region, other, op);
}

void RectSet::add(const Rect& r) { combine_with(r, RegionOp::Or); }

void RectSet::subtract(const Rect& r) { combine_with(r, RegionOp::Diff); }

void RectSet::intersect(const Rect& r) { combine_with(r, RegionOp::And); }

} // namespace platform
