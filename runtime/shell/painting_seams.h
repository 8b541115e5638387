// What form painting needs from other pieces: the object controls, and the
// value layout and display text of Data Fields, which answer as "none" until
// their piece lands; then their bodies call that piece, and the painter
// stays as it is.
#pragma once

#include "object_styles.h"
#include "forms/forms.h"

#include "win/user.h"

// Creates the hidden child control of an object at a device rectangle of the
// form window (see controls/object_controls.h); 0 when none was made.
HWND create_object_control(FormObject& object, HWND form_window, const RECT& device_rect);

// Splits a Data Field's inner rectangle into the value rectangle (in place)
// and the rectangle of its label text (a text block or 0), and returns the value font from the GdiCache for
// the caller to release; 0, leaving both rectangles alone, while the value
// layout of Data Fields is not available.
HFONT layout_field_value(HDC hdc, FieldValue& field, HGLOBAL label_text, RECT* value_rect, RECT* label_rect);

// The display text of a Data Field's value as a heap-1 string, which the
// caller frees; 0 while value texts of Data Fields are not available.
HeapBlock field_display_text(const FieldValue& field);
