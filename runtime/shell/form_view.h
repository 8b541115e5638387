// The view of a form in its window: a page of 22 by 22 logical inches,
// scrolled in steps of one logical inch, and the mapping of the form's pixel
// coordinates onto the client area; the invalidation of objects after a
// change. Scroll ranges and positions live in the FormRecord header (in
// scroll units); the record's pixels-per-inch fields give the unit's size.
// The mapping of one rectangle and the invalidation of one object are also
// what the form model asks of a window: they are declared with its other
// requests in forms/form_window_services.h.
#pragma once

#include "shell/shell.h"

#include "form_record.h"

// The page is this many scroll units on each axis.
inline constexpr int scroll_page_units = 22;

// WM_HSCROLL and WM_VSCROLL: move the position by the scroll code's step,
// clamped to the range, and scroll the window by as many inches.
void scroll_form_horizontally(HWND form_window, WORD scroll_code, int thumb_position);
void scroll_form_vertically(HWND form_window, WORD scroll_code, int thumb_position);

// WM_SIZE: recomputes the ranges (client width in the low word of `size`,
// height in the high word) and applies ranges and positions to the window's
// scroll bars.
void update_form_scroll_ranges(HWND form_window, DWORD size);

// Sets the form mapping on a DC: MM_TEXT with the window origin at the given
// point, so that logical coordinates are the form's own pixels.
void set_form_mapping(HDC hdc, int origin_x, int origin_y);

// Invalidates the value area of a Data Field.
void redraw_object_text(HWND form_window, int index);
