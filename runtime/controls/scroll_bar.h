// Scroll Bar objects: standard "SCROLLBAR" controls whose range comes from
// the first four bytes of the object's data block (16-bit minimum, then
// 16-bit maximum; 0 to 255 without one). Their scroll messages reach the
// form window, which turns them into the object's events.
#pragma once

#include "form_record.h"

#include "win/user.h"

// The range of a Scroll Bar without a data block.
inline constexpr int DEFAULT_SCROLL_MINIMUM = 0;
inline constexpr int DEFAULT_SCROLL_MAXIMUM = 255;

// Creates the object's scroll bar hidden at the rectangle, subclasses it,
// gives it its range and shows it when asked. The data block stays with the
// object. 0 when CreateWindow failed.
HWND create_scroll_bar(FormObject& object, HWND form_window, int left, int top, int right, int bottom, BOOL show);

// Gives a new scroll bar SCROLLNEWPROC; the first one gives the class
// procedure that is kept for the run.
void subclass_scroll_bar(HWND scroll_bar, HINSTANCE instance);

// The window style of the object's record (or the kind's default) and the
// range of its data block.
DWORD get_scroll_style(const FormObject& object, int* minimum, int* maximum);
