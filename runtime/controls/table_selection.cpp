// The selection of a table window: its marks (inverted rectangles), a new
// selection replacing the old one, and the object's action run with the
// selected cell's text.
#include "controls/table_window.h"

#include "controls/table_store.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/gdi.h"

#include <cstring>

namespace {

// The cell text handed to the action holds at most this many characters.
constexpr int ACTION_CELL_CHARS = 120;
// The event before the cell editor opens runs by this bit of the mask only.
constexpr WORD BEFORE_EDIT_MASK = 16;

} // namespace

void invert_table_mark(HDC dc, RECT r)
{
    --r.right;
    InvertRect(dc, &r);
}

bool table_marks_shown(const TableWindow& table)
{
    return GetFocus() == table.window || !table_accepts_focus(table.object);
}

void invert_table_marks(HWND window, const TableStyle& style, const TableColumn* columns, bool number_mark,
                        bool cell_mark)
{
    TableLayout layout = table_layout(window, style);
    HDC dc = GetDC(window);
    if (!dc)
        return;
    RECT r;
    int row = static_cast<int16_t>(style.selected_row);
    int column = static_cast<int16_t>(style.selected_column);
    if (number_mark && row > 0 && style.row_number_column_shown && table_cell_rect(style, columns, layout, row, 0, &r))
        invert_table_mark(dc, r);
    bool is_cell = row > 0 && column > 0;
    bool is_column = row == 0 && column > 0 && style.title_row_shown;
    if (cell_mark && (is_cell || is_column) && table_cell_rect(style, columns, layout, row, column, &r))
        invert_table_mark(dc, r);
    ReleaseDC(window, dc);
}

void select_table_cell(const TableWindow& table, int row, int column)
{
    TableProperties style(table);
    if (!style)
        return;
    bool cell_mark = table_marks_shown(table);
    invert_table_marks(table.window, *style, style.columns(), true, cell_mark);
    style->selected_row = static_cast<WORD>(row);
    style->selected_column = static_cast<WORD>(column);
    invert_table_marks(table.window, *style, style.columns(), true, cell_mark);
}

int run_table_cell_action(HWND window, WORD event)
{
    TableWindow table;
    if (!find_table_window(window, &table))
        return 0;
    char text[ACTION_CELL_CHARS + 1] = "";
    int row = 0;
    int column = 0;
    if (get_table_selection(table.form_window, table.index, &row, &column))
        get_table_cell_text(table.form_window, table.index, MAKELONG(row, column), text, sizeof text);
    const char* argument = text;
    size_t length = std::strlen(text);
    if (text[0] == '{') {
        // A picture cell passes the name of its file.
        if (length >= 2)
            text[length - 1] = '\0';
        argument = text + 1;
    }
    WORD mask_bits = event == TABLE_EVENT_BEFORE_EDIT ? BEFORE_EDIT_MASK : event;
    return run_object_action_with_argument(table.form_window, table.index, event, mask_bits, argument);
}
