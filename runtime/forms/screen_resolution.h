// The screen's resolution and the fonts that form files store in twips.
#pragma once

#include "win/gdi.h"

// LOGPIXELSX and LOGPIXELSY of the screen, kept at start-up. Every twips
// conversion of the runtime uses them (x values with the first, y values with
// the second).
extern WORD screen_dpi_x;
extern WORD screen_dpi_y;

// Reads LOGPIXELSX and LOGPIXELSY of the screen into screen_dpi_x and
// screen_dpi_y. Returns FALSE, leaving them alone, when the screen has no
// device context.
BOOL read_screen_resolution();

// The system font with its height in twips and width 0.
LOGFONT system_font_in_twips();
