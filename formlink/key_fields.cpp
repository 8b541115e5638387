// What the panel definition form and the form-definition builder share:
// the preselection of key and link columns, the duplicate-name check and
// the field descriptions of registered panels.
#include "designer_parts.h"

#include "win/kernel_text.h"

#include <string>
#include <utility>

namespace {

// Each cell holds an item number as text; the column is the window's table-list row.
constexpr char CHOSEN_FIELDS[] = "FORM_SELFIELDS_TEMP";
constexpr char TABLE_WINDOWS[] = "HIDDEN_TABLE_FORM";
constexpr char REGISTERED_PANELS[] = "PANEL_CONNECTION";
constexpr char DESCRIPTION[] = "HIDDEN_TABLE";
constexpr char BLOCK_END[] = "~~";

// A registered panel's rows: column 1 panel, 3 column name, 4 to 7 type,
// precision, length, scale; HIDDEN_TABLE takes the four in 5, 7, 8 and 9.
constexpr int16_t REGISTERED_COLUMN_NAME = 3;
constexpr int16_t REGISTERED_TYPE = 4;
// Element i takes the registered column REGISTERED_TYPE + i, so the order matters: 4 goes to 5, 5
// to 7, 6 to 8 and 7 to 9.
constexpr int16_t DESCRIPTION_COLUMNS[] = {5, 7, 8, 9};

std::string list_cell(int row, int column) { return table_cell(designer().main_form, TABLE_WINDOWS, row, column); }

bool is_registered(int row)
{
    std::string flag = list_cell(row, REGISTERED);
    return !flag.empty() && flag != "0";
}

// The rows of a panel's block in PANEL_CONNECTION: [first, end).
std::pair<int, int> registered_block(const char* table, const std::string& panel)
{
    HWND area = designer().design_area;
    int rows = api_get_row_count(area, table);
    int first = 1;
    // The name must match exactly, case included. An unknown panel leaves first at rows + 1, so
    // the block comes out empty and the callers' loops do nothing.
    while (first <= rows && table_cell(area, table, first, 1) != panel)
        ++first;
    int end = first;
    // The "~~" row closes the block without belonging to it; without one the block runs to the
    // last row. A panel in row 4 and "~~" in row 7 give {4, 7}, rows 4 to 6.
    while (end <= rows && table_cell(area, table, end, 1) != BLOCK_END)
        ++end;
    return {first, end};
}

bool is_registered_column(const std::string& panel, const std::string& name)
{
    HWND area = designer().design_area;
    auto [first, end] = registered_block(REGISTERED_PANELS, panel);
    for (int row = first; row < end; ++row)
        if (table_cell(area, REGISTERED_PANELS, row, REGISTERED_COLUMN_NAME) == name)
            return true;
    return false;
}

bool is_key_item(HWND window, int item) { return ends_with_key_mark(field_text(window, item)); }

bool is_chosen(HWND window, int item)
{
    HWND area = designer().design_area;
    int column = find_table_window_row(window);
    std::string text = std::to_string(item);
    // Empty cells do not end the search: copy_chosen_fields runs its row counter on across
    // columns, so a window's numbers may start well below row 1.
    for (int row = 1; row <= api_get_row_count(area, CHOSEN_FIELDS); ++row)
        if (table_cell(area, CHOSEN_FIELDS, row, column) == text)
            return true;
    return false;
}

// The link columns of a window that are not key columns join its choice.
void choose_link_fields(HWND window)
{
    for (int i = 0; i < designer().join_capacity; ++i) {
        const JoinRecord* join = join_at(i);
        if (!join->in_use)
            continue;
        if (join->source_window == window) {
            // The is_chosen test runs anew for each join, so a field that several joins share is
            // not added again once it is in the table.
            if (!is_key_item(window, join->source_item) && !is_chosen(window, join->source_item))
                add_selected_field(window, join->source_item);
        } else if (join->destination_window == window) {
            if (!is_key_item(window, join->destination_item) && !is_chosen(window, join->destination_item))
                add_selected_field(window, join->destination_item);
        }
    }
}

} // namespace

// Works in two passes: the first writes each column from row 1, the second adds the link fields.
// The other way round, the first would write over cells already added.
void select_key_fields()
{
    DesignerState& d = designer();
    // open_panel_definition calls this only while the flag is 0; a second run would clear the
    // choices made since.
    d.keys_preselected = 1;
    api_clear(d.design_area, CHOSEN_FIELDS);
    int rows = table_window_rows();
    for (int row = 1; row <= rows; ++row) {
        HWND window = table_window_of_row(row);
        if (!window)
            continue;
        int items = static_cast<int>(SendMessage(control_of(window, "ID_LIST"), LB_GETCOUNT, 0, 0));
        std::string panel = list_cell(row, PANEL_NAME);
        // Counted per window: items 1 and 4 chosen for list row 2 land in rows 1 and 2 of column
        // 2.
        int chosen = 0;
        for (int item = 1; item <= items; ++item) {
            std::string text = field_text(window, item);
            // A registered panel goes by its registered column names, compared without the mark;
            // any other window goes by the mark.
            bool choose =
                is_registered(row) ? is_registered_column(panel, without_key_mark(text)) : ends_with_key_mark(text);
            if (choose)
                set_cell(d.design_area, CHOSEN_FIELDS, ++chosen, row, std::to_string(item).c_str());
        }
    }
    for (int row = 1; row <= rows; ++row) {
        set_cell(d.main_form, TABLE_WINDOWS, row, IN_USE, "0");
        if (HWND window = table_window_of_row(row))
            choose_link_fields(window);
    }
}

int find_duplicate_panel_names()
{
    HWND main = designer().main_form;
    int rows = table_window_rows();
    // Names from an earlier check must go first: a shorter new list would leave them below its
    // end.
    for (int row = 1; row <= rows; ++row)
        set_cell(main, TABLE_WINDOWS, row, REPEATED_NAMES, "");
    int listed = 0;
    for (int row = 1; row <= rows; ++row) {
        std::string name = list_cell(row, PANEL_NAME);
        bool repeated = false;
        // The generated form's panels tell their names apart regardless of
        // case, so names that differ in case alone are one name.
        for (int later = row + 1; later <= rows && !repeated; ++later)
            repeated = lstrcmpi(list_cell(later, PANEL_NAME).c_str(), name.c_str()) == 0;
        bool is_listed = false;
        // With "Orders", "ORDERS" and "orders" in three rows, row 1 finds a later match and is
        // listed, row 2 finds one too but is already listed, and row 3 has none after it: one
        // entry.
        for (int r = 1; r <= listed && !is_listed; ++r)
            is_listed = lstrcmpi(list_cell(r, REPEATED_NAMES).c_str(), name.c_str()) == 0;
        if (repeated && !is_listed)
            set_cell(main, TABLE_WINDOWS, ++listed, REPEATED_NAMES, name.c_str());
    }
    return listed > 0 ? 1 : 0;
}

void load_registered_panel_fields(int list_row, const char* registered_panels)
{
    HWND area = designer().design_area;
    auto [first, end] = registered_block(registered_panels, list_cell(list_row, PANEL_NAME));
    // Cleared even when the panel is not found, so no description of another panel stays behind.
    api_clear(area, DESCRIPTION);
    for (int row = first; row < end; ++row)
        for (int i = 0; i < 4; ++i)
            set_cell(area, DESCRIPTION, row - first + 1, DESCRIPTION_COLUMNS[i],
                     table_cell(area, registered_panels, row, REGISTERED_TYPE + i).c_str());
}
