// A DC's device: where its drawing calls go when they do not go to the
// raster engine. A DC without a device draws on its surface; a DC with one
// (a metafile DC records every call) hands each call to it instead, with the
// arguments as the API received them (logical coordinates, unmapped).
//
// Each call is named by its metafile record function number, so a recording
// device writes `call` as it stands.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "win/gdi.h"
#include "win/gdi_bitmaps.h"

namespace platform {

#define FOR_EACH_DEVICE_CALL(X)        \
    X(SaveDC, 0x001E)                  \
    X(RealizePalette, 0x0035)          \
    X(SetStretchBltMode, 0x0107)       \
    X(SelectPalette, 0x0234)           \
    X(Escape, 0x0626)                  \
    X(BitBlt, 0x0940)                  \
    X(StretchBlt, 0x0B41)              \
    X(SetDIBitsToDevice, 0x0D33)       \
    X(StretchDIBits, 0x0F43)           \
    X(SetBkMode, 0x0102)               \
    X(SetMapMode, 0x0103)              \
    X(SetROP2, 0x0104)                 \
    X(SetPolyFillMode, 0x0106)         \
    X(SetTextCharacterExtra, 0x0108)   \
    X(RestoreDC, 0x0127)               \
    X(InvertRegion, 0x012A)            \
    X(SelectClipRegion, 0x012C)        \
    X(SelectObject, 0x012D)            \
    X(SetTextAlign, 0x012E)            \
    X(SetBkColor, 0x0201)              \
    X(SetTextColor, 0x0209)            \
    X(SetWindowOrg, 0x020B)            \
    X(SetWindowExt, 0x020C)            \
    X(SetViewportOrg, 0x020D)          \
    X(SetViewportExt, 0x020E)          \
    X(OffsetWindowOrg, 0x020F)         \
    X(OffsetViewportOrg, 0x0211)       \
    X(LineTo, 0x0213)                  \
    X(MoveTo, 0x0214)                  \
    X(OffsetClipRgn, 0x0220)           \
    X(FillRegion, 0x0228)              \
    X(Polygon, 0x0324)                 \
    X(Polyline, 0x0325)                \
    X(ExcludeClipRect, 0x0415)         \
    X(IntersectClipRect, 0x0416)       \
    X(Ellipse, 0x0418)                 \
    X(Rectangle, 0x041B)               \
    X(SetPixel, 0x041F)                \
    X(ScaleWindowExt, 0x0410)          \
    X(ScaleViewportExt, 0x0412)        \
    X(TextOut, 0x0521)                 \
    X(RoundRect, 0x061C)               \
    X(PatBlt, 0x061D)                  \
    X(Arc, 0x0817)                     \
    X(Pie, 0x081A)                     \
    X(Chord, 0x0830)                   \
    X(ExtTextOut, 0x0A32)

enum class DeviceCall : uint16_t {
#define X(name, number) name = number,
    FOR_EACH_DEVICE_CALL(X)
#undef X
};

// One call as the device receives it. `values` are the call's integer
// arguments in the API's order (a DWORD raster operation or COLORREF as one
// value); text, points and rectangles travel beside them.
struct DeviceCallArgs {
    DeviceCall call;
    std::initializer_list<LONG> values;
    const char* text = nullptr;
    int text_length = 0;
    const POINT* points = nullptr;
    int point_count = 0;
    const RECT* rect = nullptr;
    const int* dx = nullptr;
    const void* bits = nullptr;         // DIB calls: the bits and their header
    const BITMAPINFO* info = nullptr;
    const void* data = nullptr;         // Escape: the input block
};

struct Dc;
struct FontInstance;
struct TextRun;
struct IntRect;

class DcDevice {
public:
    virtual ~DcDevice() = default;
    // Whether the device takes the call; a call it declines is drawn on the
    // DC's surface as for any DC.
    virtual bool takes(DeviceCall) const noexcept { return true; }
    // Takes one call; returns the result the API call gives.
    virtual LONG take_call(Dc& dc, const DeviceCallArgs& args) noexcept = 0;
    // Offered each run of glyphs about to be drawn on the surface (after its
    // opaque background); true when the device drew the glyphs itself.
    virtual bool draws_text(Dc&, FontInstance&, const TextRun&, const IntRect*) noexcept { return false; }
    // Told of each area of the surface (inside the DC's clipping) that a
    // drawing call painted over whatever lay there, with a paint whose
    // result does not depend on it: of one colour (a surface pixel) or, for
    // a pattern or a picture, of none.
    virtual void painted(Dc&, const IntRect&, std::optional<uint32_t>) noexcept {}
};

} // namespace platform
