// The current cell of a Table set from outside the table window (scripts
// and native handlers): held to the table's counts, brought into view only
// when it lies outside the part shown, with or without a window.
#include "controls/table_window.h"

#include "forms/forms.h"

#include <algorithm>

namespace {

// Whether a row (asked with column 0) or a column (with row 0) shows: with
// a window, at least part of it lies in the client area; without one, it
// lies within what was painted last.
bool shown(HWND window, const TableStyle& style, int row, int column)
{
    int wanted = row ? row : column;
    int first = row ? style.first_visible_row : style.first_visible_column;
    int last_painted = row ? style.last_painted_row : style.last_painted_column;
    if (wanted < first)
        return false;
    if (!window)
        return wanted <= last_painted;
    RECT cell;
    return table_cell_rect(style, table_store::style_columns(&style), table_layout(window, style), row, column,
                           &cell);
}

} // namespace

BOOL table_set_current_cell(HWND form_window, int index, int row, int column)
{
    FormObject object;
    if (!read_object(form_window_record(form_window), index, &object) ||
        object.kind != static_cast<WORD>(ObjectKind::Table))
        return FALSE;
    HWND window = IsWindow(object.control) ? object.control : 0;
    {
        LockedBlock<TableStyle> style(object.style);
        if (!table_store::style_fits(style))
            return FALSE;
        TableStyle& s = *style;
        if (row == 0 && column == 0) {
            s.selected_row = 0;
            s.selected_column = 0;
        } else {
            int rows = std::max(0, static_cast<int>(static_cast<int16_t>(s.row_count)));
            int columns = static_cast<int16_t>(s.column_count);
            if (columns < 1)
                return FALSE;
            row = std::clamp(row, 0, rows);
            column = std::clamp(column, 1, columns);
            s.selected_row = static_cast<WORD>(row);
            s.selected_column = static_cast<WORD>(column);
            if (row > 0 && !shown(window, s, row, 0))
                s.first_visible_row = static_cast<WORD>(row);
            if (!shown(window, s, 0, column))
                s.first_visible_column = static_cast<WORD>(column);
        }
    }
    if (window) {
        update_table_scrollbars(window, TRUE);
        InvalidateRect(window, nullptr, TRUE);
    }
    return TRUE;
}
