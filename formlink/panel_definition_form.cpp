// The panel definition form "genform": per table window, the panel name,
// its repeated rows and the columns the panel shows. The form works on
// edit copies and only OK commits them:
//   - the chosen item numbers: FORM_STORAGE_TEMP, the copy of the design
//     area's FORM_SELFIELDS_TEMP (column k belongs to table-list row k);
//   - the panel name and the repeated rows: columns 7 and 10 of
//     HIDDEN_TABLE_FORM, the copies of its columns 4 and 9.
// Item numbers are positions (from 1) in the table window's "ID_LIST".
#include "designer_parts.h"

#include "forms/forms.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum PanelDefinitionObject : int16_t {
    CANCEL = 2,
    ADD_FIELDS = 7,
    TABLES = 8,
    PANEL_DEFINITION_MAIN = 12,
    REMOVE_FIELDS = 14,
    HELP = 24,
    CONFIRM = 35,
};
constexpr WORD PANEL_DEFINITION_OPENED = 1;

constexpr char CHOSEN_FIELDS[] = "FORM_SELFIELDS_TEMP";
constexpr char CHOSEN_COPY[] = "FORM_STORAGE_TEMP";
constexpr char TABLE_WINDOWS[] = "HIDDEN_TABLE_FORM";
constexpr char TABLE_LIST[] = "FORM_TABLES";
constexpr char PANEL_FIELD[] = "FORM_PANEL";
constexpr char REPEATED_FIELD[] = "REPEATED_ROWS";
constexpr char FREE_FIELDS[] = "FORM_FIELDS";
constexpr char SHOWN_FIELDS[] = "FORM_SELFIELDS";

// The open form, its current table-list row and that row's window.
HWND s_form = 0;
int s_current_row = 1;
HWND s_current_window = 0;

HWND area() { return designer().design_area; }

std::string list_cell(int row, int column) { return table_cell(designer().main_form, TABLE_WINDOWS, row, column); }
void set_list_cell(int row, int column, const std::string& text)
{
    set_cell(designer().main_form, TABLE_WINDOWS, row, column, text.c_str());
}

std::string after_first_point(const std::string& name)
{
    size_t point = name.find('.');
    return point == std::string::npos ? name : name.substr(point + 1);
}

// The table-list rows that "FORM_TABLES" lists, item by item.
std::vector<int> listed_rows()
{
    std::vector<int> rows;
    for (int row = 1; row <= table_window_rows(); ++row)
        if (!list_cell(row, SQL_NAME).empty())
            rows.push_back(row);
    return rows;
}

HWND list_of(const char* name) { return control_of(s_form, name); }

void add_item(const char* list, const std::string& text)
{
    SendMessage(list_of(list), LB_ADDSTRING, 0, pointer_to_lparam(text.c_str()));
}

// The item number of a field text in the current table window, 0 when it
// has none.
int item_number(const std::string& text)
{
    HWND fields = control_of(s_current_window, "ID_LIST");
    int count = static_cast<int>(SendMessage(fields, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (item_text(fields, i) == text)
            return i + 1;
    return 0;
}

// Copies every non-empty cell of each table-list row's column, in order,
// from one table of chosen fields into the other, emptied first; each cell
// takes the next new row, the row counter running on across columns.
void copy_chosen_fields(const char* from, const char* to)
{
    api_clear(area(), to);
    int rows = api_get_row_count(area(), from);
    int next = 0;
    for (int column = 1; column <= table_window_rows(); ++column) {
        for (int row = 1; row <= rows; ++row) {
            std::string item = table_cell(area(), from, row, column);
            if (!item.empty())
                set_cell(area(), to, ++next, column, item.c_str());
        }
    }
}

// The current row's fields: all its window's fields free, then those its
// column of the edit copy names chosen and taken out of the free ones.
void show_fields()
{
    HWND fields = control_of(s_current_window, "ID_LIST");
    int count = s_current_window ? static_cast<int>(SendMessage(fields, LB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i)
        add_item(FREE_FIELDS, item_text(fields, i));
    int rows = api_get_row_count(area(), CHOSEN_COPY);
    for (int row = 1; row <= rows; ++row) {
        int item = std::atoi(table_cell(area(), CHOSEN_COPY, row, s_current_row).c_str());
        if (item < 1 || item > count)
            continue;
        std::string text = item_text(fields, item - 1);
        add_item(SHOWN_FIELDS, text);
        LRESULT free = SendMessage(list_of(FREE_FIELDS), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   pointer_to_lparam(text.c_str()));
        if (free != LB_ERR)
            SendMessage(list_of(FREE_FIELDS), LB_DELETESTRING, static_cast<WPARAM>(free), 0);
    }
}

void empty_panel_fields()
{
    for (const char* object : {PANEL_FIELD, REPEATED_FIELD, FREE_FIELDS, SHOWN_FIELDS})
        api_clear(s_form, object);
}

// Makes a table-list row current and shows its panel name, repeated rows
// ("1" when it has none) and fields.
void show_row(int row, const std::string& panel, const std::string& repeated)
{
    s_current_row = row;
    s_current_window = table_window_of_row(row);
    api_set_whole_value(s_form, REPEATED_FIELD, repeated.empty() ? "1" : repeated.c_str());
    api_set_whole_value(s_form, PANEL_FIELD, after_first_point(panel).c_str());
    show_fields();
}

void open_panel_definition(HWND form)
{
    DesignerState& d = designer();
    s_form = form;
    empty_panel_fields();
    api_clear(form, TABLE_LIST);
    for (int row : listed_rows())
        add_item(TABLE_LIST, list_cell(row, SQL_NAME));
    SendMessage(list_of(TABLE_LIST), LB_SETCURSEL, 0, 0);
    for (int row = 1; row <= table_window_rows(); ++row)
        set_list_cell(row, PANEL_NAME_COPY, list_cell(row, PANEL_NAME));
    if (!d.keys_preselected)
        select_key_fields();
    // The preselection is made once per design; from now on a new join
    // chooses its own two fields.
    d.auto_select = 1;
    save_field_selection();
    std::string panel = list_cell(1, PANEL_NAME);
    show_row(1, panel.empty() ? list_cell(1, SQL_NAME) : panel, list_cell(1, REPEATED_ROWS));
}

// The panel name and repeated rows as typed, into the current row's edit
// copies.
void keep_typed_values()
{
    if (s_current_row > table_window_rows())
        return;
    set_list_cell(s_current_row, PANEL_NAME_COPY, object_text(s_form, PANEL_FIELD));
    set_list_cell(s_current_row, REPEATED_ROWS_COPY, object_text(s_form, REPEATED_FIELD));
}

void change_table()
{
    LRESULT selected = SendMessage(list_of(TABLE_LIST), LB_GETCURSEL, 0, 0);
    std::vector<int> rows = listed_rows();
    if (selected == LB_ERR || static_cast<size_t>(selected) >= rows.size())
        return;
    keep_typed_values();
    empty_panel_fields();
    int row = rows[static_cast<size_t>(selected)];
    show_row(row, list_cell(row, PANEL_NAME_COPY), list_cell(row, REPEATED_ROWS_COPY));
}

// The first selected item of a list, -1 when none is selected.
int first_selected(HWND list)
{
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            return i;
    return -1;
}

void add_fields()
{
    HCURSOR previous = show_wait_cursor();
    HWND free = list_of(FREE_FIELDS);
    for (int i = first_selected(free); i >= 0; i = first_selected(free)) {
        std::string text = item_text(free, i);
        add_item(SHOWN_FIELDS, text);
        int row = api_get_row_count(area(), CHOSEN_COPY) + 1;
        set_cell(area(), CHOSEN_COPY, row, s_current_row, std::to_string(item_number(text)).c_str());
        SendMessage(free, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    }
    restore_cursor(previous);
}

void remove_fields()
{
    HCURSOR previous = show_wait_cursor();
    HWND shown = list_of(SHOWN_FIELDS);
    for (int i = first_selected(shown); i >= 0; i = first_selected(shown)) {
        std::string text = item_text(shown, i);
        std::string item = std::to_string(item_number(text));
        int rows = api_get_row_count(area(), CHOSEN_COPY);
        for (int row = 1; row <= rows; ++row) {
            if (table_cell(area(), CHOSEN_COPY, row, s_current_row) == item) {
                set_cell(area(), CHOSEN_COPY, row, s_current_row, "");
                break;
            }
        }
        add_item(FREE_FIELDS, text);
        SendMessage(shown, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    }
    restore_cursor(previous);
}

void confirm(HWND form)
{
    HCURSOR previous = show_wait_cursor();
    keep_typed_values();
    designer().is_dirty = 1;
    commit_field_selection();
    repaint_design_area();
    restore_cursor(previous);
    api_close(form);
}

void cancel(HWND form)
{
    api_close(form);
    repaint_design_area();
}

// Copies the cells of one table-list column into another where they are
// not empty.
void copy_list_column(int from, int to)
{
    for (int row = 1; row <= table_window_rows(); ++row)
        if (std::string text = list_cell(row, from); !text.empty())
            set_list_cell(row, to, text);
}

} // namespace

void save_field_selection()
{
    copy_chosen_fields(CHOSEN_FIELDS, CHOSEN_COPY);
    copy_list_column(PANEL_NAME, PANEL_NAME_COPY);
    // The repeated rows' copy is refreshed even from an empty value, so a
    // value typed and cancelled earlier does not come back.
    for (int row = 1; row <= table_window_rows(); ++row)
        set_list_cell(row, REPEATED_ROWS_COPY, list_cell(row, REPEATED_ROWS));
}

void commit_field_selection()
{
    copy_chosen_fields(CHOSEN_COPY, CHOSEN_FIELDS);
    copy_list_column(PANEL_NAME_COPY, PANEL_NAME);
    copy_list_column(REPEATED_ROWS_COPY, REPEATED_ROWS);
}

void handle_panel_definition_form(HWND form, int16_t id, WORD event)
{
    switch (id) {
    case PANEL_DEFINITION_MAIN:
        if (event == PANEL_DEFINITION_OPENED)
            open_panel_definition(form);
        return;
    case TABLES: change_table(); return;
    case ADD_FIELDS: add_fields(); return;
    case REMOVE_FIELDS: remove_fields(); return;
    case CONFIRM: confirm(form); return;
    case CANCEL: cancel(form); return;
    case HELP: show_designer_help(); return;
    }
}
