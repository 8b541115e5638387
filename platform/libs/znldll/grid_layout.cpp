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

// The client position where column `column` (row `row`) begins, walking
// from the first one shown; past the client area once it lies beyond.
int column_left(GridState& s, int column, int client_right)
{
    int x = header_column_pixels(s);
    for (int c = s.first_column; c < column && x < client_right; ++c)
        x += column_pixels(s, c);
    return x;
}

int row_top(GridState& s, int row, int client_bottom)
{
    int y = header_row_pixels(s);
    for (int r = s.first_row; r < row && y < client_bottom; ++r)
        y += row_pixels(s, r);
    return y;
}

RECT client_of(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

int scroll_limit(GridState& s, bool is_vertical)
{
    return is_vertical ? s.content.row_count : s.content.column_count;
}

void set_first(GridState& s, bool is_vertical, int first)
{
    int& kept = is_vertical ? s.first_row : s.first_column;
    first = std::clamp(first, 1, scroll_limit(s, is_vertical));
    if (first == kept)
        return;
    kept = first;
    update_scroll_bars(s);
    repaint(s);
}

// The first row (column) to show so that `wanted` is the last one in
// view, or the first one when not even it fits.
int last_first_showing(GridState& s, bool is_vertical, int wanted)
{
    RECT client = client_of(s.hwnd);
    int room = is_vertical ? client.bottom - header_row_pixels(s) : client.right - header_column_pixels(s);
    auto size = [&](int n) { return is_vertical ? row_pixels(s, n) : column_pixels(s, n); };
    int first = wanted;
    room -= size(wanted);
    while (first > 1 && room - size(first - 1) >= 0) {
        room -= size(first - 1);
        --first;
    }
    return first;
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
    double units = line && line->size >= 0 ? line->size : GRID_NEW_COUNT;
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
    int left = column == HEADER ? 0 : column_left(s, column, client.right);
    int top = row == HEADER ? 0 : row_top(s, row, client.bottom);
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
    int found_column = -1;
    int edge = header_column_pixels(s);
    if (x < edge)
        found_column = HEADER;
    for (int c = s.first_column; found_column < 0 && c <= s.content.column_count && edge < client.right; ++c) {
        edge += column_pixels(s, c);
        if (x < edge)
            found_column = c;
    }
    int found_row = -1;
    edge = header_row_pixels(s);
    if (y < edge)
        found_row = HEADER;
    for (int r = s.first_row; found_row < 0 && r <= s.content.row_count && edge < client.bottom; ++r) {
        edge += row_pixels(s, r);
        if (y < edge)
            found_row = r;
    }
    if (found_column < 0 || found_row < 0)
        return false;
    *column = found_column;
    *row = found_row;
    return true;
}

int column_border_at(GridState& s, int x, int y)
{
    RECT client = client_of(s.hwnd);
    if (y < 0 || y >= header_row_pixels(s))
        return 0;
    int start = header_column_pixels(s);
    for (int c = s.first_column; c <= s.content.column_count && start < client.right; ++c) {
        int end = start + column_pixels(s, c);
        if (x >= end - BORDER_REACH && x <= end + BORDER_REACH)
            return c;
        start = end;
    }
    return 0;
}

int row_border_at(GridState& s, int x, int y)
{
    RECT client = client_of(s.hwnd);
    if (x < 0 || x >= header_column_pixels(s))
        return 0;
    int start = header_row_pixels(s);
    for (int r = s.first_row; r <= s.content.row_count && start < client.bottom; ++r) {
        int end = start + row_pixels(s, r);
        if (y >= end - BORDER_REACH && y <= end + BORDER_REACH)
            return r;
        start = end;
    }
    return 0;
}

int rows_in_view(GridState& s)
{
    RECT client = client_of(s.hwnd);
    int room = client.bottom - header_row_pixels(s);
    int rows = 0;
    for (int r = s.first_row; r <= s.content.row_count; ++r) {
        room -= row_pixels(s, r);
        if (room < 0)
            break;
        ++rows;
    }
    return std::max(rows, 1);
}

int columns_in_view(GridState& s)
{
    RECT client = client_of(s.hwnd);
    int room = client.right - header_column_pixels(s);
    int columns = 0;
    for (int c = s.first_column; c <= s.content.column_count; ++c) {
        room -= column_pixels(s, c);
        if (room < 0)
            break;
        ++columns;
    }
    return std::max(columns, 1);
}

void scroll_to(GridState& s, int column, int row)
{
    if (row >= 1 && row < s.first_row)
        set_first(s, true, row);
    else if (row >= s.first_row + rows_in_view(s))
        set_first(s, true, last_first_showing(s, true, row));
    if (column >= 1 && column < s.first_column)
        set_first(s, false, column);
    else if (column >= s.first_column + columns_in_view(s))
        set_first(s, false, last_first_showing(s, false, column));
}

void scroll_by(GridState& s, bool is_vertical, int code, int position)
{
    if (s.editor)
        end_edit(s, true); // the editor would stay where the cell was

    int first = is_vertical ? s.first_row : s.first_column;
    int page = is_vertical ? rows_in_view(s) : columns_in_view(s);
    switch (code) {
    case SB_LINEUP: set_first(s, is_vertical, first - 1); break;
    case SB_LINEDOWN: set_first(s, is_vertical, first + 1); break;
    case SB_PAGEUP: set_first(s, is_vertical, first - page); break;
    case SB_PAGEDOWN: set_first(s, is_vertical, first + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: set_first(s, is_vertical, position); break;
    case SB_TOP: set_first(s, is_vertical, 1); break;
    case SB_BOTTOM: set_first(s, is_vertical, scroll_limit(s, is_vertical)); break;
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
