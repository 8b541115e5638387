// Column titles of grids from a TAB-separated line: title i goes to the
// header of column i (1 to 499), which becomes as wide as the title's
// characters; the grid widens for more titles and narrows to the titles
// read, keeping at least one column. The first empty title ends the line,
// as do NUL, CR and LF.
#include "controls/grid_cells.h"

#include "forms/forms.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int LAST_TITLED_COLUMN = 499;

// The field from `position` up to its TAB or line end, cut to fit the
// buffer; `position` moves past the TAB. Returns the field's length.
int read_field(const char* line, DWORD size, DWORD* position, char (&field)[GRID_CELL_TEXT_SIZE])
{
    int length = 0;
    while (*position < size) {
        char c = line[*position];
        if (c == '\0' || c == '\r' || c == '\n')
            break;
        ++*position;
        if (c == '\t')
            break;
        if (length < GRID_CELL_TEXT_SIZE - 1)
            field[length++] = c;
    }
    field[length] = '\0';
    return length;
}

} // namespace

int grid_set_column_headers(HWND grid, HGLOBAL titles)
{
    if (!titles)
        return 0;
    POINT top_left{}, bottom_right{};
    if (grid_library.get_selected_block(grid, &top_left, &bottom_right))
        return 1;
    grid_library.set_current_cell(grid, 1, 1);
    LockedBlock<const char> line(titles);
    DWORD size = line.size();
    DWORD position = 0;
    int columns = grid_library.get_column_count(grid);
    int read = 0;
    for (int column = 1; column <= LAST_TITLED_COLUMN; ++column) {
        char field[GRID_CELL_TEXT_SIZE];
        int length = line ? read_field(line.get(), size, &position, field) : 0;
        if (length == 0)
            break;
        ++read;
        if (column > columns && grid_library.set_column_count(grid, column))
            columns = column;
        grid_library.set_column_width(grid, column, static_cast<double>(length));
        while (length > 0 && field[length - 1] == ' ')
            field[--length] = '\0';
        grid_library.set_cell_text(grid, column, znldll::GRID_HEADER, field);
    }
    if (read < columns)
        grid_library.set_column_count(grid, std::max(read, 1));
    return 1;
}
