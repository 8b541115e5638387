// The cells, rows and columns of Tables by name: read and set through the
// table's content store, which works with or without the table window; the
// window, when there is one, repaints what changed.
#include "shell/object_by_name_parts.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/object_value_by_name.h"

#include "object_styles.h"
#include "win/gdi.h"
#include "win/user.h"

#include <algorithm>

namespace {

constexpr char NEW_ROW[] = "\r\n";
constexpr char DELETE_ROW[] = "\b";
// The high word that asks get_table_row_rect for the title row.
constexpr WORD TITLE_ROW = 1;
// The highest row or column number a table's cells are addressed by.
constexpr int LAST_TABLE_NUMBER = 0x7FFF;

// The counts as the object's style record holds them now (a change may
// have moved the record).
struct TableCounts {
    int rows = 0;
    int columns = 0;
    int first_visible_row = 1;
};
TableCounts counts_of(const NamedObject& table)
{
    TableCounts counts;
    FormObject object;
    if (!read_object(table.record, table.index, &object))
        return counts;
    LockedBlock<const TableStyle> style(object.style);
    if (!style || style.size() < sizeof(TableStyle))
        return counts;
    counts.rows = static_cast<int16_t>(style->row_count);
    counts.columns = static_cast<int16_t>(style->column_count);
    counts.first_visible_row = style->first_visible_row;
    return counts;
}

// Row -1 takes the current cell, column -1 the current column; false when
// that asks for a cell that is not selected.
bool resolve_current(const NamedObject& table, int* row, int* column)
{
    if (*row != -1 && *column != -1)
        return true;
    int selected_row = 0;
    int selected_column = 0;
    get_table_selection(table.form_window, table.index, &selected_row, &selected_column);
    if (*row == -1) {
        *row = selected_row;
        *column = selected_column;
        return selected_row > 0 && selected_column > 0;
    }
    *column = selected_column;
    return selected_column > 0;
}

// Repaints the row (row 0: the title row), or with `to_bottom` everything
// from it to the bottom of the window. A change above the first visible row
// moves every row shown, so those are repainted from the top.
void repaint_rows(const NamedObject& table, int row, bool to_bottom)
{
    HWND window = table.object.control;
    if (!IsWindow(window) || (table.object.flags & OBJECT_HIDDEN))
        return;
    if (to_bottom && row > 0)
        row = std::max(row, counts_of(table).first_visible_row);
    DWORD asked = row == 0 ? MAKELONG(0, TITLE_ROW) : static_cast<DWORD>(row);
    RECT rect;
    if (get_table_row_rect(window, asked, &rect, to_bottom ? FALSE : TRUE))
        InvalidateRect(window, &rect, TRUE);
}

} // namespace

void read_table_cell(const NamedObject& table, int row, int column, char* out)
{
    out[0] = '\0';
    // The cell's row and column travel packed in 16 bits each: a larger
    // number, which no row or column of a table reaches, would wrap round
    // onto another cell.
    if (row > LAST_TABLE_NUMBER || column > LAST_TABLE_NUMBER)
        return;
    if (resolve_current(table, &row, &column) && row >= 0 && column >= 0)
        get_table_cell_text(table.form_window, table.index, MAKELONG(row, column), out, OBJECT_TEXT_SIZE);
}

int set_table_cell(const NamedObject& table, int row, int column, const char* text)
{
    if (!resolve_current(table, &row, &column) ||
        table_set_cell(table.form_window, table.index, row, column, text) < 0)
        return 0;
    repaint_rows(table, row, false);
    return 1;
}

int set_table_position(const NamedObject& table, int row, int column)
{
    int selected_row = 0;
    int selected_column = 0;
    get_table_selection(table.form_window, table.index, &selected_row, &selected_column);
    if (row == -1)
        row = selected_row;
    if (column == -1)
        column = selected_column;
    return table_set_current_cell(table.form_window, table.index, row, column) ? 1 : 0;
}

int edit_table_rows(const NamedObject& table, int position, const char* text, BuiltinCode operation)
{
    int rows = counts_of(table).rows;
    int row = position;
    bool done = false;
    switch (operation) {
    case BuiltinCode::AddLine:
        row = rows + 1;
        done = table_set_cell(table.form_window, table.index, row, 1, text) >= 0;
        break;
    case BuiltinCode::InsertLine:
        done = position >= 1 && position <= rows &&
               table_set_cell(table.form_window, table.index, position, 1, NEW_ROW) >= 0 &&
               table_set_cell(table.form_window, table.index, position, 1, text) >= 0;
        break;
    case BuiltinCode::DeleteLine:
        done = position >= 1 && position <= rows &&
               table_set_cell(table.form_window, table.index, position, 1, DELETE_ROW) >= 0;
        break;
    default: break;
    }
    if (!done)
        return 0;
    repaint_rows(table, row, true);
    return 1;
}

int edit_table_columns(const NamedObject& table, int position, const char* title, BuiltinCode operation)
{
    int columns = counts_of(table).columns;
    bool done = false;
    switch (operation) {
    case BuiltinCode::AddColumn:
        done = table_insert_columns(table.form_window, table.index, columns + 1, title) >= 0;
        break;
    case BuiltinCode::InsertColumn:
        done = position >= 1 &&
               table_insert_columns(table.form_window, table.index, std::min(position, columns + 1), title) >= 0;
        break;
    case BuiltinCode::DeleteColumn:
        done = position >= 1 && position <= columns &&
               table_delete_columns(table.form_window, table.index, position) >= 0;
        break;
    default: break;
    }
    if (done && IsWindow(table.object.control))
        InvalidateRect(table.object.control, nullptr, TRUE);
    return done ? 1 : 0;
}
