// The fill patterns of object styles and the brushes made of them.
#pragma once

#include "object_styles.h"

#include "win/gdi.h"

inline constexpr WORD FILL_HOLLOW = 41;
inline constexpr WORD FILL_SOLID = 42;
inline constexpr WORD FIRST_FILL_PATTERN = 401;
inline constexpr WORD LAST_FILL_PATTERN = 415;

// A brush of the 8x8 monochrome pattern `pattern_id` (401 to 415) whose
// black pixels take the foreground colour and whose white pixels take the
// background colour, held in a colour bitmap so that the brush keeps its
// colours on any DC. The caller deletes the brush; 0 for an unknown pattern
// or when no bitmap can be made.
HBRUSH make_pattern_brush(WORD pattern_id, COLORREF foreground, COLORREF background);

// The fill brush of a style: the stock NULL_BRUSH for a hollow fill, a solid
// brush of the fill colour, or the pattern brush of the fill pattern, with
// the system colours put in for the markers. Delete it with
// delete_fill_brush.
HBRUSH make_fill_brush(const ObjectStyle& style);
void delete_fill_brush(HBRUSH brush, const ObjectStyle& style);
