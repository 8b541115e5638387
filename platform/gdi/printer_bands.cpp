// The PDF printer's bands (see printer_bands.h).
#include "gdi/printer_bands.h"

#include <algorithm>

#include "gdi/dc.h"
#include "win/profile.h"

namespace platform {

// Turns a printer's WIN.INI settings into the list of bands for a page, then decides whether a
// band drops a drawing call and what the caller is told. PrinterDevice builds the list once, from
// the settings and the page size, and hands the bands out in order. While a band is current,
// band_drops sorts a call with drawing_kind and checks the band's flags; a dropped call is
// answered by dropped_call_result. No state is kept here between calls, but a dropped LineTo
// changes the DC.
PrinterSettings read_printer_settings(LPCSTR device, int page_height)
{
    // GetProfileInt gives an unsigned 16-bit number (a negative setting
    // comes back above 32767).
    PrinterSettings s;
    int bands = GetProfileInt(device, "Bands", 1);
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs. On a page of 3300
    // rows, 0 becomes 1 and 5000 becomes 3300, so no band is empty.
    s.band_count = std::clamp(bands, 1, std::max(1, page_height));
    s.has_text_band = GetProfileInt(device, "TextBand", 0) != 0;
    s.has_pattern_rects = GetProfileInt(device, "DrawPatternRect", 1) != 0;
    s.takes_dibs = GetProfileInt(device, "DibToDevice", 1) != 0;
    return s;
}

std::vector<PrinterBand> page_bands(const PrinterSettings& settings, int page_width, int page_height)
{
    std::vector<PrinterBand> bands;
    bool has_text_band = settings.has_text_band;
    if (has_text_band)
        bands.push_back({IntRect{0, 0, page_width, page_height}, true, false});
    int count = settings.band_count;
    for (int i = 0; i < count; ++i) {
        // Integer division spreads the remainder over the bands, so they
        // meet without gap or overlap and the last ends at the page's foot.
        int top = static_cast<int>(static_cast<long long>(page_height) * i / count);
        // The same formula with i + 1, so this bottom equals the next band's top: 3300 rows in 7
        // bands give 0-471, 471-942, 942-1414 and so on.
        int bottom = static_cast<int>(static_cast<long long>(page_height) * (i + 1) / count);
        // Without a text band, each graphics band must take text too, or text would be dropped
        // from the whole page.
        bands.push_back({IntRect{0, top, page_width, bottom}, !has_text_band, true});
    }
    return bands;
}

DrawingKind drawing_kind(DeviceCall call)
{
    switch (call) {
    case DeviceCall::TextOut:
    case DeviceCall::ExtTextOut: return DrawingKind::Text;
    case DeviceCall::BitBlt:
    case DeviceCall::StretchBlt:
    case DeviceCall::SetDIBitsToDevice:
    case DeviceCall::StretchDIBits:
    case DeviceCall::InvertRegion:
    case DeviceCall::FillRegion:
    case DeviceCall::LineTo:
    case DeviceCall::Polygon:
    case DeviceCall::Polyline:
    case DeviceCall::Ellipse:
    case DeviceCall::Rectangle:
    case DeviceCall::SetPixel:
    case DeviceCall::RoundRect:
    case DeviceCall::PatBlt:
    case DeviceCall::Arc:
    case DeviceCall::Pie:
    case DeviceCall::Chord: return DrawingKind::Graphics;
    // Escape counts as state, so a text-only band doesn't drop it.
    case DeviceCall::SaveDC:
    case DeviceCall::RealizePalette:
    case DeviceCall::SetStretchBltMode:
    case DeviceCall::SelectPalette:
    case DeviceCall::Escape:
    case DeviceCall::SetBkMode:
    case DeviceCall::SetMapMode:
    case DeviceCall::SetROP2:
    case DeviceCall::SetPolyFillMode:
    case DeviceCall::SetTextCharacterExtra:
    case DeviceCall::RestoreDC:
    case DeviceCall::SelectClipRegion:
    case DeviceCall::SelectObject:
    case DeviceCall::SetTextAlign:
    case DeviceCall::SetBkColor:
    case DeviceCall::SetTextColor:
    case DeviceCall::SetWindowOrg:
    case DeviceCall::SetWindowExt:
    case DeviceCall::SetViewportOrg:
    case DeviceCall::SetViewportExt:
    case DeviceCall::OffsetWindowOrg:
    case DeviceCall::OffsetViewportOrg:
    case DeviceCall::MoveTo:
    case DeviceCall::OffsetClipRgn:
    case DeviceCall::ExcludeClipRect:
    case DeviceCall::IntersectClipRect:
    case DeviceCall::ScaleWindowExt:
    case DeviceCall::ScaleViewportExt: return DrawingKind::State;
    }
    return DrawingKind::State;
}

bool band_drops(const PrinterBand& band, DeviceCall call)
{
    switch (drawing_kind(call)) {
    // State calls pass in each band, since later drawing depends on the attributes they set.
    case DrawingKind::State: return false;
    case DrawingKind::Text: return !band.takes_text;
    case DrawingKind::Graphics: return !band.takes_graphics;
    }
    return false;
}

LONG dropped_call_result(Dc& dc, const DeviceCallArgs& args)
{
    // An argument the call did not pass reads as 0.
    auto value = [&](size_t i) { return i < args.values.size() ? args.values.begin()[i] : 0; };
    if (args.call == DeviceCall::LineTo) {
        // The next LineTo starts from this point, even if this line was dropped.
        dc.attributes.current_x = static_cast<int>(value(0));
        dc.attributes.current_y = static_cast<int>(value(1));
        return TRUE;
    }
    if (args.call == DeviceCall::SetPixel)
        return value(2); // the colour
    // SetDIBitsToDevice answers its scan lines, StretchDIBits the source's
    // height: both are the eighth value.
    if (args.call == DeviceCall::SetDIBitsToDevice || args.call == DeviceCall::StretchDIBits)
        return value(7);
    return TRUE;
}

} // namespace platform
