// The update form "sqlupdat": the values typed under the columns of the
// table in "table0" (row 0 the column names, row 1 the values) are set in
// the rows that meet the conditions of table slots 1 to 4. Slot 1 shows
// the same table, with the synonym the conditions name it by.
#include "builder_handlers.h"
#include "builder_handover.h"
#include "builder_hooks.h"
#include "builder_utilities.h"
#include "change_forms.h"
#include "change_slots.h"
#include "list_transfer.h"
#include "select_generator.h"
#include "slot_catalog.h"
#include "sql_names.h"
#include "table_slots.h"

#include "native_api.h"
#include "shell/shell.h"

#include <string>
#include <vector>

namespace {

constexpr int16_t EDITOR_ID = 52;
constexpr int16_t TABLE_TITLE_ID = 69;
constexpr int16_t VALUES_ID = 73;
constexpr char REQUEST[] = "sqlrequest";
constexpr char VALUES[] = "table0";
constexpr char EDITOR[] = "editable0";
constexpr char TABLE_TITLE[] = "titre0";
constexpr char FIRST_TITLE[] = "titre1";
constexpr char FIRST_GRID[] = "table1";
constexpr char CHOSEN_TABLES[] = "tableselec";
constexpr char COLUMNS[] = "sqllisret";
constexpr int16_t VALUE_ROW = 1;
// The word slot that makes the table selection show the chosen table in
// slot 1 too.
constexpr int MIRROR_SLOT_WORD = 6;


std::string cell(HWND window, const char* table, int16_t row, int16_t column)
{
    char text[SLOT_TEXT_SIZE] = "";
    api_get_value(window, table, text, row, column);
    return text;
}

void choose_table(HWND window, WORD event, const char* first)
{
    if (event == EVENT_CLICK)
        set_shared_word(FIRST_TABLE_SLOT, MIRROR_SLOT_WORD);
    slot_title_event(window, CHANGED_TABLE_SLOT, TABLE_TITLE_ID, event, first, TABLE_SELECTION_BOTH, 0);
    if (holds_text(window, FIRST_TITLE))
        api_show(window, FIRST_GRID);
}

// The table in "table0" for its values and in slot 1 for the conditions,
// with the same column names.
void show_table(HWND window, const char* table)
{
    api_display(window, TABLE_TITLE, table);
    api_display(window, FIRST_TITLE, table);
    api_clear(window, CHOSEN_TABLES);
    api_add_item(window, CHOSEN_TABLES, table);
    api_clear(window, COLUMNS);
    int columns = load_slot_columns(window, VALUES, COLUMNS, table, 0);
    for (int16_t column = 1; column <= columns; ++column)
        set_grid_column_name(window, FIRST_GRID, column, cell(window, VALUES, COLUMN_NAME_ROW, column).c_str());
    api_set_value(window, VALUES, "", VALUE_ROW, 1);
    api_set_value(window, FIRST_GRID, "", SECOND_CONDITION_ROW, 1);
    api_show(window, FIRST_TITLE);
    api_show(window, FIRST_GRID);
}

void open_form(HWND window)
{
    char table[HANDOVER_TEXT_SIZE];
    get_handover_text(table);
    set_handover_text("");
    if (table[0])
        show_table(window, table);
    else
        choose_table(window, EVENT_CLICK, "");
    api_show(window, VALUES);
    store_return_target(window);
    api_set_position(window, VALUES, VALUE_ROW, 1);
    api_set_position(window, FIRST_GRID, FIRST_CONDITION_ROW, 1);
    api_setfocus(window, EDITOR);
}

// "update", "set" and one assignment a line, then the conditions; nothing
// at all when no column has a value.
void generate(HWND window)
{
    api_clear(window, REQUEST);
    char table[SLOT_TEXT_SIZE];
    if (read_slot_title(window, CHANGED_TABLE_SLOT, table) <= 0)
        return;
    // The column list holds the columns of the table last chosen for a
    // slot: the quotes go by the changed table's own.
    load_table_columns(window, COLUMNS, table);
    std::vector<std::string> assignments;
    int16_t columns = api_get_column_count(window, VALUES);
    for (int16_t column = 1; column <= columns; ++column) {
        std::string value = cell(window, VALUES, VALUE_ROW, column);
        if (value.empty())
            continue;
        std::string name = cell(window, VALUES, COLUMN_NAME_ROW, column);
        if (!is_writable_value(value.c_str())) {
            refuse_unwritable_value(window, name.c_str());
            return;
        }
        bool needs_quotes = column_needs_quotes(window, COLUMNS, name.c_str()) != 0;
        assignments.push_back(std::string("   ") + (assignments.empty() ? ' ' : ',') + sql_name(name) + " = " +
                              column_value_text(value.c_str(), needs_quotes));
    }
    if (assignments.empty())
        return;
    add_changed_table_line(window, "update", table);
    add_request_line(window, "set");
    for (const std::string& assignment : assignments)
        add_request_line(window, assignment);
    add_change_conditions(window);
}

constexpr ChangeForm update_form{
    {{57, 1}, {113, 2}, {117, 3}, {121, 4}}, {{6, 1}, {115, 2}, {119, 3}, {123, 4}}, 129, 100, 99, false,
    CHANGED_TABLE_SLOT, false, open_form, generate,
};

} // namespace

void handle_update_form(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    if (change_form_event(window, update_form, id, event, first))
        return;
    switch (id) {
    case EDITOR_ID: editor_to_cell_and_next(window, EDITOR, VALUES); break;
    case TABLE_TITLE_ID: choose_table(window, event, first); break;
    case VALUES_ID: cell_to_editor(window, VALUES, EDITOR); break;
    default: break;
    }
}
