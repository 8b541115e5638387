// Filling rectangles: FillRect, FrameRect, InvertRect, DrawFocusRect, PatBlt,
// and single pixels. Rectangles include their left and top edges and leave
// out their right and bottom edges.
#include "gdi/gdi_objects.h"
#include "gdi/mapping.h"
#include "gdi/raster.h"
#include "gdi/rop.h"

using namespace platform;

namespace {

// The four one-pixel sides of a surface rectangle, as disjoint rectangles.
std::vector<IntRect> frame_sides(const IntRect& r, int width, int height)
{
    std::vector<IntRect> sides;
    if (r.is_empty())
        return sides;
    // A rectangle no thicker than two borders comes back whole, because its opposite sides would
    // meet or overlap: with a border of 1, a rectangle 2 pixels wide gives one piece.
    if (2 * width >= r.right - r.left || 2 * height >= r.bottom - r.top) {
        sides.push_back(r);
        return sides;
    }
    sides.push_back({r.left, r.top, r.right, r.top + height});
    sides.push_back({r.left, r.bottom - height, r.right, r.bottom});
    // The upright sides leave out the rows that the top and bottom already hold. A 10 by 6
    // rectangle with a border of 1 gives 10 + 10 + 4 + 4 = 28 pixels, none of them twice.
    sides.push_back({r.left, r.top + height, r.left + width, r.bottom - height});
    sides.push_back({r.right - width, r.top + height, r.right, r.bottom - height});
    return sides;
}

// FillRect on a DC whose device takes the calls: the brush goes in and out
// around a PatBlt, the way the call would be recorded.
int fill_through_device(HDC hdc, const RECT& r, HBRUSH brush, DWORD rop)
{
    // PatBlt paints with the brush selected in the DC, so the brush has to be selected first, and
    // the caller's own is put back afterwards.
    HGDIOBJ previous = SelectObject(hdc, brush);
    PatBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, rop);
    SelectObject(hdc, previous);
    return 1;
}

} // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !rect)
        return 0;
    if (device_takes(*dc, DeviceCall::PatBlt))
        return fill_through_device(hdc, *rect, brush, PATCOPY);
    std::optional<Paint> paint = brush_paint(*dc, brush, R2_COPYPEN);
    if (!paint)
        return 0;
    // The brush is resolved before this test, so an unusable brush gives 0 even for an empty
    // rectangle; FrameRect tests in the opposite order and gives 1.
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    paint_rect(*dc, rect_to_surface(*dc, rect->left, rect->top, rect->right, rect->bottom), *paint);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !rect)
        return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    if (device_takes(*dc, DeviceCall::PatBlt)) {
        // These sides are one logical unit thick and share their corners, which does no harm since
        // PATCOPY just writes the same brush there again.
        RECT sides[4] = {{rect->left, rect->top, rect->right, static_cast<int16_t>(rect->top + 1)},
                         {rect->left, static_cast<int16_t>(rect->bottom - 1), rect->right, rect->bottom},
                         {rect->left, rect->top, static_cast<int16_t>(rect->left + 1), rect->bottom},
                         {static_cast<int16_t>(rect->right - 1), rect->top, rect->right, rect->bottom}};
        for (const RECT& side : sides)
            fill_through_device(hdc, side, brush, PATCOPY);
        return 1;
    }
    std::optional<Paint> paint = brush_paint(*dc, brush, R2_COPYPEN);
    if (!paint)
        return 0;
    IntRect r = rect_to_surface(*dc, rect->left, rect->top, rect->right, rect->bottom);
    // The border is one logical unit, but at least one pixel, so a mapping that scales a unit down
    // to 0 still leaves a frame.
    int w = std::max(1, width_to_device(dc->attributes, 1));
    int h = std::max(1, height_to_device(dc->attributes, 1));
    for (const IntRect& side : frame_sides(r, w, h))
        paint_rect(*dc, side, *paint);
    return 1;
}

void InvertRect(HDC hdc, const RECT* rect)
{
    // DSTINVERT uses neither source nor pattern, so the selected brush plays no part, and a second
    // call restores the pixels.
    if (rect)
        PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

void DrawFocusRect(HDC hdc, const RECT* rect)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !rect || device_takes(*dc, DeviceCall::PatBlt))
        return;
    // Every other pixel of the one-pixel frame is inverted, in a checkerboard
    // fixed to the DC's device origin: drawing it twice removes it.
    Paint paint;
    paint.rop2 = R2_NOT;
    paint.is_pattern = true;
    paint.org_x = dc->origin_x;
    paint.org_y = dc->origin_y;
    paint.mask = 0;
    // Bits whose column and row add up to an even number are set: the lowest byte becomes 0x55,
    // the next 0xAA, and so on in turn.
    for (int i = 0; i < 64; ++i)
        if ((i % 8 + i / 8) % 2 == 0)
            paint.mask |= uint64_t{1} << i;
    IntRect r = rect_to_surface(*dc, rect->left, rect->top, rect->right, rect->bottom);
    // The border here is one surface pixel whatever the mapping mode. The sides must not overlap,
    // as a corner inverted twice would vanish.
    for (const IntRect& side : frame_sides(r, 1, 1))
        paint_rect(*dc, side, paint);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return FALSE;
    // Bits 16 to 23 of the code hold the operation's index: PATCOPY, 0x00F00021, gives 0xF0.
    uint8_t index = static_cast<uint8_t>(rop >> 16);
    // There is no source bitmap here, so a code such as SRCCOPY is refused before the device sees
    // it.
    if (rop3_uses_source(index))
        return FALSE;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::PatBlt, {x, y, width, height, static_cast<LONG>(rop)}}, result))
        return static_cast<BOOL>(result);
    int rop2 = rop2_of_rop3_index(index);
    // An operation without a pattern needs no brush; the colour 0 merely fills the slot, since the
    // result doesn't depend on it.
    std::optional<Paint> paint = rop3_uses_pattern(index) ? brush_paint(*dc, dc->attributes.brush, rop2)
                                                          : std::optional<Paint>(solid_paint(*dc, 0, rop2));
    // Having no paint counts as success with nothing drawn, whereas FillRect returns 0 for it.
    if (!paint)
        return TRUE;
    paint_rect(*dc, rect_to_surface(*dc, x, y, x + width, y + height), *paint);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return CLR_INVALID;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::SetPixel, {x, y, static_cast<LONG>(color)}}, result))
        return static_cast<COLORREF>(result);
    IntPoint p = to_surface(*dc, x, y);
    if (!PtVisible(hdc, x, y))
        return CLR_INVALID;
    Paint paint = solid_paint(*dc, color, R2_COPYPEN);
    paint_rect(*dc, {p.x, p.y, p.x + 1, p.y + 1}, paint);
    // The result comes from the paint, not from the argument, so it reports the colour that was
    // really drawn.
    return colorref_of(paint.color);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !PtVisible(hdc, x, y))
        return CLR_INVALID;
    IntPoint p = to_surface(*dc, x, y);
    Surface* surface = target_surface(*dc);
    if (p.x >= surface->width || p.y >= surface->height)
        return CLR_INVALID;
    compose_for_drawing(*dc, {p.x, p.y, p.x + 1, p.y + 1});
    return colorref_of(surface->row(p.y)[p.x]);
}
