// The text import of grids: a TAB and CR text, as a table's content is
// written, walked into the cells of the selected block or of the whole grid.
//
// The walk keeps a piece start, a column and a row. A TAB or a CR (with the
// LF after it) ends a piece, which becomes the cell's text; a CR also
// empties the rest of its row up to the last column and starts the next
// row; a byte 0x03 at a piece start marks the row highlighted. The text
// after the last TAB or CR is not written. In block mode nothing is written
// outside the block; filling the whole grid makes the row count follow the
// text's rows, and widens the grid for a row with more cells than it has
// columns (up to the grid's limit), so that a grid's own text, saved or
// copied, comes back whole.
#include "controls/grid_cells.h"

#include "forms/forms.h"

#include <cstring>

namespace {

constexpr char HIGHLIGHT_MARK = 0x03;
constexpr COLORREF HIGHLIGHT_BACKGROUND = 0x00C0C0C0;
constexpr COLORREF HIGHLIGHT_TEXT = 0x00800000;
// A piece that crosses a boundary of this size is handed over from a copy.
constexpr DWORD SEGMENT_SIZE = 0x10000;

// The cells the import fills.
struct ImportArea {
    bool is_block;
    int left, top, right, bottom;
};

ImportArea import_area(HWND grid, int rows, int columns)
{
    POINT top_left{}, bottom_right{};
    if (!grid_library.get_selected_block(grid, &top_left, &bottom_right)) {
        grid_library.set_current_cell(grid, 1, 1);
        return {false, 1, 1, columns, rows};
    }
    ImportArea area{true, top_left.x, top_left.y, bottom_right.x, bottom_right.y};
    if (bottom_right.x == znldll::GRID_WHOLE) {
        area.left = 1;
        area.right = columns;
    }
    if (bottom_right.y == znldll::GRID_WHOLE) {
        area.top = 1;
        area.bottom = rows;
    }
    return area;
}

class TextWalk {
public:
    TextWalk(HWND grid, char* text, DWORD size, const ImportArea& area)
        : m_grid(grid), m_text(text), m_size(size), m_area(area), m_column(area.left), m_row(area.top)
    {
    }

    void run();
    bool has_met_line_end() const { return m_has_met_line_end; }
    int row() const { return m_row; }
    int column() const { return m_column; }

private:
    // The piece [start, end) as the cell's text, NUL-terminated in place.
    void write_piece(DWORD start, DWORD end);
    // Ends the row at a CR; false when the block is full.
    bool end_row(DWORD* position);
    void clear_rest_of_block();

    HWND m_grid;
    char* m_text;
    DWORD m_size;
    ImportArea m_area;
    int m_column;
    int m_row;
    bool m_has_met_line_end = false;
};

void TextWalk::write_piece(DWORD start, DWORD end)
{
    if (m_column > m_area.right) {
        if (m_area.is_block || !grid_library.set_column_count(m_grid, m_column))
            return;
        m_area.right = m_column;
    }
    // In place, unless the piece crosses a segment boundary or the text
    // leaves no byte behind it for the NUL.
    if (end < m_size && start / SEGMENT_SIZE == end / SEGMENT_SIZE) {
        char kept = m_text[end];
        m_text[end] = '\0';
        grid_library.set_cell_text(m_grid, m_column, m_row, m_text + start);
        m_text[end] = kept;
        return;
    }
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, end - start + 1);
    LockedBlock<char> piece(copy);
    if (piece) {
        std::memcpy(piece.get(), m_text + start, end - start);
        piece.get()[end - start] = '\0';
        grid_library.set_cell_text(m_grid, m_column, m_row, piece.get());
    }
    if (copy)
        GlobalFree(copy);
}

bool TextWalk::end_row(DWORD* position)
{
    int rows = grid_library.get_row_count(m_grid);
    if (!m_area.is_block && m_row >= rows)
        grid_library.set_row_count(m_grid, m_row + 1);
    if (m_column < m_area.right)
        grid_library.set_block_text(m_grid, m_column + 1, m_row, m_area.right, m_row, "");
    ++m_row;
    m_column = m_area.left;
    m_has_met_line_end = true;
    if (*position + 1 < m_size && m_text[*position + 1] == '\n')
        ++*position;
    return !m_area.is_block || m_row <= m_area.bottom;
}

void TextWalk::clear_rest_of_block()
{
    if (m_area.is_block && m_row <= m_area.bottom)
        grid_library.set_block_text(m_grid, m_area.left, m_row, m_area.right, m_area.bottom, "");
}

void TextWalk::run()
{
    DWORD piece = 0;
    for (DWORD position = 0; position < m_size; ++position) {
        char c = m_text[position];
        if (c == '\0')
            break;
        if (c == HIGHLIGHT_MARK && position == piece) {
            grid_library.set_cell_colors(m_grid, znldll::GRID_WHOLE, m_row, HIGHLIGHT_BACKGROUND, HIGHLIGHT_TEXT);
            piece = position + 1;
        } else if (c == '\t') {
            write_piece(piece, position);
            ++m_column;
            piece = position + 1;
        } else if (c == '\r') {
            write_piece(piece, position);
            if (!end_row(&position))
                return;
            piece = position + 1;
        }
    }
    clear_rest_of_block();
}

// The row count after filling the whole grid: the text's rows.
void fit_rows_to_text(HWND grid, const TextWalk& walk, int rows, int columns)
{
    if (walk.has_met_line_end()) {
        if (walk.row() < rows)
            grid_library.set_row_count(grid, walk.row());
        if (walk.column() == 1)
            grid_library.set_row_count(grid, walk.row() - 1);
    } else if (walk.column() == 1) {
        grid_library.redraw_block(grid, 1, 1, columns, 1);
    }
}

} // namespace

int grid_set_text_block(HWND grid, HGLOBAL text)
{
    if (!text) {
        grid_library.clear_cells(grid, znldll::GRID_WHOLE, znldll::GRID_WHOLE);
        return 0;
    }
    LockedBlock<char> chars(text);
    if (!chars)
        return 0;
    int rows = grid_library.get_row_count(grid);
    int columns = grid_library.get_column_count(grid);
    ImportArea area = import_area(grid, rows, columns);
    bool was_redrawing = grid_library.get_grid_option(grid, znldll::GRID_OPTION_REDRAW) == 1;
    if (was_redrawing)
        grid_library.set_grid_option(grid, znldll::GRID_OPTION_REDRAW, 0);
    TextWalk walk(grid, chars.get(), chars.size(), area);
    walk.run();
    if (!area.is_block)
        fit_rows_to_text(grid, walk, rows, columns);
    if (was_redrawing)
        grid_library.set_grid_option(grid, znldll::GRID_OPTION_REDRAW, 1);
    return 1;
}
