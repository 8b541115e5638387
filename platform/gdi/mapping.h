// Mapping of logical to device coordinates:
//   device x = MulDiv(x - window_org_x, viewport_ext_x, window_ext_x) + viewport_org_x
// (y alike), with MulDiv's rounding to nearest, halves away from zero.
#pragma once

#include "gdi/dc.h"

namespace platform {

struct IntPoint {
    int x;
    int y;
};

// Two coordinates in one DWORD, x in the low word, as the API returns points.
inline DWORD pack_point(int x, int y)
{
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

IntPoint logical_to_device(const DcAttributes& a, int x, int y);
IntPoint device_to_logical(const DcAttributes& a, int x, int y);
// Logical point to surface coordinates (device + the DC's origin).
IntPoint to_surface(const Dc& dc, int x, int y);
// A logical rectangle in surface coordinates, corners ordered.
IntRect rect_to_surface(const Dc& dc, int left, int top, int right, int bottom);
// A logical length along x (resp. y) as device pixels, never negative.
int width_to_device(const DcAttributes& a, int width);
int height_to_device(const DcAttributes& a, int height);
// A device length along y as logical units, never negative.
int height_to_logical(const DcAttributes& a, int height);
int width_to_logical(const DcAttributes& a, int width);

} // namespace platform
