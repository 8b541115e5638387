// The content of a spreadsheet grid, as its data block keeps it: counts,
// cells with their texts, colours and fonts, the titles and sizes of rows
// and columns, the defaults, and the fonts in use. No window and no GDI
// here: grid_state.h adds what the window needs.
//
// Inside the library the header row and column are number 0 (the callers'
// GRID_HEADER is turned into 0 at the door, grid_ordinals.cpp) and -1 is
// GRID_WHOLE.
//
// Invariants:
//  1. `rows[r - 1]` holds the cells of row r that are not empty, sorted by
//     column, each column at most once; rows past `rows.size()` hold none.
//  2. Cells, titles and sizes past the counts are hidden, not gone (see
//     znldll_grid.h, Counts); `set_count` empties those it brings back.
//  3. A font number is 0 (none: the default) or 1 to `fonts.size()`.
#pragma once

#include "znldll_grid.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace znldll {

inline constexpr int HEADER = 0;
inline constexpr double DEFAULT_SIZE = -1.0;    // a row or column of the default size
inline constexpr double NEW_COLUMN_WIDTH = 10.0; // characters
inline constexpr size_t MAX_FONTS = 0xFFFF;

struct GridCell {
    uint16_t column = 0;
    uint16_t font = 0;
    COLORREF background = GRID_DEFAULT_COLOR;
    COLORREF foreground = GRID_DEFAULT_COLOR;
    std::string text;

    bool is_empty() const
    {
        return text.empty() && font == 0 && background == GRID_DEFAULT_COLOR && foreground == GRID_DEFAULT_COLOR;
    }
};

struct GridRow {
    std::vector<GridCell> cells;
};

// A row or column as a whole: its title and its size in grid units.
struct GridLine {
    std::string title;
    double size = DEFAULT_SIZE;
};

enum class Axis { Rows, Columns };

// Cells from (column1, row1) to (column2, row2), all within the counts.
struct CellRange {
    int column1, row1, column2, row2;
};

struct GridContent {
    int column_count = GRID_NEW_COUNT;
    int row_count = GRID_NEW_COUNT;
    std::vector<GridRow> rows;
    std::vector<GridLine> column_lines; // [column - 1]
    std::vector<GridLine> row_lines;    // [row - 1]
    GridLine header_column;             // the column of row titles (its size)
    GridLine header_row;                // the row of column titles (its size)
    COLORREF background = GRID_DEFAULT_COLOR;
    COLORREF foreground = GRID_DEFAULT_COLOR;
    uint16_t font = 0; // the default cell font
    std::vector<LOGFONT> fonts;
};

int count_of(const GridContent& g, Axis axis);
int max_count(Axis axis);

// The cell, or null for an empty one (also outside the grid).
const GridCell* find_cell(const GridContent& g, int column, int row);
// The cell, made when it is missing; column and row 1 to their maximums.
GridCell& cell_for_change(GridContent& g, int column, int row);
// Drops the cell when nothing sets it apart from an empty one.
void drop_if_empty(GridContent& g, int column, int row);

// The title and size of row or column `number` (HEADER for the header
// column or row); null past what is kept.
const GridLine* find_line(const GridContent& g, Axis axis, int number);
GridLine& line_for_change(GridContent& g, Axis axis, int number);

// Sets a count (see znldll_grid.h, Counts); false outside 1 to the maximum.
bool set_count(GridContent& g, Axis axis, int count);
// Moves the rows or columns from `number` on by one (insert) or back by one
// over `number` (remove); what moves past the maximum is gone.
void insert_line(GridContent& g, Axis axis, int number);
void remove_line(GridContent& g, Axis axis, int number);

// The cells that (column, row) names with -1 for whole rows, whole columns
// or all cells; false when they lie outside the grid or name a header.
bool target_range(const GridContent& g, int column, int row, CellRange* range);
// A block (its corners in any order, -1 in the second point running to the
// count); false when it lies wholly outside the grid or touches a header.
bool block_range(const GridContent& g, int column1, int row1, int column2, int row2, CellRange* range);
bool is_whole_grid(const GridContent& g, const CellRange& range);

// The font number of the LOGFONT, added to the fonts when new; 0 (the
// default font) once MAX_FONTS fonts are kept. The face name must be NUL-
// padded, as `normal_font` leaves it, so that equal fonts compare equal.
uint16_t font_number(GridContent& g, const LOGFONT& font);
// The font with its face name ended and NUL-padded.
LOGFONT normal_font(const LOGFONT& font);

} // namespace znldll
