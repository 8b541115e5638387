// Pen strokes. Styled pens repeat their on-off run lengths along the line in
// pixels; a styled pen wider than one pixel strokes solid.
#include "gdi/pen_stroke.h"

#include <gnu/lib-names.h>

#include <algorithm>
#include <cmath>

#include "gdi/gdi_objects.h"
#include "kernel/lazy_libraries.h"

namespace platform {
namespace {

// The maths library's arc tangent, bound when a dashed outline first needs
// it, so that the batch compiler, which carries the layer inside itself,
// starts without loading the maths library. nullptr when it is missing.
using ArcTangent = double (*)(double, double);
ArcTangent arc_tangent()
{
    static const ArcTangent bound = reinterpret_cast<ArcTangent>(library_symbol(host_library(LIBM_SO), "atan2"));
    return bound;
}

struct DashPattern {
    int style;
    int runs[6]; // on, off, on, off ... ; 0 ends the list
};

constexpr DashPattern dash_patterns[] = {
    {PS_DASH, {18, 6, 0, 0, 0, 0}},
    {PS_DOT, {3, 3, 0, 0, 0, 0}},
    {PS_DASHDOT, {9, 6, 3, 6, 0, 0}},
    {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}},
};

const DashPattern* dash_pattern(int style)
{
    for (const DashPattern& p : dash_patterns)
        if (p.style == style)
            return &p;
    return nullptr;
}

// Whether the pixel at `phase` along a styled line is "on".
bool dash_on(const DashPattern& pattern, long long phase)
{
    int period = 0;
    for (int run : pattern.runs)
        period += run;
    int at = static_cast<int>(phase % period);
    for (int i = 0; i < 6 && pattern.runs[i]; ++i) {
        if (at < pattern.runs[i])
            return i % 2 == 0;
        at -= pattern.runs[i];
    }
    return false;
}

void paint_pixel(Dc& dc, IntPoint p, const Paint& paint) { paint_rect(dc, {p.x, p.y, p.x + 1, p.y + 1}, paint); }

// The box around what drawing on the DC may touch (its clipping rectangles),
// in surface coordinates; empty when it draws nowhere.
IntRect drawable_box(Dc& dc)
{
    IntRect box;
    for (const IntRect& r : clip_rects(dc))
        box = bounding_box(box, r);
    return box;
}

// Whether the one-pixel line from a to b (b left out) has no pixel in box:
// its pixels lie in the box spanned by a and b.
bool line_misses(IntPoint a, IntPoint b, const IntRect& box)
{
    return box.is_empty() || std::max(a.x, b.x) < box.left || std::min(a.x, b.x) >= box.right ||
           std::max(a.y, b.y) < box.top || std::min(a.y, b.y) >= box.bottom;
}

// On a screen DC every paint stages its area from the windows and back, so
// a line's pixels are painted in runs of this many, each run staging the
// box around it once.
constexpr size_t STAGED_PIXELS = 64;

void stroke_pixels(Dc& dc, const StrokePen& pen, const DashPattern* pattern, const IntRect& box,
                   const IntPoint* first, const IntPoint* end, long long* phase)
{
    IntRect run;
    for (const IntPoint* p = first; p != end; ++p)
        if (box.contains(p->x, p->y))
            run = bounding_box(run, {p->x, p->y, p->x + 1, p->y + 1});
    if (run.is_empty()) {
        *phase += end - first;
        return;
    }
    compose_for_drawing(dc, run);
    for (const IntPoint* p = first; p != end; ++p) {
        bool is_on = !pattern || dash_on(*pattern, (*phase)++);
        if (box.contains(p->x, p->y) && (is_on || pen.paints_gaps))
            paint_rect_in_staged_area(dc, {p->x, p->y, p->x + 1, p->y + 1}, is_on ? pen.paint : pen.gap_paint);
    }
    scatter_after_drawing(dc, run);
}

} // namespace

StrokePen stroke_pen(Dc& dc)
{
    StrokePen pen;
    Pen* object = gdi_object_as<Pen>(dc.attributes.pen);
    if (!object || object->log.lopnStyle == PS_NULL)
        return pen;
    const DcAttributes& a = dc.attributes;
    pen.is_visible = true;
    pen.style = object->log.lopnStyle;
    pen.is_inside_frame = pen.style == PS_INSIDEFRAME;
    pen.width = std::max(1, width_to_device(a, object->log.lopnWidth.x));
    pen.paint = solid_paint(dc, object->log.lopnColor, a.rop2);
    if (pen.width > 1 || pen.style == PS_INSIDEFRAME)
        pen.style = PS_SOLID;
    pen.paints_gaps = a.bk_mode == OPAQUE;
    pen.gap_paint = solid_paint(dc, a.bk_color, a.rop2);
    return pen;
}

void stroke_polyline(Dc& dc, const StrokePen& pen, const std::vector<IntPoint>& points, bool closed)
{
    if (!pen.is_visible || points.empty())
        return;
    size_t segments = closed ? points.size() : points.size() - 1;
    // Only what lies where drawing may touch is made: a line far longer
    // than the surface costs about what its visible part costs.
    IntRect box = drawable_box(dc);
    if (pen.width > 1) {
        std::vector<Span> spans;
        for (size_t i = 0; i < segments; ++i) {
            std::vector<Span> line = wide_line_spans(points[i], points[(i + 1) % points.size()], pen.width, box);
            spans.insert(spans.end(), line.begin(), line.end());
        }
        if (segments == 0)
            spans = wide_line_spans(points[0], points[0], pen.width, box);
        paint_region(dc, Region::from_spans(std::move(spans)), pen.paint);
        return;
    }
    const DashPattern* pattern = dash_pattern(pen.style);
    long long phase = 0;
    for (size_t i = 0; i < segments; ++i) {
        IntPoint a = points[i], b = points[(i + 1) % points.size()];
        if (line_misses(a, b, box)) {
            // The dashes go on along the unseen part.
            phase += std::max(std::abs(static_cast<long long>(b.x) - a.x), std::abs(static_cast<long long>(b.y) - a.y));
            continue;
        }
        std::vector<IntPoint> pixels = line_pixels(a, b);
        for (size_t start = 0; start < pixels.size(); start += STAGED_PIXELS) {
            size_t end = std::min(pixels.size(), start + STAGED_PIXELS);
            stroke_pixels(dc, pen, pattern, box, &pixels[start], &pixels[0] + end, &phase);
        }
    }
}

void stroke_outline(Dc& dc, const StrokePen& pen, const Region& outline, double cx, double cy)
{
    if (!pen.is_visible)
        return;
    const DashPattern* pattern = dash_pattern(pen.style);
    ArcTangent angle_of = pattern ? arc_tangent() : nullptr;
    if (!angle_of) {
        paint_region(dc, outline, pen.paint);
        return;
    }
    struct AtAngle {
        double angle;
        IntPoint p;
    };
    std::vector<AtAngle> pixels;
    for (const IntRect& r : outline.rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                double angle = angle_of(cy - (y + 0.5), x + 0.5 - cx); // y upwards: counter-clockwise
                pixels.push_back({angle < 0 ? angle + 2 * M_PI : angle, {x, y}});
            }
    std::stable_sort(pixels.begin(), pixels.end(), [](const AtAngle& a, const AtAngle& b) { return a.angle < b.angle; });
    int phase = 0;
    for (const AtAngle& at : pixels) {
        if (dash_on(*pattern, phase))
            paint_pixel(dc, at.p, pen.paint);
        else if (pen.paints_gaps)
            paint_pixel(dc, at.p, pen.gap_paint);
        ++phase;
    }
}

} // namespace platform
