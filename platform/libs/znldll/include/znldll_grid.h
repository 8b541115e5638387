// ZNLDLL's spreadsheet grid, the global window class "TBSpreadSheet", and
// the functions through which programs reach it (the ordinal of each is
// given beside it).
//
// Cells and addresses
//   Cells are addressed (column, row), both counted from 1. The header row
//   and the header column are addressed with GRID_HEADER (0x8001, that is
//   -32767 as a 16-bit number; 32769 is taken as the same): row GRID_HEADER
//   is the row of column titles, column GRID_HEADER the column of row
//   titles. An empty title shows the column's letters (A ... Z, AA ...) or
//   the row's number. Every cell holds a text of any length, a background
//   and a text colour, and a font.
//   Where a function takes one cell, a column of -1 stands for the whole
//   row, a row of -1 for the whole column, and (-1, -1) for all cells.
//   A block is two points (POINT: x the column, y the row), top-left and
//   bottom-right; a bottom-right column of -1 means whole rows, a bottom-
//   right row of -1 whole columns, and (-1, -1) no block.
//
// Counts
//   1 to GRID_MAX_COLUMNS columns and 1 to GRID_MAX_ROWS rows; a count
//   outside these limits is refused and changes nothing. A new grid has 10
//   of each. Lowering a count hides the rows or columns past it; they are
//   kept, so that a caller may lower the count and then delete a row or
//   column (the cells below or to the right of it move up into view), and
//   they are emptied when a count grows over them again, so that nothing
//   hidden comes back. The data block keeps only the cells within the counts.
//
// Colours
//   COLORREF values; GRID_DEFAULT_COLOR (-1) is the system colour: the
//   window colour for backgrounds, the window-text colour for texts. Setting
//   a pair where one colour is -1 leaves that colour of each cell as it is;
//   a pair of two -1 gives the cells the system colours again. A colour set
//   for all cells becomes the grid's default, also for rows and columns
//   added later; setting it drops what single cells had of that colour.
//
// Fonts
//   A font given to cells is copied (its LOGFONT), so the caller may free or
//   release its own handle at once. A font given to all cells becomes the
//   grid's default cell font. Cells without a font of their own, and the
//   headers, use the default cell font, else the font of WM_SETFONT, else
//   the system font: this is the grid's standard font.
//
// Sizes (grid units)
//   A column's width is counted in characters: the width of the digit "0"
//   in the standard font. A row's height is counted in points (1/72 inch at
//   the screen's LOGPIXELSY). New columns are 10 characters wide; new rows
//   are as high as the standard font's characters and 4 pixels. The header
//   row and column have sizes too (GRID_HEADER as the row or column).
//
// Options (ordinals 3511 and 3512)
//   GRID_OPTION_REDRAW (8): while it is off the grid does not repaint as its
//     content changes; switching it on repaints the whole grid. On in a new
//     grid.
//   GRID_OPTION_EDITING (18): the user may edit cells in place (typing or a
//     double click). Off in a new grid.
//
// The window
//   Header cells in button face with white and shadow lines, grid lines in
//   the line colour, the cells' colours and fonts, a frame on the current
//   cell, the selected block inverted, scroll bars that move the first row
//   and column shown below and beside the headers.
//   Mouse: a click makes a cell current (and ends any block), a drag selects
//   a block, a click or drag on the header row or column selects whole
//   columns or rows, a drag on a border between two header cells sizes the
//   column or row before it.
//   Keys: the arrows, Tab and Shift+Tab (to the next or previous cell,
//   onto the next or previous row past the end), Enter (the cell below),
//   Home and End (first and last column of the row), Page Up and Page Down
//   (by the rows shown). Moving ends any block.
//   Editing in place (with GRID_OPTION_EDITING): a character typed replaces
//   the current cell's text, a double click edits it; Enter stores the
//   text and moves down, Tab and Shift+Tab store it and move sideways,
//   Escape discards it, and moving the focus out of the grid stores it.
//   The grid sends its parent WM_COMMAND (id, MAKELONG(grid, code)) with
//   GRID_NOTIFY_SETFOCUS (51) when it gains the focus and
//   GRID_NOTIFY_KILLFOCUS (52) when it loses it; the focus moving between
//   the grid and its own editor sends neither.
//
// Every function answers 0 (FALSE, 0.0, a 0 handle) for a window that is no
// grid.
#pragma once

#include <windows.h>

#include <cstdint>

namespace znldll {

inline constexpr char GRID_CLASS[] = "TBSpreadSheet";

inline constexpr int GRID_HEADER = -32767; // 0x8001 as a 16-bit number
inline constexpr int GRID_WHOLE = -1;      // a whole row or column; with both, all cells
inline constexpr int GRID_MAX_COLUMNS = 500;
inline constexpr int GRID_MAX_ROWS = 32767;
inline constexpr int GRID_NEW_COUNT = 10;
inline constexpr COLORREF GRID_DEFAULT_COLOR = 0xFFFFFFFF;

inline constexpr int GRID_OPTION_REDRAW = 8;
inline constexpr int GRID_OPTION_EDITING = 18;

inline constexpr int GRID_NOTIFY_SETFOCUS = 51;
inline constexpr int GRID_NOTIFY_KILLFOCUS = 52;

// ---- Fonts

// Ordinal 2715: gives the cell the font (a copy of it); reserved is 0.
BOOL set_cell_font(HWND grid, int column, int row, HFONT font, int reserved);
// Ordinal 2716: gives every cell of the block the font.
BOOL set_block_font(HWND grid, int column1, int row1, int column2, int row2, HFONT font, int reserved);

// ---- Colours

// Ordinal 2721: sets the cell's colours (see Colours above).
BOOL set_cell_colors(HWND grid, int column, int row, COLORREF background, COLORREF text);
// Ordinal 2722: sets the colours of every cell of the block.
BOOL set_block_colors(HWND grid, int column1, int row1, int column2, int row2, COLORREF background,
                      COLORREF text);
// Ordinal 2723: the cell's colours, GRID_DEFAULT_COLOR for the system
// colour; FALSE and both -1 for a cell outside the grid or a header.
BOOL get_cell_colors(HWND grid, int column, int row, COLORREF* background, COLORREF* text);

// Ordinal 3132: the colour of the client area past the last row and column,
// and the colour of the grid lines (GRID_DEFAULT_COLOR: the system window
// colour, and gray). The runtime sets white and gray.
BOOL set_grid_colors(HWND grid, COLORREF outside, COLORREF lines);

// ---- Rows and columns

// Ordinals 2800 and 2900: set a row's height in points or a column's width
// in characters; FALSE for a negative or unreadable size or a row or column
// beyond GRID_MAX_ROWS or GRID_MAX_COLUMNS.
BOOL set_row_height(HWND grid, int row, double height);
BOOL set_column_width(HWND grid, int column, double width);
// Ordinals 2801 and 2901: the row's height or the column's width.
double get_row_height(HWND grid, int row);
double get_column_width(HWND grid, int column);

// Ordinals 2804 and 2905: insert an empty row or column at the place (1 to
// the count): the rows below or columns to the right move on by one with
// their texts, colours, fonts, titles and sizes, and the last one moves
// past the count. The count does not change (a caller raises it first).
// FALSE for a place outside the grid.
BOOL insert_row(HWND grid, int row);
BOOL insert_column(HWND grid, int column);
// Ordinals 2805 and 2904: delete the row or column: those after it move
// back by one, the hidden ones past the count too. The count does not
// change (a caller lowers it first). The place may be 1 to the count + 1,
// the last one being the row or column that lowering the count just hid.
BOOL delete_row(HWND grid, int row);
BOOL delete_column(HWND grid, int column);

// Ordinals 3118 and 3120: set the counts (see Counts above); FALSE for a
// count outside the limits. The current cell and the block are brought
// within the new counts.
BOOL set_column_count(HWND grid, int count);
BOOL set_row_count(HWND grid, int count);
// Ordinals 3119 and 3121.
int get_column_count(HWND grid);
int get_row_count(HWND grid);

// ---- Texts

// Ordinal 3001: sets the cell's text (a header cell's is its title); FALSE
// for a cell outside the counts, or the corner of the headers.
BOOL set_cell_text(HWND grid, int column, int row, LPCSTR text);
// Ordinal 3002: sets every cell of the block to the text.
BOOL set_block_text(HWND grid, int column1, int row1, int column2, int row2, LPCSTR text);
// Ordinal 3003: copies the cell's text into the buffer of `size` bytes, cut
// to size - 1 characters and always NUL-terminated; returns the number of
// characters copied (0 for an empty cell, a cell outside the grid, or no
// buffer).
int get_cell_text(HWND grid, int column, int row, LPSTR buffer, int size);
// Ordinal 3004: the length of the cell's whole text.
LONG get_cell_text_length(HWND grid, int column, int row);
// Ordinal 3808: the cell's text read as a number (the rules of ordinal 809:
// the whole text, blanks before and after aside) into *value. A cell that
// holds no number (empty, or any other text, such as "12 kg") gives 0.0 and
// FALSE.
BOOL get_cell_number(HWND grid, int column, int row, double* value);
// Ordinal 3810: empties the cell (its text, colours and font; addressed as
// above, so (-1, -1) empties every cell and the defaults); the titles,
// sizes and counts stay.
BOOL clear_cells(HWND grid, int column, int row);

// ---- Current cell and block

// Ordinal 3116: the current cell; FALSE (and 0, 0) when there is none.
BOOL get_current_cell(HWND grid, int* column, int* row);
// Ordinal 3117: makes the cell current and shows it; (-1, -1) leaves no
// current cell. FALSE, nothing changed, for a cell outside the grid.
BOOL set_current_cell(HWND grid, int column, int row);
// Ordinal 3126: the selected block; FALSE (and both points -1, -1) when
// none is selected.
BOOL get_selected_block(HWND grid, POINT* top_left, POINT* bottom_right);
// Ordinal 3127: selects the block (its corners in any order, cut to the
// counts); a bottom-right point of (-1, -1) ends the selection. FALSE when
// the block lies outside the grid.
BOOL select_block(HWND grid, const POINT* top_left, const POINT* bottom_right);

// ---- The data block

// Ordinal 3301: a new movable global block holding the grid's content (the
// caller owns it) and its size in *size (size may be null); reserved is 0.
// 0 when memory is short.
HGLOBAL save_grid_data(HWND grid, DWORD* size, int reserved);
// Ordinal 3303: replaces the grid's content by the one the block holds.
// The block comes from form files, so it is read as outside input: a block
// that is damaged in any way is refused whole, with FALSE, and the grid is
// left empty (its texts, colours, fonts, titles and sizes gone, its counts
// kept).
BOOL load_grid_data(HWND grid, const void* data, DWORD size);

// ---- Options

// Ordinal 3511: sets an option (see Options above) to 0 or 1; returns its
// previous value, -1 for an option the grid does not know.
int set_grid_option(HWND grid, int option, int value);
// Ordinal 3512: the option's value, -1 for an unknown option.
int get_grid_option(HWND grid, int option);

// ---- Pixels and grid units

// Ordinals 3701 and 3703: a column width in pixels to characters and back.
double pixels_to_width(HWND grid, int pixels);
int width_to_pixels(HWND grid, double width);
// Ordinals 3702 and 3704: a row height in pixels to points and back; all
// rows share the unit, so the row only names which one is meant.
double pixels_to_height(HWND grid, int row, int pixels);
int height_to_pixels(HWND grid, int row, double height);

// Ordinal 3707: the cell under a client point, GRID_HEADER for the header
// row or column; FALSE (and 0, 0) outside every cell.
BOOL cell_at_point(HWND grid, int* column, int* row, int x, int y);

// Ordinal 3811: repaints the cells of the block.
BOOL redraw_block(HWND grid, int column1, int row1, int column2, int row2);

} // namespace znldll
