// The fill brush of an object style: hollow, solid, or one of the
// program's 8x8 pattern bitmaps in the style's colours.
#pragma once

#include "object_styles.h"

#include "win/gdi.h"

inline constexpr WORD FILL_HOLLOW = 41;
inline constexpr WORD FILL_SOLID = 42;

// The stock NULL_BRUSH for a hollow fill, a solid brush of the fill colour,
// or the pattern brush of the bitmap resource of `instance` whose id is the
// fill pattern (black pixels in the fill colour, white ones in the pattern
// background colour), with the system colours put in for the markers. 0
// when the pattern bitmap cannot be loaded. Delete it with delete_fill_brush.
HBRUSH make_fill_brush(HINSTANCE instance, const ObjectStyle& style);
void delete_fill_brush(HBRUSH brush, const ObjectStyle& style);

// Makes the style's fill brush with its pattern starting at the logical
// point (an object's top-left corner) and selects it into the DC. Returns
// the brush and the object it replaced in `previous`: select that back,
// then delete the brush with delete_fill_brush.
HBRUSH select_fill_brush(HDC hdc, HINSTANCE instance, const ObjectStyle& style, POINT origin, HGDIOBJ* previous);
