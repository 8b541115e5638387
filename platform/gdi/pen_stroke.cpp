// Pen strokes. Styled pens repeat their on-off run lengths along the line in
// pixels; a styled pen wider than one pixel strokes solid.
#include "gdi/pen_stroke.h"

#include <algorithm>
#include <cmath>

#include "gdi/gdi_objects.h"

namespace platform {
namespace {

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
bool dash_on(const DashPattern& pattern, int phase)
{
    int period = 0;
    for (int run : pattern.runs)
        period += run;
    int at = phase % period;
    for (int i = 0; i < 6 && pattern.runs[i]; ++i) {
        if (at < pattern.runs[i])
            return i % 2 == 0;
        at -= pattern.runs[i];
    }
    return false;
}

void paint_pixel(Dc& dc, IntPoint p, const Paint& paint) { paint_rect(dc, {p.x, p.y, p.x + 1, p.y + 1}, paint); }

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
    if (pen.width > 1) {
        std::vector<Span> spans;
        for (size_t i = 0; i < segments; ++i) {
            std::vector<Span> line = wide_line_spans(points[i], points[(i + 1) % points.size()], pen.width);
            spans.insert(spans.end(), line.begin(), line.end());
        }
        if (segments == 0)
            spans = wide_line_spans(points[0], points[0], pen.width);
        paint_region(dc, Region::from_spans(std::move(spans)), pen.paint);
        return;
    }
    const DashPattern* pattern = dash_pattern(pen.style);
    int phase = 0;
    for (size_t i = 0; i < segments; ++i) {
        for (const IntPoint& p : line_pixels(points[i], points[(i + 1) % points.size()])) {
            if (!pattern || dash_on(*pattern, phase))
                paint_pixel(dc, p, pen.paint);
            else if (pen.paints_gaps)
                paint_pixel(dc, p, pen.gap_paint);
            ++phase;
        }
    }
}

void stroke_outline(Dc& dc, const StrokePen& pen, const Region& outline, double cx, double cy)
{
    if (!pen.is_visible)
        return;
    const DashPattern* pattern = dash_pattern(pen.style);
    if (!pattern) {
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
                double angle = std::atan2(cy - (y + 0.5), x + 0.5 - cx); // y upwards: counter-clockwise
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
