// The query window's result grid "resultable": one column per result
// column, row 1 its expression, row 2 its header, row 3 its sort text and
// rows 4 and below its compute rows, one per break. The objects around it follow the
// current cell: the editor "ediresu" with its label "colhead", the insert
// button "inscol" and the aggregate button "agg".
#pragma once

#include "win/types.h"

#include <cstdint>

inline constexpr int16_t RESULT_EXPRESSION_ROW = 1;
inline constexpr int16_t RESULT_HEADER_ROW = 2;
inline constexpr int16_t RESULT_SORT_ROW = 3;
inline constexpr int16_t RESULT_FIRST_BREAK_ROW = 4;

// An event of the grid: a click shows the current expression or header in
// the editor, a drop onto "bin" deletes the current column; then the
// objects around the grid follow its current cell.
void result_grid_event(HWND window, WORD event, const char* first);
// The editor's text into the current expression or header cell (an empty
// editor leaves the cell), then on to the next column of the row, the
// first after the last.
void store_result_cell(HWND window);
// An empty column inserted at the current one, or appended when none is
// current: its number.
int16_t add_empty_result_column(HWND window);
// add_empty_result_column, the new column's expression cell current and
// the editor focused.
void insert_result_column(HWND window);
// "inscol", "colhead", "ediresu" and "agg" as the current cell asks: with a
// current expression or header cell the insert button reads "Ins col" and
// the editor shows; otherwise "Add col", the editor hidden and emptied.
void show_result_cell_state(HWND window);
