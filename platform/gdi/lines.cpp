// MoveTo, LineTo and Polyline: lines in the pen, leaving out their last
// point, through the ROP2 mode.
#include "gdi/pen_stroke.h"

using namespace platform;

// Returns the position held before the move, packed with x in the low word: after MoveTo(10, 20),
// the next MoveTo returns 0x0014000A. An invalid handle gives 0.
DWORD MoveTo(HDC hdc, int x, int y)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    LONG result = 0;
    // A device that takes the call supplies the result, and the DC's own position stays as it was.
    if (to_device(*dc, {DeviceCall::MoveTo, {x, y}}, result))
        return static_cast<DWORD>(result);
    DWORD previous = pack_point(dc->attributes.current_x, dc->attributes.current_y);
    dc->attributes.current_x = x;
    dc->attributes.current_y = y;
    return previous;
}

DWORD GetCurrentPosition(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    return dc ? pack_point(dc->attributes.current_x, dc->attributes.current_y) : 0;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return FALSE;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::LineTo, {x, y}}, result))
        return static_cast<BOOL>(result);
    // The current position is kept in logical units and converted here, so a mapping change made
    // after MoveTo also shifts where the line starts.
    DcAttributes& a = dc->attributes;
    std::vector<IntPoint> points{to_surface(*dc, a.current_x, a.current_y), to_surface(*dc, x, y)};
    stroke_polyline(*dc, stroke_pen(*dc), points, false);
    // Moved after the stroke, because the old position is the line's start; the next LineTo
    // continues from here.
    a.current_x = x;
    a.current_y = y;
    return TRUE;
}

// Needs at least two points. Unlike LineTo, it neither reads nor moves the current position.
BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    LONG result = 0;
    if (to_device(*dc, {.call = DeviceCall::Polyline, .values = {count}, .points = points, .point_count = count},
                  result))
        return static_cast<BOOL>(result);
    std::vector<IntPoint> surface_points;
    for (int i = 0; i < count; ++i)
        surface_points.push_back(to_surface(*dc, points[i].x, points[i].y));
    stroke_polyline(*dc, stroke_pen(*dc), surface_points, false);
    return TRUE;
}
