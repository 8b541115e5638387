// Region objects: creation from rectangles, ellipses, rounded rectangles and
// polygons, combination, and painting a region with a brush.
#include "gdi/gdi_objects.h"
#include "gdi/mapping.h"
#include "gdi/raster.h"
#include "gdi/shape_spans.h"

using namespace platform;

namespace {

HRGN add_region(Region region) { return add_gdi_object(GdiObject{std::move(region)}); }

// Puts swapped corners in order: (10, 0, 2, 5) becomes (2, 0, 10, 5). Equal edges stay equal, so
// such a rectangle is still empty.
IntRect ordered(int left, int top, int right, int bottom)
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// A region given in logical coordinates of the DC, in surface coordinates,
// cut to the surface first: a region far larger than the surface costs what
// its visible part costs.
Region region_on_surface(Dc& dc, const Region& region)
{
    Surface* surface = target_surface(dc);
    std::vector<IntRect> rects;
    rects.reserve(region.rects.size());
    for (const IntRect& r : region.rects) {
        IntRect mapped = rect_to_surface(dc, r.left, r.top, r.right, r.bottom);
        // A rectangle wholly off the surface becomes empty here and is dropped by from_rects.
        // Without a surface there is nothing to cut to, and the mapped rectangle is kept whole.
        rects.push_back(surface ? intersect(mapped, {0, 0, surface->width, surface->height}) : mapped);
    }
    // Rebuilt instead of stored directly, so the sorted, non-overlapping bands hold whatever order
    // or overlap the mapping and cutting leave.
    return Region::from_rects(std::move(rects));
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // An empty rectangle still makes a region object, one without rectangles, whose complexity is
    // NULLREGION.
    return add_region(Region::from_rect(ordered(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return add_region(Region::from_spans(ellipse_spans(ordered(left, top, right, bottom))));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height)
{
    return add_region(Region::from_spans(
        round_rect_spans(ordered(left, top, right, bottom), std::abs(ellipse_width), std::abs(ellipse_height))));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode)
{
    if (!points || count < 2)
        return 0;
    std::vector<IntPoint> vertices;
    for (int i = 0; i < count; ++i)
        vertices.push_back({points[i].x, points[i].y});
    // Any fill mode other than WINDING is passed on as false.
    return add_region(Region::from_spans(polygon_spans(vertices, fill_mode == WINDING)));
}

void SetRectRgn(HRGN handle, int left, int top, int right, int bottom)
{
    // Replaces the contents behind the handle, so the handle itself stays the same. A handle that
    // is not a region is ignored.
    if (Region* region = gdi_object_as<Region>(handle))
        *region = Region::from_rect(ordered(left, top, right, bottom));
}

// The destination must already be a region; its old contents are replaced. combine builds its
// result apart, so dest may also be one of the operands. For example, taking (0,0,10,4) from
// (0,0,10,10) by RGN_DIFF leaves the single rectangle (0,4,10,10), hence SIMPLEREGION.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    Region* out = gdi_object_as<Region>(dest);
    Region* first = gdi_object_as<Region>(a);
    if (!out || !first)
        return ERROR;
    // Handled before the second operand is looked up, since a copy does not use b.
    if (mode == RGN_COPY) {
        *out = *first;
        return out->complexity();
    }
    Region* second = gdi_object_as<Region>(b);
    if (!second)
        return ERROR;
    RegionOp op;
    switch (mode) {
    case RGN_AND: op = RegionOp::And; break;
    case RGN_OR: op = RegionOp::Or; break;
    case RGN_XOR: op = RegionOp::Xor; break;
    case RGN_DIFF: op = RegionOp::Diff; break;
    default: return ERROR;
    }
    *out = combine(*first, *second, op);
    return out->complexity();
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    Region* first = gdi_object_as<Region>(a);
    Region* second = gdi_object_as<Region>(b);
    // A handle that is not a region equals nothing, not even itself, while two empty regions are
    // equal.
    return first && second && *first == *second;
}

int OffsetRgn(HRGN handle, int dx, int dy)
{
    Region* region = gdi_object_as<Region>(handle);
    if (!region)
        return ERROR;
    // Moving all rectangles by the same amount keeps their order and bands, so no rebuilding is
    // needed.
    region->offset(dx, dy);
    return region->complexity();
}

int GetRgnBox(HRGN handle, LPRECT rect)
{
    Region* region = gdi_object_as<Region>(handle);
    // An empty region is no error: it yields the rectangle (0,0,0,0) and NULLREGION.
    if (!region || !rect)
        return ERROR;
    *rect = to_rect(region->bounds());
    return region->complexity();
}

BOOL PtInRegion(HRGN handle, int x, int y)
{
    Region* region = gdi_object_as<Region>(handle);
    return region && region->contains(x, y);
}

BOOL RectInRegion(HRGN handle, const RECT* rect)
{
    Region* region = gdi_object_as<Region>(handle);
    // The edges are not put in order here, so a rectangle with swapped corners counts as empty and
    // meets no region.
    return region && rect && region->intersects(int_rect(*rect));
}

BOOL FillRgn(HDC hdc, HRGN handle, HBRUSH brush)
{
    Dc* dc = dc_from_handle(hdc);
    Region* region = gdi_object_as<Region>(handle);
    if (!dc || !region)
        return FALSE;
    LONG result = 0;
    // The device is asked first and gets the handles, not the mapped region. When it takes the
    // call, its result is the answer and nothing is painted here.
    if (to_device(*dc, {DeviceCall::FillRegion, {handle, brush}}, result))
        return static_cast<BOOL>(result);
    // A null brush gives no paint, so the call returns FALSE without touching the surface.
    std::optional<Paint> paint = brush_paint(*dc, brush, R2_COPYPEN);
    if (!paint)
        return FALSE;
    paint_region(*dc, region_on_surface(*dc, *region), *paint);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN handle)
{
    Dc* dc = dc_from_handle(hdc);
    Region* region = gdi_object_as<Region>(handle);
    if (!dc || !region)
        return FALSE;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::InvertRegion, {handle}}, result))
        return static_cast<BOOL>(result);
    // R2_NOT ignores the pen, so colour 0 has no effect. The rectangles must not overlap, because
    // a pixel inverted twice would return to its old value; region_on_surface ensures this by
    // rebuilding the region.
    paint_region(*dc, region_on_surface(*dc, *region), solid_paint(*dc, 0, R2_NOT));
    return TRUE;
}
