// The wrappers through which the runtime reaches the cells of a grid: the
// current cell, cell texts and counts, the selected block, rows and columns,
// sizes in pixels, searches, colours, fonts and the cell under a point.
//
// The wrappers take (row, column), ZNLDLL takes (column, row); row and
// column 0 become GRID_HEADER on the way.
#include "controls/grid_cells.h"

#include "win/kernel_text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Thin calls into the shared `grid_library` table, so replacing an entry there changes what these
// wrappers reach. The grid itself holds all state; nothing is cached here, and counts, selection
// and current cell are asked for again on each call. Colour and font setters act on the selected
// block first and fall back to the current cell. Inserting, deleting and writing texts also adjust
// the row or column count, and do so before the cells are touched. Positions read from the grid
// are handed back without turning GRID_HEADER into 0 again, except that the point lookup raises
// negative ones to 0.
GridLibrary& grid() { return grid_library; }

// The grid's points hold the column in x and the row in y, so row 2, column 5 becomes {5, 2}. Both
// values are cut to 16 bits.
POINT grid_point(int row, int column)
{
    return POINT{static_cast<int16_t>(grid_address(column)), static_cast<int16_t>(grid_address(row))};
}

// Whether the grid has a block selected, with its corners.
bool selected_block(HWND window, POINT* top_left, POINT* bottom_right)
{
    return grid().get_selected_block(window, top_left, bottom_right) != FALSE;
}

// Gives the selected block, else the current cell, the colour pair;
// returns the current cell's pair read back, both -1 without a current cell.
void set_selection_colors(HWND window, COLORREF background, COLORREF text, COLORREF* back_now, COLORREF* text_now)
{
    POINT top_left{}, bottom_right{};
    int column = 0, row = 0;
    // Asked for even when a block is selected, because the read-back at the end needs the current
    // cell as well as the fallback does.
    bool has_current = grid().get_current_cell(window, &column, &row) != FALSE;
    if (selected_block(window, &top_left, &bottom_right))
        grid().set_block_colors(window, top_left.x, top_left.y, bottom_right.x, bottom_right.y, background, text);
    else if (has_current)
        grid().set_cell_colors(window, column, row, background, text);
    *back_now = *text_now = znldll::GRID_DEFAULT_COLOR;
    // Runs after the colours are set, so the caller sees the new state, not the previous one. With
    // a block selected, this is still the current cell's pair, not one taken from the block.
    if (has_current)
        grid().get_cell_colors(window, column, row, back_now, text_now);
}

// Whether the cell's whole text is `text`, ignoring case; an empty cell
// never is.
bool cell_equals(HWND window, int column, int row, const char* text, size_t length)
{
    LONG cell_length = grid().get_cell_text_length(window, column, row);
    // Comparing lengths first spares fetching the text of most cells that cannot match.
    if (cell_length <= 0 || static_cast<size_t>(cell_length) != length)
        return false;
    // One byte more than the text, for the NUL; the size passed to the grid counts it too.
    std::string cell(length + 1, '\0');
    grid().get_cell_text(window, column, row, cell.data(), static_cast<int>(cell.size()));
    return lstrcmpi(cell.c_str(), text) == 0;
}

// Each cell of the new row or column takes the colours of its neighbour.
void copy_colors(HWND window, int from_column, int from_row, int to_column, int to_row)
{
    COLORREF background = 0, text = 0;
    grid().get_cell_colors(window, from_column, from_row, &background, &text);
    grid().set_cell_colors(window, to_column, to_row, background, text);
}

} // namespace

BOOL grid_get_active_cell(HWND window, int* row, int* column)
{
    return grid().get_current_cell(window, column, row);
}

BOOL grid_set_active_cell(HWND window, int row, int column)
{
    return grid().set_current_cell(window, grid_address(column), grid_address(row));
}

int grid_get_cell_text(HWND window, int row, int column, char* buffer, int size)
{
    return grid().get_cell_text(window, grid_address(column), grid_address(row), buffer, size);
}

// The row travels in the low word and the column in the high word. The grid grows to hold the cell
// but never shrinks: writing row 5, column 3 into a 2 by 2 grid leaves it with 5 rows and 3
// columns. Header position 0 never exceeds a count, so titles cause no growth.
BOOL grid_set_cell_text(HWND window, DWORD row_column, const char* text)
{
    int row = LOWORD(row_column);
    int column = HIWORD(row_column);
    // Checked before either count changes, so a refused position leaves the grid as it was.
    if (row > znldll::GRID_MAX_ROWS || column > znldll::GRID_MAX_COLUMNS)
        return FALSE;
    if (row > grid().get_row_count(window))
        grid().set_row_count(window, row);
    if (column > grid().get_column_count(window))
        grid().set_column_count(window, column);
    return grid().set_cell_text(window, grid_address(column), grid_address(row), text);
}

int grid_get_size(HWND window, int* rows, int* columns)
{
    *rows = grid().get_row_count(window);
    *columns = grid().get_column_count(window);
    return 1;
}

int grid_set_redraw(HWND window, BOOL on)
{
    return grid().set_grid_option(window, znldll::GRID_OPTION_REDRAW, on ? 1 : 0);
}

BOOL grid_select_block(HWND window, int row1, int column1, int row2, int column2)
{
    POINT top_left = grid_point(row1, column1);
    POINT bottom_right = grid_point(row2, column2);
    return grid().select_block(window, &top_left, &bottom_right);
}

// Without a selection all four results are 0 and so is the return value. Corners come as the grid
// reports them, so a bottom or right corner can be GRID_WHOLE instead of a real index.
int grid_get_selection(HWND window, int* row1, int* column1, int* row2, int* column2)
{
    *row1 = *column1 = *row2 = *column2 = 0;
    POINT top_left{}, bottom_right{};
    if (!selected_block(window, &top_left, &bottom_right))
        return 0;
    *row1 = top_left.y;
    *column1 = top_left.x;
    *row2 = bottom_right.y;
    *column2 = bottom_right.x;
    return 1;
}

BOOL grid_insert_row(HWND window, int row)
{
    int rows = grid().get_row_count(window);
    // A full grid would push its last row out of sight.
    if (rows >= znldll::GRID_MAX_ROWS)
        return 0;
    grid().set_row_count(window, rows + 1);
    int place = grid_address(row);
    BOOL result = grid().insert_row(window, place);
    int columns = grid().get_column_count(window);
    // After the insertion the former row `row` sits at `row + 1`, and its colours go to the new
    // row. Inserting at 3 in a 10-row grid makes 11 rows and copies row 4's colours to row 3.
    for (int column = 1; column <= columns; ++column)
        copy_colors(window, column, row + 1, column, place);
    return result;
}

BOOL grid_delete_row(HWND window, int row)
{
    int rows = grid().get_row_count(window);
    // The last remaining row is never deleted; the call returns 0 and changes nothing.
    if (rows <= 1)
        return 0;
    grid().set_row_count(window, rows - 1);
    return grid().delete_row(window, grid_address(row));
}

BOOL grid_insert_column(HWND window, int column)
{
    int columns = grid().get_column_count(window);
    if (columns >= znldll::GRID_MAX_COLUMNS)
        return 0;
    grid().set_column_count(window, columns + 1);
    int place = grid_address(column);
    BOOL result = grid().insert_column(window, place);
    int rows = grid().get_row_count(window);
    // The source is the column that the insertion moved one to the right. Header cells are not
    // copied, since the rows start at 1.
    for (int row = 1; row <= rows; ++row)
        copy_colors(window, column + 1, row, place, row);
    return result;
}

BOOL grid_delete_column(HWND window, int column)
{
    int columns = grid().get_column_count(window);
    if (columns <= 1)
        return 0;
    grid().set_column_count(window, columns - 1);
    return grid().delete_column(window, grid_address(column));
}

int grid_get_column_width(HWND window, int column)
{
    return grid().width_to_pixels(window, grid().get_column_width(window, grid_address(column)));
}

// Returns the width in pixels from before the change, so it must be read first. The grid keeps
// widths in its own unit, hence the conversion both ways.
int grid_set_column_width(HWND window, int column, int pixels)
{
    int old = grid_get_column_width(window, column);
    grid().set_column_width(window, grid_address(column), grid().pixels_to_width(window, pixels));
    return old;
}

int grid_get_row_height(HWND window, int row)
{
    int place = grid_address(row);
    // Unlike widths, heights are converted with the row given as well.
    return grid().height_to_pixels(window, place, grid().get_row_height(window, place));
}

int grid_set_row_height(HWND window, int row, int pixels)
{
    int old = grid_get_row_height(window, row);
    int place = grid_address(row);
    grid().set_row_height(window, place, grid().pixels_to_height(window, place, pixels));
    return old;
}

// Row 0 searches the titles, while the start column counts from 1, which leaves 0 free to mean
// "not found". The start column is itself searched: to go on after a hit in column 4, pass 5. A
// start past the last column gives 0.
int grid_find_in_row(HWND window, int row, int start_column, const char* text)
{
    int columns = grid().get_column_count(window);
    if (row < 0 || start_column <= 0 || row > grid().get_row_count(window) || start_column > columns)
        return 0;
    size_t length = std::strlen(text);
    for (int column = start_column; column <= columns; ++column)
        if (cell_equals(window, column, grid_address(row), text, length))
            return column;
    return 0;
}

// The same search down a column, with column 0 standing for the row headers.
int grid_find_in_column(HWND window, int start_row, int column, const char* text)
{
    int rows = grid().get_row_count(window);
    if (column < 0 || start_row <= 0 || column > grid().get_column_count(window) || start_row > rows)
        return 0;
    size_t length = std::strlen(text);
    for (int row = start_row; row <= rows; ++row)
        if (cell_equals(window, grid_address(column), row, text, length))
            return row;
    return 0;
}

COLORREF grid_set_back_color(HWND window, COLORREF color)
{
    COLORREF background = 0, text = 0;
    // The text colour is passed as GRID_DEFAULT_COLOR, since the grid takes both colours in one
    // call.
    set_selection_colors(window, grid_color(color), znldll::GRID_DEFAULT_COLOR, &background, &text);
    return background;
}

COLORREF grid_set_text_color(HWND window, COLORREF color)
{
    COLORREF background = 0, text = 0;
    set_selection_colors(window, znldll::GRID_DEFAULT_COLOR, grid_color(color), &background, &text);
    return text;
}

int grid_set_selection_font(HWND window, HFONT font)
{
    POINT top_left{}, bottom_right{};
    if (selected_block(window, &top_left, &bottom_right))
        return grid().set_block_font(window, top_left.x, top_left.y, bottom_right.x, bottom_right.y, font, 0) ? 1 : 0;
    int column = 0, row = 0;
    if (!grid().get_current_cell(window, &column, &row))
        return 0;
    return grid().set_cell_font(window, column, row, font, 0) ? 1 : 0;
}

// A miss sets both results to 0, and a negative index also becomes 0, so only the return value
// tells a header hit from no cell at all.
int grid_cell_at_point(HWND window, POINT point, WORD* row, WORD* column)
{
    int cell_column = 0, cell_row = 0;
    BOOL found = grid().cell_at_point(window, &cell_column, &cell_row, point.x, point.y);
    *row = found ? static_cast<WORD>(std::max(cell_row, 0)) : 0;
    *column = found ? static_cast<WORD>(std::max(cell_column, 0)) : 0;
    return found;
}
