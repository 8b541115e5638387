// The grid's content (see grid_content.h): cells kept sparse, row by row,
// so that a grid of 32,767 rows costs what its filled cells cost.
#include "grid_content.h"

#include <algorithm>
#include <cstring>

namespace znldll {

namespace {

// A line past the end of the returned vector has no entry yet, so the vector can be shorter than
// the axis's count. Line numbers start at 1, and users check the size before they index with
// number - 1.
std::vector<GridLine>& lines_of(GridContent& g, Axis axis)
{
    return axis == Axis::Rows ? g.row_lines : g.column_lines;
}

const std::vector<GridLine>& lines_of(const GridContent& g, Axis axis)
{
    return axis == Axis::Rows ? g.row_lines : g.column_lines;
}

// Binary search for the first cell at or after `column`. That is the cell itself when present,
// else the place where an insertion keeps the row sorted, so callers test for the end and compare
// the column.
std::vector<GridCell>::iterator cell_position(std::vector<GridCell>& cells, int column)
{
    return std::lower_bound(cells.begin(), cells.end(), column,
                            [](const GridCell& cell, int wanted) { return cell.column < wanted; });
}

// Empties the rows or columns from `first` to `last` (they come back into
// view as new ones).
void empty_lines(GridContent& g, Axis axis, int first, int last)
{
    std::vector<GridLine>& lines = lines_of(g, axis);
    // Bounded by the stored size as well as `last`, so emptying lines that were never filled
    // allocates nothing.
    for (int n = first; n <= last && n <= static_cast<int>(lines.size()); ++n)
        lines[static_cast<size_t>(n - 1)] = GridLine{};
    if (axis == Axis::Rows) {
        for (int r = first; r <= last && r <= static_cast<int>(g.rows.size()); ++r)
            g.rows[static_cast<size_t>(r - 1)].cells.clear();
        return;
    }
    for (GridRow& row : g.rows)
        std::erase_if(row.cells, [&](const GridCell& cell) { return cell.column >= first && cell.column <= last; });
}

} // namespace

int count_of(const GridContent& g, Axis axis) { return axis == Axis::Rows ? g.row_count : g.column_count; }

int max_count(Axis axis) { return axis == Axis::Rows ? GRID_MAX_ROWS : GRID_MAX_COLUMNS; }

// Lookup without growth: a null result means that nothing is stored for the cell, even if it lies
// within the grid.
const GridCell* find_cell(const GridContent& g, int column, int row)
{
    if (row < 1 || row > static_cast<int>(g.rows.size()) || column < 1)
        return nullptr;
    const std::vector<GridCell>& cells = g.rows[static_cast<size_t>(row - 1)].cells;
    auto at = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const GridCell& cell, int wanted) { return cell.column < wanted; });
    return at != cells.end() && at->column == column ? &*at : nullptr;
}

// Creates the row and the cell as needed; `row` and `column` must be at least 1. The reference
// lasts only until cells of this row are inserted or erased, or the rows themselves move.
GridCell& cell_for_change(GridContent& g, int column, int row)
{
    if (row > static_cast<int>(g.rows.size()))
        g.rows.resize(static_cast<size_t>(row));
    std::vector<GridCell>& cells = g.rows[static_cast<size_t>(row - 1)].cells;
    auto at = cell_position(cells, column);
    if (at == cells.end() || at->column != column) {
        at = cells.insert(at, GridCell{});
        at->column = static_cast<uint16_t>(column);
    }
    return *at;
}

// Counterpart of cell_for_change: once a change has left a cell with nothing in it, this removes
// it and keeps the row sparse. References into that row's cells are invalid afterwards.
void drop_if_empty(GridContent& g, int column, int row)
{
    if (row < 1 || row > static_cast<int>(g.rows.size()))
        return;
    std::vector<GridCell>& cells = g.rows[static_cast<size_t>(row - 1)].cells;
    auto at = cell_position(cells, column);
    if (at != cells.end() && at->column == column && at->is_empty())
        cells.erase(at);
}

// The header's line lives outside the vector, so it is always found; null means that a numbered
// line has no entry.
const GridLine* find_line(const GridContent& g, Axis axis, int number)
{
    if (number == HEADER)
        return axis == Axis::Rows ? &g.header_row : &g.header_column;
    const std::vector<GridLine>& lines = lines_of(g, axis);
    return number >= 1 && number <= static_cast<int>(lines.size()) ? &lines[static_cast<size_t>(number - 1)]
                                                                    : nullptr;
}

GridLine& line_for_change(GridContent& g, Axis axis, int number)
{
    if (number == HEADER)
        return axis == Axis::Rows ? g.header_row : g.header_column;
    std::vector<GridLine>& lines = lines_of(g, axis);
    if (number > static_cast<int>(lines.size()))
        lines.resize(static_cast<size_t>(number));
    return lines[static_cast<size_t>(number - 1)];
}

// A refused count changes nothing. Shrinking keeps the lines beyond the new count stored, and
// growing empties them as they return: from 10 rows to 4 and then 8, rows 5 to 8 are emptied at
// the second call.
bool set_count(GridContent& g, Axis axis, int count)
{
    if (count < 1 || count > max_count(axis))
        return false;
    int& kept = axis == Axis::Rows ? g.row_count : g.column_count;
    if (count > kept)
        empty_lines(g, axis, kept + 1, count);
    kept = count;
    return true;
}

// Shifts content but leaves the count to the caller. Growing the count afterwards would empty the
// line just shifted into the new last place: with 5 rows, old row 5 becomes row 6, which
// set_count(6) clears.
void insert_line(GridContent& g, Axis axis, int number)
{
    std::vector<GridLine>& lines = lines_of(g, axis);
    if (number <= static_cast<int>(lines.size())) {
        lines.insert(lines.begin() + (number - 1), GridLine{});
        if (static_cast<int>(lines.size()) > max_count(axis))
            lines.pop_back();
    }
    if (axis == Axis::Rows) {
        if (number <= static_cast<int>(g.rows.size())) {
            g.rows.insert(g.rows.begin() + (number - 1), GridRow{});
            if (static_cast<int>(g.rows.size()) > GRID_MAX_ROWS)
                g.rows.pop_back();
        }
        return;
    }
    // Raising every column from `number` on keeps the cells sorted: an insertion at 5 turns
    // columns 2, 5, 7 into 2, 6, 8.
    for (GridRow& row : g.rows) {
        for (GridCell& cell : row.cells)
            if (cell.column >= number)
                ++cell.column;
        std::erase_if(row.cells, [](const GridCell& cell) { return cell.column > GRID_MAX_COLUMNS; });
    }
}

void remove_line(GridContent& g, Axis axis, int number)
{
    std::vector<GridLine>& lines = lines_of(g, axis);
    if (number <= static_cast<int>(lines.size()))
        lines.erase(lines.begin() + (number - 1));
    if (axis == Axis::Rows) {
        if (number <= static_cast<int>(g.rows.size()))
            g.rows.erase(g.rows.begin() + (number - 1));
        return;
    }
    for (GridRow& row : g.rows) {
        // Erase before renumbering: when column 3 goes, the cell of column 4 becomes 3 and would
        // otherwise be erased too.
        std::erase_if(row.cells, [&](const GridCell& cell) { return cell.column == number; });
        for (GridCell& cell : row.cells)
            if (cell.column > number)
                --cell.column;
    }
}

// GRID_WHOLE spans its axis: in 5 columns by 8 rows, column 3 with GRID_WHOLE as row gives columns
// 3 to 3, rows 1 to 8. On false, *range is untouched.
bool target_range(const GridContent& g, int column, int row, CellRange* range)
{
    if (column == HEADER || row == HEADER || column < GRID_WHOLE || row < GRID_WHOLE)
        return false;
    if ((column != GRID_WHOLE && column > g.column_count) || (row != GRID_WHOLE && row > g.row_count))
        return false;
    *range = {column == GRID_WHOLE ? 1 : column, row == GRID_WHOLE ? 1 : row,
              column == GRID_WHOLE ? g.column_count : column, row == GRID_WHOLE ? g.row_count : row};
    return true;
}

bool block_range(const GridContent& g, int column1, int row1, int column2, int row2, CellRange* range)
{
    // Replaced before the corners are ordered, since the marker is not a position to compare.
    if (column2 == GRID_WHOLE)
        column2 = g.column_count;
    if (row2 == GRID_WHOLE)
        row2 = g.row_count;
    if (column1 > column2)
        std::swap(column1, column2);
    if (row1 > row2)
        std::swap(row1, row2);
    // After the swaps the first corner holds the lower numbers, so testing it covers both. A block
    // that starts outside the grid is refused, while one that only ends outside is clipped: rows 9
    // to 3 of 8 become 3 to 8.
    if (column1 <= HEADER || row1 <= HEADER || column1 > g.column_count || row1 > g.row_count)
        return false;
    *range = {column1, row1, std::min(column2, g.column_count), std::min(row2, g.row_count)};
    return true;
}

bool is_whole_grid(const GridContent& g, const CellRange& range)
{
    return range.column1 == 1 && range.row1 == 1 && range.column2 == g.column_count && range.row2 == g.row_count;
}

// Numbers start at 1, and 0 reports a full table. Fonts are compared byte for byte, so leftover
// bytes behind the face name would make equal fonts differ; normal_font clears them.
uint16_t font_number(GridContent& g, const LOGFONT& font)
{
    for (size_t i = 0; i < g.fonts.size(); ++i)
        if (std::memcmp(&g.fonts[i], &font, sizeof font) == 0)
            return static_cast<uint16_t>(i + 1);
    if (g.fonts.size() >= MAX_FONTS)
        return 0;
    g.fonts.push_back(font);
    return static_cast<uint16_t>(g.fonts.size());
}

LOGFONT normal_font(const LOGFONT& font)
{
    LOGFONT normal = font;
    // Stopping one short of the array leaves at least one byte to clear, so even an unterminated
    // name ends in a zero.
    size_t length = strnlen(font.lfFaceName, LF_FACESIZE - 1);
    std::memset(normal.lfFaceName + length, 0, LF_FACESIZE - length);
    return normal;
}

} // namespace znldll
