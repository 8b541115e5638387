// A table's current cell edited in an editor object of the same form: the
// cell shown in the editor, the editor's text written back, the caret and
// empty entries.
#include "list_fields.h"
#include "list_transfer.h"

#include "native_api.h"
#include "win/dialogs.h"

#include <cstring>

namespace {

constexpr size_t TEXT_SIZE = 256;

// The editor's text: its first line, as an editor of one cell holds it.
int16_t read_editor(HWND window, const char* editor, char* text)
{
    return api_get_value(window, editor, text, 1, 1);
}

struct CurrentCell {
    int16_t row;
    int16_t column;
};
CurrentCell current_cell(HWND window, const char* table)
{
    return {api_get_current_row(window, table), api_get_current_column(window, table)};
}

} // namespace

int16_t set_caret(HWND window, const char* edit, int16_t column)
{
    if (!window)
        return 0;
    if (column == CARET_AFTER_TEXT) {
        char text[TEXT_SIZE];
        // The length plus one is the column just behind the last character: "abc" gives 4, an
        // empty edit gives 1.
        column = static_cast<int16_t>(read_editor(window, edit, text) + 1);
    }
    api_setfocus(window, edit);
    return api_set_position(window, edit, 1, column);
}

int16_t insert_empty_item(HWND window, const char* list, int16_t position)
{
    if (!window)
        return 0;
    return api_insert_item(window, list, "", position);
}

int16_t cell_to_editor(HWND window, const char* table, const char* editor)
{
    if (!window || !editor || !editor[0])
        return 0;
    CurrentCell cell = current_cell(window, table);
    // Without a current column there is no cell to read, so the editor keeps its text and the
    // focus does not move.
    if (cell.column < 1)
        return 0;
    char cell_text[TEXT_SIZE];
    char editor_text[TEXT_SIZE];
    api_get_value(window, table, cell_text, cell.row, cell.column);
    read_editor(window, editor, editor_text);
    // Equal texts are not displayed again, but the editor gets the focus either way.
    if (std::strcmp(cell_text, editor_text) != 0)
        api_display(window, editor, cell_text);
    api_setfocus(window, editor);
    return 1;
}

int16_t editor_to_cell(HWND window, const char* editor, const char* table)
{
    if (!window)
        return 0;
    CurrentCell cell = current_cell(window, table);
    if (cell.column < 1)
        return 0;
    char text[TEXT_SIZE];
    read_editor(window, editor, text);
    // The check comes before the write, so a refused text leaves the cell as it was and stays in
    // the editor to be corrected. The 0 also keeps editor_to_cell_and_next from moving on.
    if (!fits_one_cell(text)) {
        MessageBeep(0);
        api_setfocus(window, editor);
        return 0;
    }
    api_set_value(window, table, text, cell.row, cell.column);
    // A write to row 1 refits the column over all its rows, so it can shrink as well as grow; a
    // write to another row leaves the width alone.
    if (cell.row == 1)
        fit_column_width(window, table, cell.column);
    api_setfocus(window, editor);
    return 1;
}

int16_t editor_to_cell_and_next(HWND window, const char* editor, const char* table)
{
    if (!editor_to_cell(window, editor, table))
        return 0;
    CurrentCell cell = current_cell(window, table);
    // The move stays in the same row and wraps at its end: with 3 columns, 2 goes to 3 and 3 goes
    // back to 1.
    int16_t next = cell.column >= api_get_column_count(window, table) ? 1 : static_cast<int16_t>(cell.column + 1);
    api_set_position(window, table, cell.row, next);
    // The position is set before this point because cell_to_editor reads whichever cell is
    // current. With the editor emptied, an empty next cell already compares equal there.
    api_display(window, editor, "");
    cell_to_editor(window, table, editor);
    return 1;
}
