// What the files of the grid wrappers share: the import table, the window
// style of new grids and the translations of addresses and colours.
#pragma once

#include "controls/controls.h"
#include "controls/grid_library.h"

#include "form_record.h"

// The window style of a new grid, and of one whose object has no record.
inline constexpr DWORD GRID_WINDOW_STYLE = 0x40B10080;

// A row or column as the grid takes it: 0, the header, is GRID_HEADER.
inline int grid_address(int row_or_column) { return row_or_column == 0 ? znldll::GRID_HEADER : row_or_column; }

// A colour as the grid takes it: the form's SYSTEM_COLOR is the grid's
// GRID_DEFAULT_COLOR.
COLORREF grid_color(COLORREF color);
