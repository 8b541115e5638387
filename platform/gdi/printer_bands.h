// How the PDF printer bands a page, as the banding drivers of Windows 3.x
// did, from the settings in the device's WIN.INI section:
//
//   "Bands"            horizontal graphics bands a page is split into (1)
//   "TextBand"         1: each page starts with one whole-page band that
//                      takes text only, and the graphics bands take
//                      graphics only (0: every band takes both)
//   "DrawPatternRect"  0: the printer lacks the DRAWPATTERNRECT escape (1)
//   "DibToDevice"      0: RASTERCAPS lacks RC_DIBTODEV (1)
//
// In a band, drawing is clipped to the band; a band that takes text only
// keeps text and DRAWPATTERNRECT and drops every other drawing call, a band
// that takes graphics only drops text. Outside banding (before a page's
// first NEXTBAND, or when a job uses NEWFRAME alone) the whole page takes
// everything.
#pragma once

#include <vector>

#include "gdi/device.h"
#include "gdi/region.h"

namespace platform {

struct PrinterSettings {
    int band_count = 1;
    bool has_text_band = false;
    bool has_pattern_rects = true;
    bool takes_dibs = true;
};

// The settings of WIN.INI [device]; values out of range keep to the
// nearest sound one (at least one band, at most one band a pixel row).
PrinterSettings read_printer_settings(LPCSTR device, int page_height);

struct PrinterBand {
    IntRect rect; // device units
    bool takes_text = true;
    bool takes_graphics = true;
};

// The bands NEXTBAND hands out for one page, in order: the text band when
// there is one, then the graphics bands from the top down. The empty band
// that ends the page is not in the list.
std::vector<PrinterBand> page_bands(const PrinterSettings& settings, int page_width, int page_height);

// What a drawing call puts on the page: nothing (it sets state), text, or
// graphics.
enum class DrawingKind { State, Text, Graphics };
DrawingKind drawing_kind(DeviceCall call);

// Whether a band drops the call.
bool band_drops(const PrinterBand& band, DeviceCall call);

// What a dropped call answers, as if it had been drawn (a LineTo still moves
// the current position).
LONG dropped_call_result(Dc& dc, const DeviceCallArgs& args);

} // namespace platform
