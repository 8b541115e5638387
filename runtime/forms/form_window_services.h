// What the form model asks of the form windows that show its records: the
// shell (form window, view and selection) and the object controls implement
// these, and the form model calls them when it deletes objects from a shown
// record, saves a window's form with its option list's items and its
// grids' cells, or saves a form with its field procedures.
#pragma once

#include "form_record.h"

// Inverts the selection marks of the object in window word 2.
void draw_selection(HWND form_window);

// A form rectangle in the device coordinates of the form's scrolled mapping.
RECT form_rect_to_device(HWND form_window, const RECT& r);

// Invalidates the object's area (a Line with 8 pixels more on every side)
// with erasing and updates the window, except for an Input Box. Nothing for
// an index outside the objects.
void invalidate_object(HWND form_window, int index);

// The area of a Line whose rectangle holds its two ends, in either order,
// with `margin` pixels more on every side: a line drawn right to left or
// upwards has its left right of its right or its top below its bottom, an
// empty rectangle that would repaint nothing of it.
RECT line_area(const RECT& ends, int margin);

// The items of an option list control as a new text block (the caller owns
// it; the block may be larger than its text); 0 when it gives none.
HGLOBAL option_list_text(HWND control);

// The data of an Extended Table's grid window as a new block (the caller
// frees it); 0 when memory is short.
HGLOBAL grid_save_data(HWND grid);

// Before a Data Field of a shown record is freed: hides the form window's
// editor when it serves this field, then frees the record's heap texts
// (value, raw, procedure, further and help texts).
void release_data_field(HWND form_window, const FormObject& object);

// Makes the form's field procedures anew before a save: clears the
// reference mark of every object and frees the compiled module, writes the
// Control and Evaluation procedures of the Input Boxes and Data Fields as
// one script source (marking the objects they reference) and has CODEWELL
// compile it into the form's module. A field whose range or expression
// cannot be written, or a compile that gives no module, shows "Field
// options are lost" and leaves the form without a module; a form without
// field procedures starts no compiler and keeps no module.
void build_form_control_program(HGLOBAL record);
