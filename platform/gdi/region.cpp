// Region arithmetic: every operation cuts both operands into the bands
// between their rectangles' top and bottom edges and combines the x intervals
// of each band, then merges equal touching bands.
#include "gdi/region.h"

#include <algorithm>
#include <climits>

#include "win/gdi.h"

namespace platform {
namespace {

struct Interval {
    int x0;
    int x1;
    bool operator==(const Interval&) const = default;
};

bool op_holds(RegionOp op, bool in_a, bool in_b)
{
    switch (op) {
    case RegionOp::And: return in_a && in_b;
    case RegionOp::Or: return in_a || in_b;
    case RegionOp::Xor: return in_a != in_b;
    case RegionOp::Diff: return in_a && !in_b;
    }
    return false;
}

// The x intervals of `region` on the band starting at y (sorted, disjoint).
std::vector<Interval> intervals_at(const Region& region, int y)
{
    std::vector<Interval> out;
    for (const IntRect& r : region.rects) {
        if (r.top > y)
            break;
        if (y < r.bottom)
            out.push_back({r.left, r.right});
    }
    return out;
}

std::vector<Interval> combine_intervals(const std::vector<Interval>& a, const std::vector<Interval>& b,
                                        RegionOp op)
{
    std::vector<int> edges;
    for (const Interval& i : a) {
        edges.push_back(i.x0);
        edges.push_back(i.x1);
    }
    for (const Interval& i : b) {
        edges.push_back(i.x0);
        edges.push_back(i.x1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    auto inside = [](const std::vector<Interval>& list, int x) {
        for (const Interval& i : list)
            if (x >= i.x0 && x < i.x1)
                return true;
        return false;
    };
    std::vector<Interval> out;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        int x = edges[k];
        if (!op_holds(op, inside(a, x), inside(b, x)))
            continue;
        if (!out.empty() && out.back().x1 == x)
            out.back().x1 = edges[k + 1];
        else
            out.push_back({x, edges[k + 1]});
    }
    return out;
}

// Appends the band [y0, y1) with `intervals`, merging it into the previous
// band when that one touches it and has the same intervals.
void append_band(std::vector<IntRect>& rects, int y0, int y1, const std::vector<Interval>& intervals)
{
    if (intervals.empty() || y0 >= y1)
        return;
    if (!rects.empty() && rects.back().bottom == y0) {
        int band_top = rects.back().top;
        size_t first = rects.size();
        while (first > 0 && rects[first - 1].top == band_top)
            --first;
        bool same = rects.size() - first == intervals.size();
        for (size_t k = 0; same && k < intervals.size(); ++k)
            same = rects[first + k].left == intervals[k].x0 && rects[first + k].right == intervals[k].x1;
        if (same) {
            for (size_t k = first; k < rects.size(); ++k)
                rects[k].bottom = y1;
            return;
        }
    }
    for (const Interval& i : intervals)
        rects.push_back({i.x0, y0, i.x1, y1});
}

void add_edges(std::vector<int>& edges, const Region& region)
{
    for (const IntRect& r : region.rects) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
}

} // namespace

IntRect int_rect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

RECT to_rect(const IntRect& r)
{
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
                static_cast<int16_t>(r.bottom)};
}

IntRect intersect(const IntRect& a, const IntRect& b)
{
    IntRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    if (r.is_empty())
        return {};
    return r;
}

Region Region::from_rect(const IntRect& r)
{
    Region region;
    if (!r.is_empty())
        region.rects.push_back(r);
    return region;
}

Region Region::from_spans(std::vector<Span> spans)
{
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    Region region;
    size_t k = 0;
    while (k < spans.size()) {
        int y = spans[k].y;
        std::vector<Interval> row;
        for (; k < spans.size() && spans[k].y == y; ++k) {
            if (spans[k].x0 >= spans[k].x1)
                continue;
            if (!row.empty() && spans[k].x0 <= row.back().x1)
                row.back().x1 = std::max(row.back().x1, spans[k].x1);
            else
                row.push_back({spans[k].x0, spans[k].x1});
        }
        append_band(region.rects, y, y + 1, row);
    }
    return region;
}

IntRect Region::bounds() const
{
    if (rects.empty())
        return {};
    IntRect b{INT_MAX, rects.front().top, INT_MIN, rects.back().bottom};
    for (const IntRect& r : rects) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
    }
    return b;
}

bool Region::contains(int x, int y) const
{
    for (const IntRect& r : rects) {
        if (r.top > y)
            return false;
        if (r.contains(x, y))
            return true;
    }
    return false;
}

bool Region::intersects(const IntRect& box) const
{
    for (const IntRect& r : rects)
        if (!intersect(r, box).is_empty())
            return true;
    return false;
}

void Region::offset(int dx, int dy)
{
    for (IntRect& r : rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

int Region::complexity() const
{
    if (rects.empty())
        return NULLREGION;
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Region combine(const Region& a, const Region& b, RegionOp op)
{
    std::vector<int> edges;
    add_edges(edges, a);
    add_edges(edges, b);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Region out;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        int y = edges[k];
        append_band(out.rects, y, edges[k + 1], combine_intervals(intervals_at(a, y), intervals_at(b, y), op));
    }
    return out;
}

} // namespace platform
