// Closed figures: Rectangle, RoundRect, Ellipse, Pie, Chord, Polygon,
// PolyPolygon, and the open Arc. A figure's interior takes the brush and its outline the pen,
// both through the ROP2 mode, and never the same pixel twice.
//
// Pen rules: a one-pixel outline is the figure's own border pixels; a pen w
// pixels wide is centred on that border (w - 1)/2 pixels outwards, or, for
// PS_INSIDEFRAME, lies wholly inside the bounding box. Without a pen the
// figure loses its right column and bottom row.
#include <cstdlib>
#include <functional>

#include "gdi/pen_stroke.h"

using namespace platform;

namespace {

using ShapeOf = std::function<Region(const IntRect& box)>;

IntRect inflate(const IntRect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

Region rect_shape(const IntRect& box) { return Region::from_rect(box); }
Region ellipse_shape(const IntRect& box) { return Region::from_spans(ellipse_spans(box)); }

// The figure's full area and its outline band, in surface coordinates.
struct FigureParts {
    Region interior;
    Region outline;
};

FigureParts figure_parts(const StrokePen& pen, const IntRect& box, const ShapeOf& shape)
{
    if (!pen.is_visible)
        return {shape({box.left, box.top, box.right - 1, box.bottom - 1}), {}};
    if (pen.width == 1) {
        Region full = shape(box);
        Region outline = outline_of(full);
        return {combine(full, outline, RegionOp::Diff), outline};
    }
    IntRect outer = pen.is_inside_frame ? box : inflate(box, (pen.width - 1) / 2);
    Region full = shape(outer);
    Region interior = shape(inflate(outer, -pen.width));
    interior = combine(interior, full, RegionOp::And);
    return {interior, combine(full, interior, RegionOp::Diff)};
}

void draw_figure(Dc& dc, const IntRect& box, const ShapeOf& shape, bool fills)
{
    StrokePen pen = stroke_pen(dc);
    FigureParts parts = figure_parts(pen, box, shape);
    if (fills)
        if (std::optional<Paint> brush = brush_paint(dc, dc.attributes.brush, dc.attributes.rop2))
            paint_region(dc, parts.interior, *brush);
    stroke_outline(dc, pen, parts.outline, (box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
}

// Runs one figure call: the device takes it, or the figure is drawn in the
// box mapped to the surface.
BOOL figure_call(HDC hdc, DeviceCall call, std::initializer_list<LONG> values, int left, int top, int right,
                 int bottom, const std::function<void(Dc&, const IntRect&)>& draw)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return FALSE;
    LONG result = 0;
    if (to_device(*dc, {call, values}, result))
        return static_cast<BOOL>(result);
    draw(*dc, rect_to_surface(*dc, left, top, right, bottom));
    return TRUE;
}

enum class ArcKind { Arc, Pie, Chord };

void draw_arc_figure(Dc& dc, const IntRect& box, IntPoint start, IntPoint end, ArcKind kind)
{
    Sector sector = sector_of(box, start, end);
    IntPoint chord_a = sector_start_point(box, sector);
    IntPoint chord_b = sector_end_point(box, sector);
    auto in_chord = [&](int x, int y) {
        if (sector.is_full)
            return true;
        double ux = chord_b.x - chord_a.x, uy = chord_b.y - chord_a.y;
        double px = x + 0.5 - chord_a.x, py = y + 0.5 - chord_a.y;
        return ux * py - uy * px >= 0; // the arc's side of the chord (y downwards)
    };
    auto keep = [&](int x, int y) { return kind == ArcKind::Chord ? in_chord(x, y) : in_sector(sector, x, y); };
    if (kind == ArcKind::Arc) {
        StrokePen pen = stroke_pen(dc);
        if (!pen.is_visible)
            return;
        FigureParts ring = figure_parts(pen, box, ellipse_shape);
        paint_region(dc, keep_pixels(ring.outline, keep), pen.paint);
        return;
    }
    draw_figure(dc, box, [&](const IntRect& b) { return keep_pixels(ellipse_shape(b), keep); }, true);
}

BOOL arc_call(HDC hdc, DeviceCall call, ArcKind kind, int left, int top, int right, int bottom, int xstart,
              int ystart, int xend, int yend)
{
    return figure_call(hdc, call, {left, top, right, bottom, xstart, ystart, xend, yend}, left, top, right, bottom,
                       [&](Dc& dc, const IntRect& box) {
                           draw_arc_figure(dc, box, to_surface(dc, xstart, ystart), to_surface(dc, xend, yend), kind);
                       });
}

} // namespace

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return figure_call(hdc, DeviceCall::Rectangle, {left, top, right, bottom}, left, top, right, bottom,
                       [](Dc& dc, const IntRect& box) { draw_figure(dc, box, rect_shape, true); });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return figure_call(hdc, DeviceCall::Ellipse, {left, top, right, bottom}, left, top, right, bottom,
                       [](Dc& dc, const IntRect& box) { draw_figure(dc, box, ellipse_shape, true); });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipse_width, int ellipse_height)
{
    return figure_call(hdc, DeviceCall::RoundRect, {left, top, right, bottom, ellipse_width, ellipse_height}, left,
                       top, right, bottom, [&](Dc& dc, const IntRect& box) {
                           int ew = width_to_device(dc.attributes, ellipse_width);
                           int eh = height_to_device(dc.attributes, ellipse_height);
                           draw_figure(
                               dc, box,
                               [&](const IntRect& b) { return Region::from_spans(round_rect_spans(b, ew, eh)); },
                               true);
                       });
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xstart, int ystart, int xend, int yend)
{
    return arc_call(hdc, DeviceCall::Arc, ArcKind::Arc, left, top, right, bottom, xstart, ystart, xend, yend);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xstart, int ystart, int xend, int yend)
{
    return arc_call(hdc, DeviceCall::Pie, ArcKind::Pie, left, top, right, bottom, xstart, ystart, xend, yend);
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xstart, int ystart, int xend, int yend)
{
    return arc_call(hdc, DeviceCall::Chord, ArcKind::Chord, left, top, right, bottom, xstart, ystart, xend, yend);
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    LONG result = 0;
    if (to_device(*dc, {.call = DeviceCall::Polygon, .values = {count}, .points = points, .point_count = count},
                  result))
        return static_cast<BOOL>(result);
    std::vector<IntPoint> vertices;
    for (int i = 0; i < count; ++i)
        vertices.push_back(to_surface(*dc, points[i].x, points[i].y));
    if (std::optional<Paint> brush = brush_paint(*dc, dc->attributes.brush, dc->attributes.rop2)) {
        Surface* surface = target_surface(*dc);
        paint_spans(*dc,
                    polygon_spans(vertices, dc->attributes.poly_fill_mode == WINDING, 0,
                                  surface ? surface->height : 0),
                    *brush);
    }
    stroke_polyline(*dc, stroke_pen(*dc), vertices, true);
    return TRUE;
}

namespace {

// PolyPolygon on a device that takes the drawing (a metafile being recorded,
// a printer's bands): it has no call for several polygons, so it gets their
// fill as one region, made in device coordinates, and each outline as a
// closed polyline.
void poly_polygon_to_device(HDC hdc, Dc& dc, std::vector<std::vector<POINT>> shapes)
{
    int mode = dc.attributes.poly_fill_mode;
    HRGN area = CreateRectRgn(0, 0, 0, 0);
    for (const std::vector<POINT>& shape : shapes) {
        std::vector<POINT> device = shape;
        LPtoDP(hdc, device.data(), static_cast<int>(device.size()));
        HRGN one = CreatePolygonRgn(device.data(), static_cast<int>(device.size()), mode);
        CombineRgn(area, area, one, mode == ALTERNATE ? RGN_XOR : RGN_OR);
        DeleteObject(one);
    }
    FillRgn(hdc, area, dc.attributes.brush);
    DeleteObject(area);
    for (std::vector<POINT>& shape : shapes) {
        shape.push_back(shape.front());
        Polyline(hdc, shape.data(), static_cast<int>(shape.size()));
    }
}

} // namespace

// The polygons are filled together by the fill mode (a hole where an even
// number of them overlap in ALTERNATE mode, their union in WINDING mode),
// then outlined with the pen. On a surface the fill is cut to the surface's
// rows as it is made, so polygons far larger than the surface cost what
// their visible rows cost.
BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !points || !counts || polygons < 1)
        return FALSE;
    std::vector<std::vector<POINT>> shapes;
    for (int i = 0, at = 0; i < polygons; at += counts[i++]) {
        if (counts[i] < 2)
            return FALSE;
        shapes.emplace_back(points + at, points + at + counts[i]);
    }
    if (polygons == 1)
        return Polygon(hdc, points, counts[0]);
    if (device_takes(*dc, DeviceCall::FillRegion) || device_takes(*dc, DeviceCall::Polyline)) {
        poly_polygon_to_device(hdc, *dc, std::move(shapes));
        return TRUE;
    }
    bool is_winding = dc->attributes.poly_fill_mode == WINDING;
    Surface* surface = target_surface(*dc);
    int rows = surface ? surface->height : 0;
    std::vector<std::vector<IntPoint>> outlines;
    Region area;
    for (const std::vector<POINT>& shape : shapes) {
        std::vector<IntPoint>& vertices = outlines.emplace_back();
        for (const POINT& p : shape)
            vertices.push_back(to_surface(*dc, p.x, p.y));
        area = combine(area, Region::from_spans(polygon_spans(vertices, is_winding, 0, rows)),
                       is_winding ? RegionOp::Or : RegionOp::Xor);
    }
    if (std::optional<Paint> brush = brush_paint(*dc, dc->attributes.brush, dc->attributes.rop2))
        paint_region(*dc, area, *brush);
    StrokePen pen = stroke_pen(*dc);
    for (const std::vector<IntPoint>& vertices : outlines)
        stroke_polyline(*dc, pen, vertices, true);
    return TRUE;
}
