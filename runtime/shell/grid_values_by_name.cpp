// The cells, rows, columns, sizes and blocks of Extended Tables by name,
// through the wrappers of the grid window, which keeps the cells. An
// Extended Table without its grid window has nothing to read or change.
#include "shell/object_by_name_parts.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/object_value_by_name.h"

#include "win/user.h"

#include <algorithm>

namespace {

// The stored handle may outlive its window, so it is tested on each use; callers take 0 as no
// grid.
HWND grid_window(const NamedObject& grid) { return IsWindow(grid.object.control) ? grid.object.control : 0; }

struct GridCounts {
    int rows = 0;
    int columns = 0;
};
GridCounts counts_of(HWND window)
{
    GridCounts counts;
    grid_get_size(window, &counts.rows, &counts.columns);
    return counts;
}

struct GridCell {
    int row = 0;
    int column = 0;
};
// The active cell; 0, 0 when there is none.
GridCell active_cell(HWND window)
{
    GridCell cell;
    grid_get_active_cell(window, &cell.row, &cell.column);
    return cell;
}

// Row -1 takes the active cell, column -1 the active column; false when
// that asks for a cell while none is active, or for a negative place.
bool resolve_active(HWND window, int* row, int* column)
{
    if (*row == -1 || *column == -1) {
        GridCell active = active_cell(window);
        // Row 0 is the header row, so an active row of 0 means that no cell is active.
        if (active.row == 0)
            return false;
        // Row -1 takes over the active column too, whatever column was given. With cell 4, 2
        // active, the request -1, 7 becomes 4, 2, while 3, -1 becomes 3, 2.
        if (*row == -1)
            *row = active.row;
        *column = active.column;
    }
    // Row 0 and column 0 pass, as they name the headers. There is no upper limit here; the grid's
    // own functions receive the place as it is.
    return *row >= 0 && *column >= 0;
}

// The named Extended Table with its grid window; 0 for any other object.
HWND named_grid(HWND form_window, NameOrId name)
{
    NamedObject named{};
    if (!find_named_object(form_window, name, &named) || !is_kind(named.object, ObjectKind::ExtendedTable))
        return 0;
    return grid_window(named);
}

// The row is in the low word and the column in the high word: row 3, column 2 gives 2 * 65536 + 3
// = 131075.
LONG packed_corner(int row, int column) { return static_cast<LONG>(MAKELONG(row, column)); }

// Column widths and row heights: the places run from 0 (the header column
// or row) to the count.
struct GridSizes {
    // Names the count that limits the places, so that one range check serves both widths and
    // heights.
    int GridCounts::*count;
    int (*set)(HWND, int, int);
    int (*get)(HWND, int);
};
constexpr GridSizes column_widths{&GridCounts::columns, grid_set_column_width, grid_get_column_width};
constexpr GridSizes row_heights{&GridCounts::rows, grid_set_row_height, grid_get_row_height};

const GridSizes& sizes_of(GridSize size)
{
    switch (size) {
    case GridSize::ColumnWidth: return column_widths;
    case GridSize::RowHeight: return row_heights;
    }
    // A value outside the enumeration is treated as a column width.
    return column_widths;
}

// The grid window when the place lies in the grid, else 0.
HWND grid_for_size(const NamedObject& grid, const GridSizes& sizes, int place)
{
    HWND window = grid_window(grid);
    // Both ends count: a grid of 5 columns accepts places 0 to 5 and refuses 6. The window is
    // tested first, so a missing grid is not asked for its size.
    return window && place >= 0 && place <= counts_of(window).*sizes.count ? window : 0;
}

} // namespace

void read_grid_cell(const NamedObject& grid, int row, int column, char* out)
{
    // Emptied first, so the caller gets an empty text when there is no grid or no active cell. The
    // buffer must hold OBJECT_TEXT_SIZE bytes.
    out[0] = '\0';
    HWND window = grid_window(grid);
    if (window && resolve_active(window, &row, &column))
        grid_get_cell_text(window, row, column, out, OBJECT_TEXT_SIZE);
}

int set_grid_cell(const NamedObject& grid, int row, int column, const char* text)
{
    HWND window = grid_window(grid);
    // The places are resolved in this function's own copies, so the caller's -1 stays as it was.
    if (!window || !resolve_active(window, &row, &column))
        return 0;
    return grid_set_cell_text(window, MAKELONG(row, column), text) ? 1 : 0;
}

// 0 has several meanings: no grid window, no active cell, an empty count or a query not listed
// here.
int query_grid(const NamedObject& grid, BuiltinCode query)
{
    HWND window = grid_window(grid);
    if (!window)
        return 0;
    GridCell active = active_cell(window);
    GridCounts counts = counts_of(window);
    switch (query) {
    case BuiltinCode::GetCurRow: return active.row;
    case BuiltinCode::GetCurCol: return active.column;
    case BuiltinCode::GetRowCount: return counts.rows;
    case BuiltinCode::GetColCount: return counts.columns;
    default: break;
    }
    return 0;
}

// Row -1 keeps the active row, column -1 the active column.
int set_grid_position(const NamedObject& grid, int row, int column)
{
    HWND window = grid_window(grid);
    if (!window)
        return 0;
    GridCell active = active_cell(window);
    // Row and column are replaced independently, unlike in resolve_active: with cell 4, 2 active,
    // -1, 7 moves to 4, 7. When no cell is active, the -1 becomes 0 and the grid decides.
    return grid_set_active_cell(window, row == -1 ? active.row : row, column == -1 ? active.column : column) ? 1 : 0;
}

int edit_grid_rows(const NamedObject& grid, int position, const char* text, BuiltinCode operation)
{
    HWND window = grid_window(grid);
    if (!window)
        return 0;
    // The count is taken before any change. Rows are numbered from 1, so in an empty grid no
    // position is inside and only AddLine can succeed.
    int rows = counts_of(window).rows;
    bool is_inside = position >= 1 && position <= rows;
    switch (operation) {
    case BuiltinCode::AddLine:
        // The position is ignored: with 3 rows the new one is row 4, and its text goes into column
        // 1.
        return grid_insert_row(window, rows + 1) && grid_set_cell_text(window, MAKELONG(rows + 1, 1), text) ? 1 : 0;
    case BuiltinCode::InsertLine:
        // The new row takes the given position, so the text is written to that same number. One
        // past the last row is refused; adding there is AddLine's part.
        return is_inside && grid_insert_row(window, position) && grid_set_cell_text(window, MAKELONG(position, 1), text)
                   ? 1
                   : 0;
    case BuiltinCode::DeleteLine: return is_inside && grid_delete_row(window, position) ? 1 : 0;
    default: break;
    }
    return 0;
}

int edit_grid_columns(const NamedObject& grid, int position, const char* title, BuiltinCode operation)
{
    HWND window = grid_window(grid);
    if (!window)
        return 0;
    int columns = counts_of(window).columns;
    // Stays 0 for an unknown operation, which the test after the switch turns into a refusal.
    int place = 0;
    switch (operation) {
    case BuiltinCode::AddColumn: place = columns + 1; break;
    // A position past the end is pulled back rather than refused: with 3 columns, 9 becomes 4 and
    // appends. Anything below 1 becomes 0 and is refused.
    case BuiltinCode::InsertColumn: place = position < 1 ? 0 : std::min(position, columns + 1); break;
    case BuiltinCode::DeleteColumn:
        // Deleting returns at once, since the code after the switch only inserts.
        return position >= 1 && position <= columns && grid_delete_column(window, position) ? 1 : 0;
    default: break;
    }
    if (place < 1 || !grid_insert_column(window, place))
        return 0;
    // Row 0 is the header, so the title goes there. Its result is not checked: the call reports
    // the inserted column, not the title.
    grid_set_cell_text(window, MAKELONG(0, place), title);
    return 1;
}

int set_grid_size(const NamedObject& grid, GridSize size, int place, int pixels)
{
    const GridSizes& sizes = sizes_of(size);
    HWND window = grid_for_size(grid, sizes, place);
    if (!window || pixels < 0)
        return 0;
    sizes.set(window, place, pixels);
    // Reads the size back, so the caller learns what the grid now reports and not merely what was
    // asked for. A refused call answers 0.
    return sizes.get(window, place);
}

int get_grid_size(const NamedObject& grid, GridSize size, int place)
{
    const GridSizes& sizes = sizes_of(size);
    HWND window = grid_for_size(grid, sizes, place);
    return window ? sizes.get(window, place) : 0;
}

// The row and start column go to the grid unchanged; -1 is not turned into the active cell here.
int find_in_grid_row(const NamedObject& grid, int row, int start_column, const char* text)
{
    HWND window = grid_window(grid);
    return window ? grid_find_in_row(window, row, start_column, text) : 0;
}

int find_in_grid_column(const NamedObject& grid, int start_row, int column, const char* text)
{
    HWND window = grid_window(grid);
    return window ? grid_find_in_column(window, start_row, column, text) : 0;
}

// Takes a name instead of a found object, so the lookup and the check of its kind happen in
// named_grid. The corners are passed on as given.
int select_grid_block(HWND form_window, NameOrId name, int row1, int column1, int row2, int column2)
{
    HWND window = named_grid(form_window, name);
    return window && grid_select_block(window, row1, column1, row2, column2) ? 1 : 0;
}

LONG grid_block_corner(HWND form_window, NameOrId name, BlockCorner corner)
{
    HWND window = named_grid(form_window, name);
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    if (!window || !grid_get_selection(window, &row1, &column1, &row2, &column2))
        return 0;
    // Any value other than First gives the second corner. 0 is returned above when there is no
    // grid or no selection.
    return corner == BlockCorner::First ? packed_corner(row1, column1) : packed_corner(row2, column2);
}
