// Logical palettes: the entries behind a palette handle, the 20 colours of
// the stock default palette, and the colour a PALETTEINDEX or PALETTERGB
// value stands for in a DC.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "win/gdi_bitmaps.h"

namespace platform {

struct Dc;

std::vector<PALETTEENTRY> default_palette_entries();

// The entries of the palette selected into the DC (the default palette's
// when none is).
std::span<const PALETTEENTRY> dc_palette_entries(Dc& dc);

// The COLORREF as plain red, green and blue: PALETTEINDEX values take the
// entry of the DC's palette (entry 0 past its end); PALETTERGB values keep
// their colour, which the screen shows exactly.
COLORREF resolved_color(Dc& dc, COLORREF color);

} // namespace platform
