// The DC's drawing attributes: colours, background mode, ROP2 mode, fill
// mode, text alignment and character spacing, brush origin.
#include "gdi/dc.h"
#include "gdi/gdi_objects.h"
#include "gdi/mapping.h"
#include "gdi/raster.h"

using namespace platform;

namespace {

// Runs a setter: the device takes the call, or the field takes the value;
// returns the field's previous value (`failure` for a bad DC).
template <typename T>
T set_attribute(HDC hdc, DeviceCall call, T DcAttributes::*field, T value, T failure)
{
    // A bad handle gives the caller's failure value before any device is asked, so each setter can
    // pick a value its callers recognise.
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return failure;
    // When the device takes the call, its result is returned as the previous value and the field
    // is left alone here. The local path below runs only when to_device returns false.
    LONG result = 0;
    if (to_device(*dc, {call, {static_cast<LONG>(value)}}, result))
        return static_cast<T>(result);
    T previous = dc->attributes.*field;
    dc->attributes.*field = value;
    return previous;
}

// Reads the field alone; unlike set_attribute it asks no device.
template <typename T>
T get_attribute(HDC hdc, T DcAttributes::*field, T failure)
{
    Dc* dc = dc_from_handle(hdc);
    return dc ? dc->attributes.*field : failure;
}

} // namespace

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return set_attribute(hdc, DeviceCall::SetBkColor, &DcAttributes::bk_color, color, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc) { return get_attribute(hdc, &DcAttributes::bk_color, CLR_INVALID); }

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return set_attribute(hdc, DeviceCall::SetTextColor, &DcAttributes::text_color, color, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc) { return get_attribute(hdc, &DcAttributes::text_color, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode)
{
    // Refused before the DC is looked up, so a bad mode reaches neither the device nor the field.
    // Zero is neither TRANSPARENT nor OPAQUE, which keeps it distinct as the failure value.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return set_attribute(hdc, DeviceCall::SetBkMode, &DcAttributes::bk_mode, mode, 0);
}
int GetBkMode(HDC hdc) { return get_attribute(hdc, &DcAttributes::bk_mode, 0); }

int SetROP2(HDC hdc, int mode)
{
    // The ROP2 codes run without gaps from R2_BLACK to R2_WHITE, so a range test is enough.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return set_attribute(hdc, DeviceCall::SetROP2, &DcAttributes::rop2, mode, 0);
}
int GetROP2(HDC hdc) { return get_attribute(hdc, &DcAttributes::rop2, 0); }

int SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return set_attribute(hdc, DeviceCall::SetPolyFillMode, &DcAttributes::poly_fill_mode, mode, 0);
}
int GetPolyFillMode(HDC hdc) { return get_attribute(hdc, &DcAttributes::poly_fill_mode, 0); }

UINT SetTextAlign(HDC hdc, UINT align)
{
    // The flags are stored unchecked. Zero is the failure value but also TA_LEFT with TA_TOP, so a
    // zero result alone does not tell a bad DC.
    return set_attribute(hdc, DeviceCall::SetTextAlign, &DcAttributes::text_align, align, UINT{0});
}
UINT GetTextAlign(HDC hdc) { return get_attribute(hdc, &DcAttributes::text_align, UINT{0}); }

int SetTextCharacterExtra(HDC hdc, int extra)
{
    return set_attribute(hdc, DeviceCall::SetTextCharacterExtra, &DcAttributes::char_extra, extra, 0x8000);
}
int GetTextCharacterExtra(HDC hdc) { return get_attribute(hdc, &DcAttributes::char_extra, 0x8000); }

DWORD SetBrushOrg(HDC hdc, int x, int y)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    DWORD previous = pack_point(dc->attributes.brush_org_x, dc->attributes.brush_org_y);
    // Brush patterns repeat every 8 pixels, so only the origin modulo 8 matters. The mask also
    // brings negative values into 0..7: 13 becomes 5 and -1 becomes 7. The previous origin was
    // packed first, since these lines overwrite it.
    dc->attributes.brush_org_x = x & 7;
    dc->attributes.brush_org_y = y & 7;
    return previous;
}

DWORD GetBrushOrg(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    return pack_point(dc->attributes.brush_org_x, dc->attributes.brush_org_y);
}

COLORREF GetNearestColor(HDC hdc, COLORREF color)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return CLR_INVALID;
    // The colour makes a round trip through the DC's pixel form, so the answer is the colour that
    // device_pixel settles on for this DC.
    return colorref_of(device_pixel(*dc, color));
}
