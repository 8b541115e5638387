// Where the grid's cells lie in its client area: sizes in pixels and grid
// units, cell rectangles and hit tests, the headers' borders, and
// scrolling. The header row and column stay in place; the cells beside and
// below them start at the first row and column shown.
#include "grid_state.h"

#include "win/gdi.h"
#include "win/user.h"

#include <algorithm>
#include <cmath>

namespace znldll {

namespace {

constexpr int CELL_PADDING = 4;    // pixels of a default row beyond the text height
constexpr int BORDER_REACH = 2;    // pixels on either side of a header border that grab it
constexpr int TITLE_DIGITS = 5;    // the row numbers the header column leaves room for

void measure(GridState& s)
{
    if (s.digit_width)
        return;
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, standard_font(s));
    SIZE digit{};
    GetTextExtentPoint(dc, "0", 1, &digit);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    s.digit_width = std::max<int>(1, digit.cx);
    s.text_height = std::max<int>(1, metrics.tmHeight);
}

int clamp_pixels(double pixels)
{
    if (!(pixels > 0))
        return 0;
    return static_cast<int>(std::lround(std::min(pixels, static_cast<double>(MAX_PIXELS))));
}

int header_column_pixels(GridState& s)
{
    const GridLine& line = s.content.header_column;
    return line.size >= 0 ? column_units_to_pixels(s, line.size) : digit_width(s) * TITLE_DIGITS + 2 * CELL_PADDING;
}

int header_row_pixels(GridState& s)
{
    const GridLine& line = s.content.header_row;
    measure(s);
    return line.size >= 0 ? row_units_to_pixels(line.size) : s.text_height + CELL_PADDING;
}

RECT client_of(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

// What the layout walks along one axis: the pixels of a row or column,
// the first one shown and the client area's extent.
int line_pixels(GridState& s, Axis axis, int number)
{
    return axis == Axis::Rows ? row_pixels(s, number) : column_pixels(s, number);
}

int& first_shown(GridState& s, Axis axis) { return axis == Axis::Rows ? s.first_row : s.first_column; }

int client_extent(GridState& s, Axis axis)
{
    RECT client = client_of(s.hwnd);
    return axis == Axis::Rows ? client.bottom : client.right;
}

// The client position where row or column `number` begins, walking from
// the first one shown; past the client area once it lies beyond.
int line_start(GridState& s, Axis axis, int number)
{
    int end = client_extent(s, axis);
    int at = line_pixels(s, axis, HEADER);
    for (int n = first_shown(s, axis); n < number && at < end; ++n)
        at += line_pixels(s, axis, n);
    return at;
}

// The row or column at client position `at`: HEADER for the header, -1
// past the last one shown.
int line_at(GridState& s, Axis axis, int at)
{
    int end = client_extent(s, axis);
    int edge = line_pixels(s, axis, HEADER);
    if (at < edge)
        return HEADER;
    for (int n = first_shown(s, axis); n <= count_of(s.content, axis) && edge < end; ++n) {
        edge += line_pixels(s, axis, n);
        if (at < edge)
            return n;
    }
    return -1;
}

// The row or column shown whose far edge lies within BORDER_REACH of
// `at`; 0 for none.
int border_near(GridState& s, Axis axis, int at)
{
    int end = client_extent(s, axis);
    int edge = line_pixels(s, axis, HEADER);
    for (int n = first_shown(s, axis); n <= count_of(s.content, axis) && edge < end; ++n) {
        edge += line_pixels(s, axis, n);
        if (at >= edge - BORDER_REACH && at <= edge + BORDER_REACH)
            return n;
    }
    return 0;
}

// Whole rows or columns that fit after the header (at least 1).
int lines_in_view(GridState& s, Axis axis)
{
    int room = client_extent(s, axis) - line_pixels(s, axis, HEADER);
    int shown = 0;
    for (int n = first_shown(s, axis); n <= count_of(s.content, axis); ++n) {
        room -= line_pixels(s, axis, n);
        if (room < 0)
            break;
        ++shown;
    }
    return std::max(shown, 1);
}

void set_first(GridState& s, Axis axis, int first)
{
    int& kept = first_shown(s, axis);
    first = std::clamp(first, 1, count_of(s.content, axis));
    if (first == kept)
        return;
    kept = first;
    update_scroll_bars(s);
    repaint(s);
}

// The first row (column) to show so that `wanted` is the last one in
// view, or the first one when not even it fits.
int last_first_showing(GridState& s, Axis axis, int wanted)
{
    int room = client_extent(s, axis) - line_pixels(s, axis, HEADER) - line_pixels(s, axis, wanted);
    int first = wanted;
    while (first > 1 && room - line_pixels(s, axis, first - 1) >= 0) {
        room -= line_pixels(s, axis, first - 1);
        --first;
    }
    return first;
}

void show_line(GridState& s, Axis axis, int number)
{
    if (number < 1)
        return;
    if (number < first_shown(s, axis))
        set_first(s, axis, number);
    else if (number >= first_shown(s, axis) + lines_in_view(s, axis))
        set_first(s, axis, last_first_showing(s, axis, number));
}

} // namespace

int dpi_y()
{
    static int s_dpi = [] {
        HDC dc = GetDC(0);
        int dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(0, dc);
        return dpi > 0 ? dpi : 96;
    }();
    return s_dpi;
}

int digit_width(GridState& s)
{
    measure(s);
    return s.digit_width;
}

double pixels_to_column_units(GridState& s, int pixels) { return static_cast<double>(pixels) / digit_width(s); }

int column_units_to_pixels(GridState& s, double units) { return clamp_pixels(units * digit_width(s)); }

double pixels_to_row_units(int pixels) { return static_cast<double>(pixels) * 72.0 / dpi_y(); }

int row_units_to_pixels(double units) { return clamp_pixels(units * dpi_y() / 72.0); }

int column_pixels(GridState& s, int column)
{
    if (column == HEADER)
        return header_column_pixels(s);
    const GridLine* line = find_line(s.content, Axis::Columns, column);
    double units = line && line->size >= 0 ? line->size : NEW_COLUMN_WIDTH;
    return column_units_to_pixels(s, units);
}

int row_pixels(GridState& s, int row)
{
    if (row == HEADER)
        return header_row_pixels(s);
    const GridLine* line = find_line(s.content, Axis::Rows, row);
    if (line && line->size >= 0)
        return row_units_to_pixels(line->size);
    measure(s);
    return s.text_height + CELL_PADDING;
}

bool cell_rect(GridState& s, int column, int row, RECT* rect)
{
    RECT client = client_of(s.hwnd);
    if (column < HEADER || row < HEADER || column > s.content.column_count || row > s.content.row_count)
        return false;
    if ((column != HEADER && column < s.first_column) || (row != HEADER && row < s.first_row))
        return false;
    int left = column == HEADER ? 0 : line_start(s, Axis::Columns, column);
    int top = row == HEADER ? 0 : line_start(s, Axis::Rows, row);
    if (left >= client.right || top >= client.bottom)
        return false;
    SetRect(rect, left, top, std::min(left + column_pixels(s, column), MAX_PIXELS),
            std::min(top + row_pixels(s, row), MAX_PIXELS));
    return true;
}

bool cell_at(GridState& s, int x, int y, int* column, int* row)
{
    *column = *row = 0;
    RECT client = client_of(s.hwnd);
    if (x < 0 || y < 0 || x >= client.right || y >= client.bottom)
        return false;
    int found_column = line_at(s, Axis::Columns, x);
    int found_row = line_at(s, Axis::Rows, y);
    if (found_column < 0 || found_row < 0)
        return false;
    *column = found_column;
    *row = found_row;
    return true;
}

int column_border_at(GridState& s, int x, int y)
{
    return y >= 0 && y < row_pixels(s, HEADER) ? border_near(s, Axis::Columns, x) : 0;
}

int row_border_at(GridState& s, int x, int y)
{
    return x >= 0 && x < column_pixels(s, HEADER) ? border_near(s, Axis::Rows, y) : 0;
}

int line_near(GridState& s, Axis axis, int at)
{
    int number = line_at(s, axis, at);
    if (number == HEADER)
        return first_shown(s, axis);
    if (number < 0)
        number = line_at(s, axis, client_extent(s, axis) - 1);
    return number < 1 ? count_of(s.content, axis) : number;
}

int rows_in_view(GridState& s) { return lines_in_view(s, Axis::Rows); }

int columns_in_view(GridState& s) { return lines_in_view(s, Axis::Columns); }

void scroll_to(GridState& s, int column, int row)
{
    show_line(s, Axis::Rows, row);
    show_line(s, Axis::Columns, column);
}

void scroll_by(GridState& s, bool is_vertical, int code, int position)
{
    if (s.editor)
        end_edit(s, true); // the editor would stay where the cell was
    Axis axis = is_vertical ? Axis::Rows : Axis::Columns;
    int first = first_shown(s, axis);
    switch (code) {
    case SB_LINEUP: set_first(s, axis, first - 1); break;
    case SB_LINEDOWN: set_first(s, axis, first + 1); break;
    case SB_PAGEUP: set_first(s, axis, first - lines_in_view(s, axis)); break;
    case SB_PAGEDOWN: set_first(s, axis, first + lines_in_view(s, axis)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: set_first(s, axis, position); break;
    case SB_TOP: set_first(s, axis, 1); break;
    case SB_BOTTOM: set_first(s, axis, count_of(s.content, axis)); break;
    }
}

void update_scroll_bars(GridState& s)
{
    SetScrollRange(s.hwnd, SB_VERT, 1, s.content.row_count, FALSE);
    SetScrollPos(s.hwnd, SB_VERT, s.first_row, TRUE);
    SetScrollRange(s.hwnd, SB_HORZ, 1, s.content.column_count, FALSE);
    SetScrollPos(s.hwnd, SB_HORZ, s.first_column, TRUE);
}

void keep_within_counts(GridState& s)
{
    const GridContent& g = s.content;
    if (s.current_column > 0) {
        s.current_column = std::min(s.current_column, g.column_count);
        s.current_row = std::min(s.current_row, g.row_count);
    }
    if (s.has_block) {
        CellRange range;
        s.has_block = block_range(g, s.block_column1, s.block_row1, s.block_column2, s.block_row2, &range);
        if (s.has_block) {
            s.block_column1 = range.column1;
            s.block_row1 = range.row1;
            if (s.block_column2 != GRID_WHOLE)
                s.block_column2 = range.column2;
            if (s.block_row2 != GRID_WHOLE)
                s.block_row2 = range.row2;
        }
    }
    s.first_column = std::clamp(s.first_column, 1, g.column_count);
    s.first_row = std::clamp(s.first_row, 1, g.row_count);
    update_scroll_bars(s);
}

} // namespace znldll
