// The painting of a form window's client area: the lazy creation, stacking
// and showing of the objects' child controls, the drawing of every object
// without a control of its own (shapes, picture and text boxes, Data
// Fields), and the owner-drawn faces of Button objects. Child controls paint
// themselves.
#pragma once

#include "object_styles.h"
#include "shell/object_drawing.h"

#include "win/controls.h"
#include "win/user.h"

// WM_PAINT of a form window: creates missing controls, then draws the
// exposed, shown objects in array order (later ones over earlier ones).
void paint_form_window(HWND form_window);

// WM_DRAWITEM of a Button object; 0 when the item is not a button or belongs
// to no object, else 1.
int draw_button_item(HWND form_window, const DRAWITEMSTRUCT* item);

// Draws a Picture/Text Box's (or a Button's) bitmap, metafile or text into a
// rectangle in the DC's logical coordinates.
void draw_picture_object(HWND form_window, HDC hdc, int index, const RECT& rect);

// Draws a Data Field's value into `rect` (the value area is taken out of it)
// and yields the label rectangle; FALSE, drawing nothing, when the value
// font cannot be had. In twips the printer's layout and fonts serve.
BOOL draw_field_value(HDC hdc, RECT* rect, RECT* label_rect, FieldValue& field, HGLOBAL label_text,
                      DrawingUnits units = DrawingUnits::ScreenPixels);

// Puts a newly made control into the z-order after the control of the first
// later object that has one (none: the top), so that controls stack in array
// order, and shows it unless the object is hidden. A Button made checked gets
// BM_SETCHECK and loses the checked bit.
void stack_object_control(FormObject* objects, int count, int index);
