// Mapping modes: the fixed modes' extents, window and viewport origins and
// extents, isotropic correction, and the conversions both ways.
#include "gdi/mapping.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>


namespace platform {
namespace {

// number * numerator / denominator rounded to nearest, halves away from
// zero, like MulDiv but over the whole int range (coordinates may pass
// 16 bits on the way to the device).
int scale(int number, int numerator, int denominator)
{
    // An extent of 0 yields 0 here instead of a division fault.
    if (denominator == 0)
        return 0;
    // The 64-bit product keeps two large int factors from overflowing before the division.
    long long product = static_cast<long long>(number) * numerator;
    long long magnitude = std::llabs(product), divisor = std::llabs(static_cast<long long>(denominator));
    // Rounding works on magnitudes, so it is symmetric around zero: 5 * 1 / 2 gives (5 + 1) / 2 =
    // 3, and -5 * 1 / 2 gives -3.
    long long q = (magnitude + divisor / 2) / divisor;
    if ((product < 0) != (denominator < 0))
        q = -q;
    // A quotient outside the int range saturates at its limit.
    return static_cast<int>(std::clamp<long long>(q, INT32_MIN, INT32_MAX));
}

struct FixedMode {
    int mode;
    int units_per_inch; // 0: the extents are the program's
};

// Indexed by mode - 1 in SetMapMode, so the order must follow the MM_ values from MM_TEXT (1) to
// MM_ANISOTROPIC (8).
constexpr FixedMode fixed_modes[] = {
    {MM_TEXT, 0},          {MM_LOMETRIC, 254},    {MM_HIMETRIC, 2540},    {MM_LOENGLISH, 100},
    {MM_HIENGLISH, 1000},  {MM_TWIPS, 1440},      {MM_ISOTROPIC, 254},    {MM_ANISOTROPIC, 0},
};

// MM_TEXT counts as fixed too. In a fixed mode the extent setters change nothing but still report
// the current extents.
bool extents_are_fixed(int mode) { return mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC; }

// Zero counts as positive. Multiplying a new magnitude by this keeps an axis pointing the way it
// did.
int sign(int v) { return v < 0 ? -1 : 1; }

// Makes one logical unit equally long on both axes by shrinking the
// viewport extent of the axis with the larger scale.
void correct_isotropic(DcAttributes& a)
{
    if (a.map_mode != MM_ISOTROPIC)
        return;
    // Compares viewport/window on both axes by cross-multiplying, which avoids fractions. Window
    // 100 x 100 with viewport 200 x 100 gives 20000 against 10000, so the x extent shrinks to 100
    // and the y extent stays.
    long long sx = static_cast<long long>(std::abs(a.viewport_ext_x)) * std::abs(a.window_ext_y);
    long long sy = static_cast<long long>(std::abs(a.viewport_ext_y)) * std::abs(a.window_ext_x);
    if (sx > sy)
        a.viewport_ext_x = sign(a.viewport_ext_x) *
                           scale(std::abs(a.viewport_ext_y), std::abs(a.window_ext_x), std::abs(a.window_ext_y));
    else if (sy > sx)
        a.viewport_ext_y = sign(a.viewport_ext_y) *
                           scale(std::abs(a.viewport_ext_x), std::abs(a.window_ext_y), std::abs(a.window_ext_x));
}


// For calls that just read or convert with the attributes; nullptr when the handle has no DC.
DcAttributes* attributes_of(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    return dc ? &dc->attributes : nullptr;
}

// Runs a mapping call: the device takes it, or `change` edits the
// attributes; the result is the pair `previous` read before the change.
template <typename Read, typename Change>
DWORD mapping_call(HDC hdc, DeviceCall call, std::initializer_list<LONG> values, Read previous, Change change)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    LONG result = 0;
    if (to_device(*dc, {call, values}, result))
        return static_cast<DWORD>(result);
    DcAttributes& a = dc->attributes;
    // Read before `change` runs, since the setters return the old pair.
    DWORD old = previous(a);
    // A refused change must leave the attributes untouched, because nothing is rolled back here.
    if (!change(a))
        return 0;
    // Runs after every accepted change, so new extents in MM_ISOTROPIC are evened out before
    // anything converts with them.
    correct_isotropic(a);
    invalidate_clip(*dc);
    return old;
}

} // namespace

// The window origin is taken off before scaling and the viewport origin added after it, so the
// first is in logical units and the second in device units. With window extent 254 and viewport
// extent -96, y = 254 lands at -96 from the viewport origin.
IntPoint logical_to_device(const DcAttributes& a, int x, int y)
{
    return {scale(x - a.window_org_x, a.viewport_ext_x, a.window_ext_x) + a.viewport_org_x,
            scale(y - a.window_org_y, a.viewport_ext_y, a.window_ext_y) + a.viewport_org_y};
}

// The inverse, with origins and extents swapped. Rounding means a round trip can miss its start:
// at extents 254 to 96, logical 2 becomes device 1, which comes back as 3.
IntPoint device_to_logical(const DcAttributes& a, int x, int y)
{
    return {scale(x - a.viewport_org_x, a.window_ext_x, a.viewport_ext_x) + a.window_org_x,
            scale(y - a.viewport_org_y, a.window_ext_y, a.viewport_ext_y) + a.window_org_y};
}

IntPoint to_surface(const Dc& dc, int x, int y)
{
    IntPoint p = logical_to_device(dc.attributes, x, y);
    return {p.x + dc.origin_x, p.y + dc.origin_y};
}

IntRect rect_to_surface(const Dc& dc, int left, int top, int right, int bottom)
{
    // Opposite corners are converted separately and then sorted, since a negative extent or a
    // caller's reversed corners can swap left with right or top with bottom.
    IntPoint a = to_surface(dc, left, top);
    IntPoint b = to_surface(dc, right, bottom);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A length has no position, so the origins are left out; the absolute value removes the sign that
// a flipped axis would give.
int width_to_device(const DcAttributes& a, int width)
{
    return std::abs(scale(width, a.viewport_ext_x, a.window_ext_x));
}
int height_to_device(const DcAttributes& a, int height)
{
    return std::abs(scale(height, a.viewport_ext_y, a.window_ext_y));
}
int width_to_logical(const DcAttributes& a, int width)
{
    return std::abs(scale(width, a.window_ext_x, a.viewport_ext_x));
}
int height_to_logical(const DcAttributes& a, int height)
{
    return std::abs(scale(height, a.window_ext_y, a.viewport_ext_y));
}

} // namespace platform

using namespace platform;

// Returns the previous mode, or 0 on failure, which cannot be mistaken for a mode because they
// start at 1. The origins are left as they are.
int SetMapMode(HDC hdc, int mode)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::SetMapMode, {mode}}, result))
        return static_cast<int>(result);
    DcAttributes& a = dc->attributes;
    int previous = a.map_mode;
    a.map_mode = mode;
    const FixedMode& fixed = fixed_modes[mode - 1];
    // MM_ANISOTROPIC takes over whatever extents are in force. MM_ISOTROPIC does so only when
    // coming from MM_ANISOTROPIC; from any other mode it starts with the table's 254 units an
    // inch.
    bool keep_extents = mode == MM_ANISOTROPIC || (mode == MM_ISOTROPIC && previous == MM_ANISOTROPIC);
    if (!keep_extents) {
        // Of the two modes with 0 in the table only MM_TEXT gets here, and its equal extents make
        // one unit one pixel with y growing downwards.
        if (fixed.units_per_inch == 0) {
            a.window_ext_x = a.window_ext_y = a.viewport_ext_x = a.viewport_ext_y = 1;
        } else {
            // One inch of logical units is matched with one inch of pixels: MM_LOENGLISH at 96 dpi
            // has window 100 and viewport 96, -96, so logical (100, 100) maps to (96, -96) from
            // the origin.
            a.window_ext_x = a.window_ext_y = fixed.units_per_inch;
            a.viewport_ext_x = dc->metrics.dpi_x;
            a.viewport_ext_y = -dc->metrics.dpi_y; // y grows upwards in the metric and English modes
        }
    }
    // Matters when MM_ISOTROPIC has kept unequal extents from MM_ANISOTROPIC, or when the two dpi
    // values differ.
    correct_isotropic(a);
    invalidate_clip(*dc);
    return previous;
}

int GetMapMode(HDC hdc)
{
    DcAttributes* a = attributes_of(hdc);
    return a ? a->map_mode : 0;
}

// The result 0 also stands for a previous origin of (0, 0), so it does not by itself mean failure.
// The lambda may capture by reference because mapping_call runs it before returning.
DWORD SetWindowOrg(HDC hdc, int x, int y)
{
    return mapping_call(
        hdc, DeviceCall::SetWindowOrg, {x, y}, [](DcAttributes& a) { return pack_point(a.window_org_x, a.window_org_y); },
        [&](DcAttributes& a) {
            a.window_org_x = x;
            a.window_org_y = y;
            return true;
        });
}

// The offsets are in logical units, as the window origin is subtracted before scaling.
DWORD OffsetWindowOrg(HDC hdc, int dx, int dy)
{
    return mapping_call(
        hdc, DeviceCall::OffsetWindowOrg, {dx, dy},
        [](DcAttributes& a) { return pack_point(a.window_org_x, a.window_org_y); },
        [&](DcAttributes& a) {
            a.window_org_x += dx;
            a.window_org_y += dy;
            return true;
        });
}

DWORD SetViewportOrg(HDC hdc, int x, int y)
{
    return mapping_call(
        hdc, DeviceCall::SetViewportOrg, {x, y},
        [](DcAttributes& a) { return pack_point(a.viewport_org_x, a.viewport_org_y); },
        [&](DcAttributes& a) {
            a.viewport_org_x = x;
            a.viewport_org_y = y;
            return true;
        });
}

// The offsets are in device units, as the viewport origin is added after scaling.
DWORD OffsetViewportOrg(HDC hdc, int dx, int dy)
{
    return mapping_call(
        hdc, DeviceCall::OffsetViewportOrg, {dx, dy},
        [](DcAttributes& a) { return pack_point(a.viewport_org_x, a.viewport_org_y); },
        [&](DcAttributes& a) {
            a.viewport_org_x += dx;
            a.viewport_org_y += dy;
            return true;
        });
}

DWORD SetWindowExt(HDC hdc, int x, int y)
{
    return mapping_call(
        hdc, DeviceCall::SetWindowExt, {x, y}, [](DcAttributes& a) { return pack_point(a.window_ext_x, a.window_ext_y); },
        [&](DcAttributes& a) {
            if (extents_are_fixed(a.map_mode))
                return true;
            // A zero window extent would be the divisor in logical_to_device, so the call fails
            // and keeps both old values, even if just one is zero.
            if (x == 0 || y == 0)
                return false;
            a.window_ext_x = x;
            a.window_ext_y = y;
            return true;
        });
}

// In MM_ISOTROPIC the window extent should be set first, because the correction shrinks the
// viewport at each step. Viewport 200 x 100 over a square window is cut to 100 x 100; a window of
// 200 x 100 set afterwards then leaves 100 x 50, where the other order keeps 200 x 100.
DWORD SetViewportExt(HDC hdc, int x, int y)
{
    return mapping_call(
        hdc, DeviceCall::SetViewportExt, {x, y},
        [](DcAttributes& a) { return pack_point(a.viewport_ext_x, a.viewport_ext_y); },
        [&](DcAttributes& a) {
            if (extents_are_fixed(a.map_mode))
                return true;
            // Zero is refused because the viewport extent is the divisor in device_to_logical.
            if (x == 0 || y == 0)
                return false;
            a.viewport_ext_x = x;
            a.viewport_ext_y = y;
            return true;
        });
}

DWORD ScaleWindowExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom)
{
    return mapping_call(
        hdc, DeviceCall::ScaleWindowExt, {xnum, xdenom, ynum, ydenom},
        [](DcAttributes& a) { return pack_point(a.window_ext_x, a.window_ext_y); },
        [&](DcAttributes& a) {
            if (extents_are_fixed(a.map_mode))
                return true;
            if (xdenom == 0 || ydenom == 0)
                return false;
            // Multiplying first keeps precision: 10 * 3 / 4 is 7, while 3 / 4 taken first would
            // give 0. The division truncates, unlike scale().
            int x = a.window_ext_x * xnum / xdenom, y = a.window_ext_y * ynum / ydenom;
            // Truncation can reach zero, as 1 * 1 / 2 does; the change is then refused as a whole.
            if (x == 0 || y == 0)
                return false;
            a.window_ext_x = x;
            a.window_ext_y = y;
            return true;
        });
}

DWORD ScaleViewportExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom)
{
    return mapping_call(
        hdc, DeviceCall::ScaleViewportExt, {xnum, xdenom, ynum, ydenom},
        [](DcAttributes& a) { return pack_point(a.viewport_ext_x, a.viewport_ext_y); },
        [&](DcAttributes& a) {
            if (extents_are_fixed(a.map_mode))
                return true;
            if (xdenom == 0 || ydenom == 0)
                return false;
            // Works on the extents as already corrected, and in MM_ISOTROPIC the product is
            // corrected again afterwards.
            int x = a.viewport_ext_x * xnum / xdenom, y = a.viewport_ext_y * ynum / ydenom;
            if (x == 0 || y == 0)
                return false;
            a.viewport_ext_x = x;
            a.viewport_ext_y = y;
            return true;
        });
}

// Each coordinate is cut to its low 16 bits by the packing, so callers must read the halves as
// signed words.
DWORD GetWindowOrg(HDC hdc)
{
    DcAttributes* a = attributes_of(hdc);
    return a ? pack_point(a->window_org_x, a->window_org_y) : 0;
}
DWORD GetWindowExt(HDC hdc)
{
    DcAttributes* a = attributes_of(hdc);
    return a ? pack_point(a->window_ext_x, a->window_ext_y) : 0;
}
DWORD GetViewportOrg(HDC hdc)
{
    DcAttributes* a = attributes_of(hdc);
    return a ? pack_point(a->viewport_org_x, a->viewport_org_y) : 0;
}
// In MM_ISOTROPIC this gives the corrected extents, which can be smaller than those last set.
DWORD GetViewportExt(HDC hdc)
{
    DcAttributes* a = attributes_of(hdc);
    return a ? pack_point(a->viewport_ext_x, a->viewport_ext_y) : 0;
}

// The origin to_surface() adds after the mapping; it is separate from the window and viewport
// origins.
DWORD GetDCOrg(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    return dc ? pack_point(dc->origin_x, dc->origin_y) : 0;
}

// Converts in place. The results are relative to the DC, without its surface origin, and are
// narrowed to the 16-bit fields of POINT. A count of 0 or less succeeds without touching `points`,
// which may then be null.
BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    DcAttributes* a = attributes_of(hdc);
    if (!a || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        IntPoint p = logical_to_device(*a, points[i].x, points[i].y);
        points[i] = POINT{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
    }
    return TRUE;
}

// Converts in place under the same rules as LPtoDP, with the rounding of device_to_logical.
BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    DcAttributes* a = attributes_of(hdc);
    if (!a || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        IntPoint p = device_to_logical(*a, points[i].x, points[i].y);
        points[i] = POINT{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
    }
    return TRUE;
}
