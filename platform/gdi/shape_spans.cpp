// Shape geometry. Ellipses are tested in integers on doubled coordinates, so
// a shape is exactly symmetric about its centre: with X = 2x + 1 - (left +
// right) and Y = 2y + 1 - (top + bottom), pixel (x, y) lies inside when
// X²·H² + Y²·W² <= W²·H² (W, H the box's width and height).
#include "gdi/shape_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

bool ellipse_holds(long long X, long long Y, long long W, long long H)
{
    return X * X * H * H + Y * Y * W * W <= W * W * H * H;
}

// The disk's rows inside `within` only.
void disk_spans(std::vector<Span>& out, int cx, int cy, int width, const IntRect& within)
{
    IntRect box{cx - (width - 1) / 2, cy - (width - 1) / 2, cx - (width - 1) / 2 + width,
                cy - (width - 1) / 2 + width};
    if (intersect(box, within).is_empty())
        return;
    for (int y = std::max(box.top, within.top); y < std::min(box.bottom, within.bottom); ++y) {
        int x0, x1;
        if (ellipse_row(box, y, x0, x1))
            out.push_back({y, x0, x1});
    }
}

} // namespace

bool ellipse_row(const IntRect& box, int y, int& x0, int& x1)
{
    long long W = box.right - box.left, H = box.bottom - box.top;
    if (W <= 0 || H <= 0 || y < box.top || y >= box.bottom)
        return false;
    long long Y = 2LL * y + 1 - (box.top + box.bottom);
    // X is odd for an even width, even for an odd one; `base` is the centre-most.
    long long base = W % 2 == 0 ? 1 : 0;
    if (!ellipse_holds(base, Y, W, H))
        return false;
    double guess = W * std::sqrt(std::max(0.0, 1.0 - static_cast<double>(Y * Y) / static_cast<double>(H * H)));
    long long X = static_cast<long long>(guess);
    if ((X - base) % 2 != 0)
        --X;
    if (X < base)
        X = base;
    while (X + 2 <= W && ellipse_holds(X + 2, Y, W, H))
        X += 2;
    while (X > base && !ellipse_holds(X, Y, W, H))
        X -= 2;
    // X = 2x + 1 - (left + right) for the rightmost pixel x.
    int right_pixel = static_cast<int>((X - 1 + box.left + box.right) / 2);
    x1 = right_pixel + 1;
    x0 = box.left + box.right - x1;
    return x0 < x1;
}

std::vector<Span> ellipse_spans(const IntRect& box)
{
    std::vector<Span> spans;
    for (int y = box.top; y < box.bottom; ++y) {
        int x0, x1;
        if (ellipse_row(box, y, x0, x1))
            spans.push_back({y, x0, x1});
    }
    return spans;
}

std::vector<Span> round_rect_spans(const IntRect& box, int ellipse_width, int ellipse_height)
{
    int ew = std::min(ellipse_width, box.right - box.left);
    int eh = std::min(ellipse_height, box.bottom - box.top);
    std::vector<Span> spans;
    if (box.is_empty())
        return spans;
    if (ew < 2 || eh < 2) {
        for (int y = box.top; y < box.bottom; ++y)
            spans.push_back({y, box.left, box.right});
        return spans;
    }
    IntRect top_left{box.left, box.top, box.left + ew, box.top + eh};
    IntRect bottom_left{box.left, box.bottom - eh, box.left + ew, box.bottom};
    for (int y = box.top; y < box.bottom; ++y) {
        const IntRect* corner = y < box.top + eh / 2 ? &top_left : y >= box.bottom - eh / 2 ? &bottom_left : nullptr;
        int x0 = box.left, x1 = box.right;
        int cx0, cx1;
        if (corner) {
            if (!ellipse_row(*corner, y, cx0, cx1))
                continue;
            x0 = cx0;
            x1 = box.right - (cx0 - box.left);
        }
        spans.push_back({y, x0, x1});
    }
    return spans;
}

std::vector<Span> polygon_spans(const std::vector<IntPoint>& v, bool winding, int first_row, int end_row)
{
    std::vector<Span> spans;
    if (v.size() < 3)
        return spans;
    // The edges that cross some row centre, by their top: a row meets only
    // the edges active at it, so the scan costs the rows times the edges
    // that cross each, not the rows times all edges.
    struct Edge {
        IntPoint a, b;
        int top, bottom; // the rows whose centres the edge spans
    };
    std::vector<Edge> edges;
    for (size_t i = 0; i < v.size(); ++i) {
        const IntPoint& a = v[i];
        const IntPoint& b = v[(i + 1) % v.size()];
        if (a.y == b.y)
            continue;
        // Row y's centre y + 0.5 lies in [min, max) for y in [min, max).
        edges.push_back({a, b, std::min(a.y, b.y), std::max(a.y, b.y)});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.top < q.top; });
    if (edges.empty())
        return spans;
    int top = std::max(edges.front().top, first_row);
    int bottom = end_row;
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    size_t next = 0;
    for (int y = top; y < bottom; ++y) {
        std::erase_if(active, [y](const Edge* e) { return e->bottom <= y; });
        for (; next < edges.size() && edges[next].top <= y; ++next)
            if (edges[next].bottom > y)
                active.push_back(&edges[next]);
        if (active.empty() && next == edges.size())
            break;
        double sample = y + 0.5;
        crossings.clear();
        for (const Edge* e : active) {
            const IntPoint& a = e->a;
            const IntPoint& b = e->b;
            double x = a.x + (sample - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            crossings.push_back({x, b.y > a.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].direction : 1;
            bool inside = winding ? count != 0 : (count % 2) == 1;
            if (!inside)
                continue;
            // Pixels whose centres lie in [xa, xb).
            int x0 = static_cast<int>(std::ceil(crossings[i].x - 0.5));
            int x1 = static_cast<int>(std::ceil(crossings[i + 1].x - 0.5));
            if (x0 < x1)
                spans.push_back({y, x0, x1});
        }
    }
    return spans;
}

Region outline_of(const Region& region)
{
    Region inner = region;
    for (IntPoint shift : {IntPoint{1, 0}, IntPoint{-1, 0}, IntPoint{0, 1}, IntPoint{0, -1}}) {
        Region moved = region;
        moved.offset(shift.x, shift.y);
        inner = combine(inner, moved, RegionOp::And);
    }
    return combine(region, inner, RegionOp::Diff);
}

std::vector<IntPoint> line_pixels(IntPoint a, IntPoint b)
{
    std::vector<IntPoint> pixels;
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    int step_x = a.x < b.x ? 1 : -1, step_y = a.y < b.y ? 1 : -1;
    int steps = std::max(dx, dy);
    pixels.reserve(static_cast<size_t>(steps));
    int x = a.x, y = a.y;
    if (dx >= dy) {
        int error = 2 * dy - dx;
        for (int i = 0; i < steps; ++i) {
            pixels.push_back({x, y});
            if (error > 0) {
                y += step_y;
                error -= 2 * dx;
            }
            error += 2 * dy;
            x += step_x;
        }
    } else {
        int error = 2 * dx - dy;
        for (int i = 0; i < steps; ++i) {
            pixels.push_back({x, y});
            if (error > 0) {
                x += step_x;
                error -= 2 * dy;
            }
            error += 2 * dx;
            y += step_y;
        }
    }
    return pixels;
}

std::vector<Span> wide_line_spans(IntPoint a, IntPoint b, int width, const IntRect& within)
{
    std::vector<Span> spans;
    std::vector<IntPoint> centres = line_pixels(a, b);
    centres.push_back(b);
    for (const IntPoint& p : centres)
        disk_spans(spans, p.x, p.y, width, within);
    return spans;
}

Sector sector_of(const IntRect& box, IntPoint start, IntPoint end)
{
    Sector s;
    s.cx = (box.left + box.right) / 2.0;
    s.cy = (box.top + box.bottom) / 2.0;
    s.sx = start.x - s.cx;
    s.sy = s.cy - start.y;
    s.ex = end.x - s.cx;
    s.ey = s.cy - end.y;
    double cross = s.sx * s.ey - s.sy * s.ex;
    double dot = s.sx * s.ex + s.sy * s.ey;
    s.is_full = cross == 0 && dot >= 0;
    return s;
}

bool in_sector(const Sector& s, int x, int y)
{
    if (s.is_full)
        return true;
    double px = x + 0.5 - s.cx, py = s.cy - (y + 0.5);
    double start_side = s.sx * py - s.sy * px; // >= 0: counter-clockwise of start
    double end_side = px * s.ey - py * s.ex;   // >= 0: clockwise of end
    double turn = s.sx * s.ey - s.sy * s.ex;
    if (turn > 0)
        return start_side >= 0 && end_side >= 0;
    return start_side >= 0 || end_side >= 0;
}

namespace {

// lround's rounding, half away from zero, in the layer's own code: the
// batch compiler, which carries the layer inside itself, then needs no
// function of the maths library. Exact for every value that fits (the part
// after the point of a double below 2^52 is itself a double).
long rounded(double v)
{
    long whole = static_cast<long>(v);
    double rest = v - static_cast<double>(whole);
    return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

IntPoint radial_exit(const IntRect& box, const Sector& s, double dx, double dy)
{
    double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
    double length = std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
    if (length == 0 || a == 0 || b == 0)
        return {static_cast<int>(s.cx), static_cast<int>(s.cy)};
    return {static_cast<int>(rounded(s.cx + dx / length)), static_cast<int>(rounded(s.cy - dy / length))};
}

} // namespace

IntPoint sector_start_point(const IntRect& box, const Sector& s) { return radial_exit(box, s, s.sx, s.sy); }
IntPoint sector_end_point(const IntRect& box, const Sector& s) { return radial_exit(box, s, s.ex, s.ey); }

Region keep_pixels(const Region& region, const std::function<bool(int, int)>& keep)
{
    std::vector<Span> spans;
    for (const IntRect& r : region.rects)
        for (int y = r.top; y < r.bottom; ++y) {
            int run = r.left;
            for (int x = r.left; x <= r.right; ++x) {
                bool kept = x < r.right && keep(x, y);
                if (!kept) {
                    if (run < x)
                        spans.push_back({y, run, x});
                    run = x + 1;
                }
            }
        }
    return Region::from_spans(std::move(spans));
}

} // namespace platform
