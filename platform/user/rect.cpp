// Rectangle arithmetic for the window manager (see rect.h).
#include "user/rect.h"

#include <algorithm>

namespace platform {

Rect Rect::intersect(const Rect& o) const
{
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.is_empty() ? Rect{} : r;
}

Rect rect_from(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

RECT to_RECT(const Rect& r)
{
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
                static_cast<int16_t>(r.bottom)};
}

std::vector<Rect> rect_minus(const Rect& from, const Rect& hole)
{
    Rect cut = from.intersect(hole);
    if (cut.is_empty())
        return {from};
    std::vector<Rect> parts;
    auto keep = [&](Rect r) {
        if (!r.is_empty())
            parts.push_back(r);
    };
    keep({from.left, from.top, from.right, cut.top});
    keep({from.left, cut.bottom, from.right, from.bottom});
    keep({from.left, cut.top, cut.left, cut.bottom});
    keep({cut.right, cut.top, from.right, cut.bottom});
    return parts;
}

Rect RectSet::bounds() const
{
    if (m_rects.empty())
        return {};
    Rect b = m_rects.front();
    for (const Rect& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

void RectSet::add(const Rect& r)
{
    if (r.is_empty())
        return;
    // Keep only the parts of r that no member covers yet.
    std::vector<Rect> pieces{r};
    for (const Rect& have : m_rects) {
        std::vector<Rect> next;
        for (const Rect& p : pieces)
            for (const Rect& rest : rect_minus(p, have))
                next.push_back(rest);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void RectSet::subtract(const Rect& r)
{
    if (r.is_empty())
        return;
    std::vector<Rect> next;
    for (const Rect& have : m_rects)
        for (const Rect& rest : rect_minus(have, r))
            next.push_back(rest);
    m_rects.swap(next);
}

void RectSet::intersect(const Rect& r)
{
    std::vector<Rect> next;
    for (const Rect& have : m_rects) {
        Rect cut = have.intersect(r);
        if (!cut.is_empty())
            next.push_back(cut);
    }
    m_rects.swap(next);
}

void RectSet::offset(int dx, int dy)
{
    for (Rect& r : m_rects)
        r = r.offset(dx, dy);
}

} // namespace platform
