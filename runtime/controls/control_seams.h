// What the object controls need from pieces that are not built yet: the
// field Control and Evaluation procedures, the spreadsheet grid and the drag
// records between windows. Each answers as if its piece had nothing to say
// until the piece lands; then its body calls that piece, and the controls
// stay as they are.
#pragma once

#include "win/types.h"

// Whether the field whose control is `control` may be left (its Control
// procedure and range check agree); 0 refuses. Answers 1 until field
// procedures exist.
int validate_object_on_leave(HWND form_window, HGLOBAL record, HWND control);

// Runs the Evaluation procedures of the form's fields (a null or empty
// selector: all of them); 1 when at least one ran. Answers 0 until field
// procedures exist.
int run_evaluation_procedures(HWND form_window, LPCSTR selector);

// Applies a font to the current selection of a spreadsheet grid; 1 when it
// went somewhere. Answers 0 until the grid exists.
int grid_set_selection_font(HWND grid, HFONT font);

// Sends the record of an object dragged out of `source_window` to the form
// window under the release point (in screen coordinates). Does nothing until
// drag records exist.
void begin_object_drag(HWND source_window, LPCSTR source_name, HWND target_window, POINT screen_point);
