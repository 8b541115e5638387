// Where a table window's object is and where its cells lie: the object found
// by the window's id, its locked style record, the client layout and the
// rectangles of cells, and the cell under a point.
#include "controls/table_window.h"

#include "forms/forms.h"

#include "win/gdi.h"

#include <algorithm>

namespace {

// Translates between a table window, its object and pixels in the client area. A caller first
// resolves the window with find_table_window, then locks the style through TableProperties and
// measures it with table_layout; the rectangle and hit-test functions build on those. Rows and
// columns count from 1, with 0 standing for the title row and the row-number column. Nothing is
// cached, so a layout or rectangle holds only until the table is scrolled, resized or restyled.
constexpr int POINTS_PER_INCH = 72;

int device_dpi_y(HWND window)
{
    HDC dc = GetDC(window);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc)
        ReleaseDC(window, dc);
    return dpi > 0 ? dpi : screen_dpi_y;
}

// The left and right edges of visible column c (c >= the first visible
// one); false when the column lies past the client area or the count.
bool column_edges(const TableStyle& style, const TableColumn* columns, const TableLayout& layout, int column,
                  int* left, int* right)
{
    // Widths add up from the first visible column. With a number column of 30, first visible
    // column 2 and widths of 50 and 80, column 3 spans 80 to 160. A column before the first
    // visible one is never met and gives false. The right edge may lie beyond the client area.
    int x = layout.number_width;
    for (int c = style.first_visible_column; c <= style.column_count && x < layout.client.right; ++c) {
        if (c == column) {
            *left = x;
            *right = x + columns[c].width;
            return true;
        }
        x += columns[c].width;
    }
    return false;
}

} // namespace

bool find_table_window(HWND window, TableWindow* table)
{
    // The fields are filled in even when the result is false; index and object may be used only
    // after true.
    table->window = window;
    table->form_window = GetParent(window);
    table->record = form_window_record(table->form_window);
    table->index = find_object_index(table->record, static_cast<WORD>(GetDlgCtrlID(window)));
    return table->index >= 0 && read_object(table->record, table->index, &table->object) &&
           table->object.kind == static_cast<WORD>(ObjectKind::Table);
}

// The fit is tested on the locked block, so m_style has to be initialized before m_fits. Callers
// test the object before dereferencing it.
TableProperties::TableProperties(const TableWindow& table)
    : m_style(table.object.style)
    , m_fits(table_store::style_fits(m_style))
{
}

TableLayout table_layout(HWND window, const TableStyle& style)
{
    // Row height is stored in points: 18 points at 96 dpi give 18 * 96 / 72 = 24 pixels. The
    // minimum of 1 also matters to table_cell_at_point, which divides by it, and to
    // get_table_row_rect, whose loop advances by it. Column widths are used as pixels unchanged.
    TableLayout layout{};
    GetClientRect(window, &layout.client);
    // A damaged record's row height of 0 would make every row empty.
    layout.row_height = std::max(1, style.row_height * device_dpi_y(window) / POINTS_PER_INCH);
    layout.title_height = style.title_row_shown ? layout.row_height : 0;
    layout.number_width = style.row_number_column_shown ? table_store::style_columns(&style)[0].width : 0;
    return layout;
}

bool table_cell_rect(const TableStyle& style, const TableColumn* columns, const TableLayout& layout, int row,
                     int column, RECT* rect)
{
    // These defaults are the answer for column 0, as the ones below are for row 0. When that
    // column or row is hidden the rectangle is empty, yet the result is still true.
    int left = 0;
    int right = layout.number_width;
    if (column != 0 && !column_edges(style, columns, layout, column, &left, &right))
        return false;
    int top = 0;
    int bottom = layout.title_height;
    if (row != 0) {
        if (row < style.first_visible_row || row > style.row_count)
            return false;
        // With a title of 24, rows of 24 and first visible row 5, row 7 runs from 72 to 96. The
        // rectangle is not clipped at the bottom.
        top = layout.title_height + (row - style.first_visible_row) * layout.row_height;
        bottom = top + layout.row_height;
        if (top >= layout.client.bottom)
            return false;
    }
    SetRect(rect, left, top, right, bottom);
    return true;
}

int table_cell_at_point(HWND window, POINT point, WORD* row, WORD* column)
{
    *row = 0;
    *column = 0;
    TableWindow table;
    if (!find_table_window(window, &table))
        return 0;
    TableProperties style(table);
    if (!style)
        return 0;
    TableLayout layout = table_layout(window, *style);
    if (!PtInRect(&layout.client, point) || point.x < layout.number_width)
        return 0;
    int r = 0;
    if (point.y >= layout.title_height) {
        // The reverse of table_cell_rect: y 80 with the same figures gives 5 + 56 / 24 = 7. The
        // row may exceed the count here; table_cell_rect then refuses it.
        r = style->first_visible_row + (point.y - layout.title_height) / layout.row_height;
    } else if (!style->title_row_shown) {
        return 0;
    }
    for (int c = style->first_visible_column; c <= style->column_count; ++c) {
        RECT cell;
        // A failure ends the search, since either the row does not exist or this column and those
        // after it lie past the client area.
        if (!table_cell_rect(*style, style.columns(), layout, r, c, &cell))
            return 0;
        if (PtInRect(&cell, point)) {
            *row = static_cast<WORD>(r);
            *column = static_cast<WORD>(c);
            return 1;
        }
    }
    return 0;
}

BOOL get_table_row_rect(HWND window, DWORD row, RECT* rect, BOOL row_only)
{
    TableWindow table;
    if (!find_table_window(window, &table))
        return FALSE;
    TableProperties style(table);
    if (!style)
        return FALSE;
    TableLayout layout = table_layout(window, *style);
    const RECT& client = layout.client;
    int wanted = static_cast<int16_t>(LOWORD(row));
    // A low word of 0 means the title row only when the high word is set.
    if (wanted == 0 && HIWORD(row) != 0) {
        SetRect(rect, 0, 0, client.right, layout.title_height);
        return layout.title_height > 0;
    }
    int first = style->first_visible_row;
    int count = static_cast<int16_t>(style->row_count);
    // The row just above the visible part counts as the first visible one: with first row 5,
    // asking for 4 gives row 5.
    if (wanted == first - 1)
        wanted = first;
    for (int r = first, y = layout.title_height; y < client.bottom; ++r, y += layout.row_height) {
        // Rows past the count share the blank area below the last row. With 10 rows, asking for 15
        // gives everything from where row 11 would start.
        if (r > count && wanted > count) {
            SetRect(rect, 0, y, client.right, client.bottom);
            return TRUE;
        }
        if (r == wanted) {
            SetRect(rect, 0, y, client.right, row_only ? y + layout.row_height : client.bottom);
            return TRUE;
        }
    }
    return FALSE;
}
