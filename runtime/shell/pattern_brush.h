// Pattern brushes made from the 8 x 8 monochrome bitmaps among the
// program's resources.
#pragma once

#include "win/types.h"

// A brush of the bitmap resource `bitmap_id` of the instance, its 0 bits in
// the foreground colour and its 1 bits in the background colour, as a
// monochrome bitmap copied into a colour one with those text and background
// colours. The caller deletes the brush. 0 when the bitmap cannot be loaded
// or the brush not made.
HBRUSH make_pattern_brush(HINSTANCE instance, WORD bitmap_id, COLORREF foreground, COLORREF background);
