// The style changes that scripts and native handlers make to an object of a
// form window: fill pattern, fill and text colours, border, text-drawing
// flags, and the repaint that shows them. Each takes the form window and the
// object's index; a negative index (or an object without a style record)
// changes nothing and returns the value given.
#pragma once

#include "win/types.h"

// The fill pattern (41 hollow, 42 solid, else a pattern bitmap id);
// repaints when it changed. Returns the pattern given.
WORD set_object_fill_pattern(HWND form_window, int index, WORD pattern);

// Store the fill colour, repaint and return the old one. An Extended Table
// with a window gives the colour to the grid's selected cells instead and
// returns the grid's answer, repainting nothing.
COLORREF store_object_back_color(HWND form_window, int index, COLORREF color);
COLORREF set_object_back_color(HWND form_window, int index, COLORREF color);

// Store the text colour (second = 1: a Data Field's value colour; other
// kinds take it as their text colour), repaint and return the old one. An
// Extended Table with a window passes the colour to the grid as above.
COLORREF store_object_text_color(HWND form_window, int index, COLORREF color, int second);
COLORREF set_object_text_color(HWND form_window, int index, COLORREF color);

// A colour of NO_CHANGE (all bits set) keeps the border colour and a width
// of -1 the width; a new width also sets the pen style (solid above 0, none
// for 0). Repaints when anything changed. Returns 1 when anything changed,
// else 0; the width given for a negative index.
inline constexpr COLORREF NO_CHANGE = 0xFFFFFFFF;
int set_object_border(HWND form_window, int index, COLORREF color, int width);

// The DrawText flags; repaints and returns the old ones.
WORD set_object_text_format(HWND form_window, int index, WORD flags);

// Which colour get_object_color reads: any value other than 1 to 3 reads
// the fill colour.
inline constexpr int COLOR_FILL = 0;
inline constexpr int COLOR_TEXT = 1;
inline constexpr int COLOR_BORDER = 2;
inline constexpr int COLOR_SECOND_TEXT = 3;  // text colour for kinds other than Data Field
// -1 when the object has no style; for a negative index the form colour
// (COLOR_FILL) or -1.
COLORREF get_object_color(HWND form_window, int index, int which);

// Shows a style change: nothing for a hidden object; an Input Box gives its
// control's text to its data and loses the control, which is made again
// with the new style; every other object has its control and rectangle
// invalidated and the window updated at once.
void invalidate_object_style(HWND form_window, int index);
