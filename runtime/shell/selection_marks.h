// The marks of the selected object on a form: eight handles around its
// rectangle and, for a Group, a frame around each member. Every mark is
// drawn by inverting, so drawing it twice erases it. draw_selection (in
// forms/form_window_services.h) draws the marks of the object in window
// word 2.
#pragma once

#include "win/gdi.h"

// Eight 8 x 8 squares inverted on the corners and edge midpoints of the
// rectangle.
void draw_selection_handles(HDC hdc, const RECT& rect);

// A one-pixel frame one pixel outside the rectangle from top_left to
// bottom_right, inverted with cyan for the first member of a group and
// yellow for the others.
void draw_member_frame(HDC hdc, POINT top_left, POINT bottom_right, BOOL first);
