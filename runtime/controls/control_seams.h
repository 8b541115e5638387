// What the object controls need from pieces that are not built yet: the
// field Control and Evaluation procedures, the table and the spreadsheet
// grid. Each answers as if its piece had nothing to say
// until the piece lands; then its body calls that piece, and the controls
// stay as they are.
#pragma once

#include "shell/drag_records.h"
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

// The cell of a Table control under a point of its client area: 1 and the
// row and column (a title cell: row 0). Answers 0 until the table exists.
int table_cell_at_point(HWND table, POINT point, WORD* row, WORD* column);
// The same for a spreadsheet grid. Answers 0 until the grid exists.
int grid_cell_at_point(HWND grid, POINT point, WORD* row, WORD* column);
// Gives the grid's selected cells a background (text = 0) or text colour
// (text = 1); the grid's answer. Answers 0 until the grid exists.
COLORREF grid_set_selection_color(HWND grid, COLORREF color, int text);
