// Region arithmetic. Every operation sweeps the bands of both operands at
// once, top to bottom: between two successive band edges each operand has
// one sorted list of x intervals (perhaps empty), the two lists are merged
// by the operation, and equal touching bands are merged. Each rectangle is
// visited a bounded number of times, so an operation costs time linear in
// the rectangles of its operands.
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

// Walks the bands of a region downwards. Invariant: `first` is the first
// rectangle of the lowest band that ends below the last row asked for.
struct BandWalk {
    const std::vector<IntRect>& rects;
    size_t first = 0;

    // The x intervals of the band covering row y (rows asked in increasing
    // order); empty where no band covers it.
    std::vector<Interval> intervals_at(int y)
    {
        while (first < rects.size() && rects[first].bottom <= y)
            ++first;
        std::vector<Interval> out;
        if (first == rects.size() || rects[first].top > y)
            return out;
        for (size_t k = first; k < rects.size() && rects[k].top == rects[first].top; ++k)
            out.push_back({rects[k].left, rects[k].right});
        return out;
    }
};

// Merges two sorted lists of disjoint intervals by the operation.
std::vector<Interval> combine_intervals(const std::vector<Interval>& a, const std::vector<Interval>& b,
                                        RegionOp op)
{
    std::vector<int> edges;
    edges.reserve(2 * (a.size() + b.size()));
    size_t i = 0, j = 0;
    auto push = [&](int x) {
        if (edges.empty() || edges.back() != x)
            edges.push_back(x);
    };
    // Both lists' edges in increasing order (each list's edges already are).
    auto edge_of = [](const std::vector<Interval>& list, size_t k) { return k % 2 ? list[k / 2].x1 : list[k / 2].x0; };
    while (i < 2 * a.size() || j < 2 * b.size()) {
        if (j == 2 * b.size() || (i < 2 * a.size() && edge_of(a, i) <= edge_of(b, j)))
            push(edge_of(a, i++));
        else
            push(edge_of(b, j++));
    }
    std::vector<Interval> out;
    size_t in_a = 0, in_b = 0;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        int x = edges[k];
        while (in_a < a.size() && a[in_a].x1 <= x)
            ++in_a;
        while (in_b < b.size() && b[in_b].x1 <= x)
            ++in_b;
        bool inside_a = in_a < a.size() && a[in_a].x0 <= x;
        bool inside_b = in_b < b.size() && b[in_b].x0 <= x;
        if (!op_holds(op, inside_a, inside_b))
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

// The band edges of both regions, in increasing order without repeats.
std::vector<int> band_edges(const Region& a, const Region& b)
{
    std::vector<int> edges;
    edges.reserve(2 * (a.rects.size() + b.rects.size()));
    for (const Region* region : {&a, &b})
        for (const IntRect& r : region->rects) {
            edges.push_back(r.top);
            edges.push_back(r.bottom);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// Sorts intervals by their left edge and joins those that overlap or touch.
std::vector<Interval> joined(std::vector<Interval> intervals)
{
    std::sort(intervals.begin(), intervals.end(), [](const Interval& p, const Interval& q) { return p.x0 < q.x0; });
    std::vector<Interval> out;
    for (const Interval& i : intervals) {
        if (i.x0 >= i.x1)
            continue;
        if (!out.empty() && i.x0 <= out.back().x1)
            out.back().x1 = std::max(out.back().x1, i.x1);
        else
            out.push_back(i);
    }
    return out;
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

Region Region::from_rects(std::vector<IntRect> rects)
{
    std::erase_if(rects, [](const IntRect& r) { return r.is_empty(); });
    std::sort(rects.begin(), rects.end(), [](const IntRect& p, const IntRect& q) { return p.top < q.top; });
    Region none;
    std::vector<int> edges = band_edges(Region{rects}, none);
    Region region;
    std::vector<const IntRect*> active;
    size_t next = 0;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        int y = edges[k];
        std::erase_if(active, [y](const IntRect* r) { return r->bottom <= y; });
        for (; next < rects.size() && rects[next].top <= y; ++next)
            active.push_back(&rects[next]);
        std::vector<Interval> row;
        row.reserve(active.size());
        for (const IntRect* r : active)
            row.push_back({r->left, r->right});
        append_band(region.rects, y, edges[k + 1], joined(std::move(row)));
    }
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
        for (; k < spans.size() && spans[k].y == y; ++k)
            row.push_back({spans[k].x0, spans[k].x1});
        append_band(region.rects, y, y + 1, joined(std::move(row)));
    }
    return region;
}

IntRect bounding_box(const IntRect& a, const IntRect& b)
{
    if (a.is_empty())
        return b;
    if (b.is_empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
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
    for (IntRect& r : rects)
        r.offset_by(dx, dy);
}

int Region::complexity() const
{
    if (rects.empty())
        return NULLREGION;
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Region combine(const Region& a, const Region& b, RegionOp op)
{
    std::vector<int> edges = band_edges(a, b);
    BandWalk walk_a{a.rects}, walk_b{b.rects};
    Region out;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        int y = edges[k];
        append_band(out.rects, y, edges[k + 1], combine_intervals(walk_a.intervals_at(y), walk_b.intervals_at(y), op));
    }
    return out;
}

} // namespace platform
