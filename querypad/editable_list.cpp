// The editable list: a Table whose rows and columns the user inserts with a
// double click and throws away by dragging them onto a bin object, which
// keeps the last one thrown in a bin list (one entry per cell) until it is
// dragged back onto a table.
//
// The bin list is emptied only when a row or a column goes into it: a drop
// with nothing current would otherwise lose what the bin holds for nothing.
#include "list_transfer.h"

#include "list_fields.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/kernel_text.h"

namespace {

constexpr size_t CELL_SIZE = 256;
constexpr int16_t TITLE_ROW = 0;

struct CurrentCell {
    int16_t row;
    int16_t column;
};
CurrentCell current_cell(HWND window, const char* list)
{
    return {api_get_current_row(window, list), api_get_current_column(window, list)};
}

bool names_object(const char* text, const char* name) { return name && name[0] && lstrcmpi(text, name) == 0; }

// A double click: an empty row before the current one, or, without a
// current row, an empty column at the current column (at the end when none
// is current) whose title becomes current.
void insert_empty_entry(HWND window, const char* list)
{
    CurrentCell cell = current_cell(window, list);
    if (cell.row > 0) {
        insert_empty_item(window, list, cell.row);
        api_set_position(window, list, cell.row, 1);
        return;
    }
    int16_t column = cell.column;
    if (column > 0) {
        api_insert_column(window, list, "", column);
    } else {
        api_add_column(window, list, "");
        column = api_get_column_count(window, list);
    }
    api_set_position(window, list, TITLE_ROW, column);
}

// The current row (its cells as the bin's entries 1 to n) or the current
// column (its title as the bin's title, its cells as entries 1 to n) moves
// into the bin list.
void throw_into_bin(HWND window, const char* list, const char* bin_list)
{
    CurrentCell cell = current_cell(window, list);
    if (cell.row < 1 && cell.column < 1)
        return;
    api_clear(window, bin_list);
    char text[CELL_SIZE];
    if (cell.row > 0) {
        int16_t columns = api_get_column_count(window, list);
        for (int16_t column = 1; column <= columns; ++column) {
            read_list_field(window, list, cell.row, column, text);
            api_add_item(window, bin_list, text);
        }
        api_delete_item(window, list, cell.row);
        return;
    }
    api_get_value(window, list, text, TITLE_ROW, cell.column);
    api_set_value(window, bin_list, text, TITLE_ROW, 1);
    int16_t rows = api_get_row_count(window, list);
    for (int16_t row = 1; row <= rows; ++row) {
        api_get_value(window, list, text, row, cell.column);
        api_add_item(window, bin_list, text);
    }
    api_delete_column(window, list, cell.column);
}

int16_t drop_list(HWND window, const char* list, const char* target, const char* editor, const char* bin_list,
                  const char* bin_object)
{
    api_zoomeffect(window, target, list);
    if (names_object(target, bin_object))
        throw_into_bin(window, list, bin_list);
    else if (names_object(target, editor))
        cell_to_editor(window, list, editor);
    else
        api_set_position(window, list, 0, 0);
    return 1;
}

} // namespace

int16_t edit_list_event(HWND window, const char* list, WORD event, const char* first, const char* editor,
                        const char* bin_list, const char* bin_object)
{
    if (!window)
        return 0;
    switch (event) {
    case EVENT_CLICK: return cell_to_editor(window, list, editor);
    case EVENT_DOUBLE_CLICK:
        insert_empty_entry(window, list);
        cell_to_editor(window, list, editor);
        return 1;
    case EVENT_DROP: return drop_list(window, list, first ? first : "", editor, bin_list, bin_object);
    }
    return 0;
}

int16_t restore_from_bin(HWND window, WORD event, const char* target, const char* bin_list)
{
    if (!window || event != EVENT_DROP)
        return 0;
    api_zoomeffect(window, target, bin_list);
    int16_t entries = api_get_row_count(window, bin_list);
    if (entries < 1)
        return 0;
    CurrentCell cell = current_cell(window, target);
    char text[CELL_SIZE];
    if (cell.row < 1 && cell.column > 0) {
        api_get_value(window, bin_list, text, TITLE_ROW, 1);
        api_insert_column(window, target, text, cell.column);
        for (int16_t row = 1; row <= entries; ++row) {
            read_list_field(window, bin_list, row, 1, text);
            api_set_value(window, target, text, row, cell.column);
        }
        return 1;
    }
    int16_t row = cell.row;
    if (row > 0) {
        insert_empty_item(window, target, row);
    } else {
        api_add_item(window, target, "");
        row = api_get_row_count(window, target);
    }
    for (int16_t column = 1; column <= entries; ++column) {
        read_list_field(window, bin_list, column, 1, text);
        api_set_value(window, target, text, row, column);
    }
    return 1;
}
