// The DC's clipping region: SelectClipRgn, IntersectClipRect,
// ExcludeClipRect, OffsetClipRgn, and the questions about what is visible.
// The region is kept in device coordinates; what is drawn is that region cut
// by the DC's visible set (see clip_rects).
#include "gdi/gdi_objects.h"
#include "gdi/mapping.h"

using namespace platform;

namespace {

// Everything a 16-bit coordinate can name: the clipping of a DC without a
// clipping region.
constexpr IntRect EVERYTHING{-32768, -32768, 32768, 32768};

// An unset clip means no clipping at all, whereas a set but empty region hides everything. The
// region comes back as a copy, so callers can combine it without touching the DC.
Region current_clip(const Dc& dc)
{
    return dc.attributes.clip ? *dc.attributes.clip : Region::from_rect(EVERYTHING);
}

// Takes logical corners to surface coordinates, then takes the DC's origin off again, because the
// clipping region is stored relative to that origin. clip_rects adds it back.
IntRect device_rect(const Dc& dc, int left, int top, int right, int bottom)
{
    IntRect r = rect_to_surface(dc, left, top, right, bottom);
    r.left -= dc.origin_x;
    r.right -= dc.origin_x;
    r.top -= dc.origin_y;
    r.bottom -= dc.origin_y;
    return r;
}

// The DC takes over the region, and the cache must be marked stale before clip_rects is asked. The
// result describes what is left visible, not the region itself: a simple region over a partly
// covered window can give a complex answer.
int set_clip(Dc& dc, Region region)
{
    dc.attributes.clip = std::move(region);
    invalidate_clip(dc);
    return Region{clip_rects(dc)}.complexity();
}

int clip_with_rect(HDC hdc, DeviceCall call, RegionOp op, int left, int top, int right, int bottom)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return ERROR;
    LONG result = 0;
    if (to_device(*dc, {call, {left, top, right, bottom}}, result))
        return static_cast<int>(result);
    // With no clipping region set, current_clip supplies the whole 16-bit range, so excluding a
    // rectangle leaves everything around it and intersecting leaves just the rectangle.
    return set_clip(*dc, combine(current_clip(*dc), Region::from_rect(device_rect(*dc, left, top, right, bottom)), op));
}

} // namespace

int SelectClipRgn(HDC hdc, HRGN handle)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return ERROR;
    Region* region = gdi_object_as<Region>(handle);
    // Handle 0 is valid and removes the clipping; a non-zero handle that is no region is an error.
    // Both are sorted out before the device sees the call.
    if (handle && !region)
        return ERROR;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::SelectClipRegion, {handle}}, result))
        return static_cast<int>(result);
    if (!region) {
        dc->attributes.clip.reset();
        invalidate_clip(*dc);
        return Region{clip_rects(*dc)}.complexity();
    }
    // The region is copied into the DC, so later changes to the caller's object, or its deletion,
    // do not alter the clipping.
    return set_clip(*dc, *region);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return clip_with_rect(hdc, DeviceCall::IntersectClipRect, RegionOp::And, left, top, right, bottom);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return clip_with_rect(hdc, DeviceCall::ExcludeClipRect, RegionOp::Diff, left, top, right, bottom);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return ERROR;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::OffsetClipRgn, {dx, dy}}, result))
        return static_cast<int>(result);
    // Without a clipping region there is nothing to move, and the call only reports the visible
    // area.
    if (!dc->attributes.clip)
        return Region{clip_rects(*dc)}.complexity();
    Region region = *dc->attributes.clip;
    // The offsets are logical sizes, so they are scaled to device units; the direction is taken
    // from the sign of dx and dy.
    region.offset(width_to_device(dc->attributes, dx) * (dx < 0 ? -1 : 1),
                  height_to_device(dc->attributes, dy) * (dy < 0 ? -1 : 1));
    return set_clip(*dc, std::move(region));
}

int GetClipBox(HDC hdc, LPRECT rect)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !rect)
        return ERROR;
    Region visible{clip_rects(*dc)};
    IntRect box = visible.bounds();
    // The visible rectangles lie in surface coordinates, so the origin comes off before the
    // mapping to logical units.
    IntPoint a = device_to_logical(dc->attributes, box.left - dc->origin_x, box.top - dc->origin_y);
    IntPoint b = device_to_logical(dc->attributes, box.right - dc->origin_x, box.bottom - dc->origin_y);
    if (visible.is_empty())
        a = b = {0, 0};
    // A mapping whose axis runs the other way swaps the corners, so they are sorted to keep left
    // <= right and top <= bottom. An empty area gives all zeros.
    SetRect(rect, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    return visible.complexity();
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return FALSE;
    // The point is brought to surface coordinates, the ones clip_rects uses; logical values cannot
    // be compared with it directly.
    IntPoint p = to_surface(*dc, x, y);
    for (const IntRect& r : clip_rects(*dc))
        if (r.contains(p.x, p.y))
            return TRUE;
    return FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !rect)
        return FALSE;
    IntRect r = rect_to_surface(*dc, rect->left, rect->top, rect->right, rect->bottom);
    // True as soon as some part of the rectangle is visible; it need not be visible as a whole.
    return Region{clip_rects(*dc)}.intersects(r) ? TRUE : FALSE;
}
