// The small services that the panel's requests, display and clearing share:
// objects by id, their whole texts, and the data separator they work under.
#include "data/panels.h"

#include "controls/controls.h"
#include "shell/shell.h"

#include <cstring>

// Gives the panel code access to objects by id and keeps the error state of its operations. Texts
// are handed out as strings, and the global blocks they were read from are freed here. An
// operation starts by resetting last_error, and keep_first_error then holds on to the first
// nonzero code until the next reset.
PanelRecord* reset_last_error(HWND form_window, int id)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (panel)
        panel->last_error = 0;
    return panel;
}

void keep_first_error(HWND form_window, int id, LONG error)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (panel && panel->last_error == 0)
        panel->last_error = error;
}

PanelRecord* begin_panel_operation(HWND form_window, int id)
{
    if (!find_panel(form_window, id))
        return nullptr;
    // SetFocus sends messages before it returns, and their handlers may remove the panel, so the
    // record is looked up again afterwards and can still come out as nullptr.
    SetFocus(form_window);
    return reset_last_error(form_window, id);
}

int object_index_of(HWND form_window, int object_id)
{
    // Tested before the cast, which would turn -1 into the id 65535.
    if (object_id < 1)
        return -1;
    return find_object_index(form_window_record(form_window), static_cast<WORD>(object_id));
}

std::string object_text(HWND form_window, int object_id)
{
    int index = object_index_of(form_window, object_id);
    HGLOBAL text = index >= 0 ? get_object_value_text(form_window_record(form_window), index, 0) : 0;
    std::string value = text_of_handle(text);
    if (text)
        GlobalFree(text);
    return value;
}

// The new block is handed over to the object and not freed here. Without the object or the block,
// the old text stays and the caller is not told.
void set_object_text(HWND form_window, int object_id, const std::string& text)
{
    int index = object_index_of(form_window, object_id);
    HGLOBAL block = index >= 0 ? new_text_block(text) : 0;
    if (block)
        assign_object_value(form_window, index, block, VALUE_TEXT, FALSE);
}

// The separator is a tab for as long as this object lives; the destructor puts the previous one
// back, so nested objects unwind in order.
TabDataSeparator::TabDataSeparator() { set_data_separator("\t", m_previous); }

TabDataSeparator::~TabDataSeparator()
{
    char ignored[2];
    set_data_separator(m_previous, ignored);
}

bool reads_as_true(const char* value)
{
    // Only the first character counts, and a blank is true: "Yes" and " " are true, "0" is not.
    // The empty value needs its own test, because strchr also finds the terminator.
    return value && value[0] != '\0' && std::strchr(" 1YTyt", value[0]) != nullptr;
}

int line_of_row(PanelRecord* panel, int row)
{
    const WORD* row_map = panel_row_map(panel);
    for (int line = 0; row_map && line < panel->visible_rows; ++line) {
        if (row_map[line] == row)
            return line;
    }
    return -1;
}

std::string table_cell_text(HWND form_window, int table_index, int row, int column)
{
    HGLOBAL cell = table_index >= 0 ? table_get_cell(form_window, table_index, row, column, FALSE) : 0;
    std::string text = text_of_handle(cell);
    if (cell)
        GlobalFree(cell);
    return text;
}

LONG run_request_object(HWND form_window, const PanelRecord& panel, int session, int target, DWORD maximum_rows)
{
    char request[MAX_OBJECT_NAME_LENGTH + 1] = "";
    int index = object_index_of(form_window, panel.request_object);
    if (index >= 0)
        get_object_name(form_window, index, request, sizeof request);
    // The flag is global, so a return between here and the line that restores it would leave it on
    // for other code.
    WORD titles = data_display_enabled;
    data_display_enabled = 1;
    execute_sql(form_window, session, NameOrId::object_id(static_cast<WORD>(target)), request, maximum_rows);
    data_display_enabled = titles;
    return static_cast<LONG>(session_status(form_window, session));
}

bool statement_changed_a_row(HWND form_window, int id, int session)
{
    if (session_rows_changed(form_window, session) > 0)
        return true;
    // A statement that ran but matched no row becomes an error here; a database error noted
    // earlier is kept instead.
    keep_first_error(form_window, id, PANEL_NO_ROW_MATCHED);
    return false;
}

void copy_work_row(HWND form_window, PanelRecord* panel, int row)
{
    int work = object_index_of(form_window, panel->work_table);
    int rows = object_index_of(form_window, panel->row_table);
    // Cell columns count from 1, whereas the column indexes stored in the panel count from 0.
    for (int c = 1; c <= panel->table_column_count; ++c)
        table_set_cell(form_window, rows, row, c, table_cell_text(form_window, work, 1, c).c_str());
}

std::string row_table_name(HWND form_window, const PanelRecord& panel)
{
    char name[MAX_OBJECT_NAME_LENGTH + 1] = "";
    int index = object_index_of(form_window, panel.row_table);
    if (index >= 0)
        get_object_name(form_window, index, name, sizeof name);
    return name;
}
