// The delete form "sqldelet": the rows of the table of slot 1 that meet the
// conditions of table slots 1 to 4 are deleted. "fromtable" shows the
// table's columns.
#include "builder_handlers.h"
#include "builder_handover.h"
#include "builder_hooks.h"
#include "builder_utilities.h"
#include "change_forms.h"
#include "change_slots.h"
#include "data_source_profiles.h"
#include "select_generator.h"
#include "table_slots.h"

#include "native_api.h"
#include "shell/shell.h"

namespace {

constexpr int16_t FIRST_TITLE_ID = 58;
constexpr char REQUEST[] = "sqlrequest";
constexpr char SHOWN_TITLE[] = "fromtitre";
constexpr char SHOWN_COLUMNS[] = "fromtable";
constexpr char FIRST_GRID[] = "table1";
constexpr char COLUMNS[] = "sqllisret";

// With a table name handed over, the form fills slot 1 and the column list from it directly.
// Without one it acts as if the title of slot 1 had been clicked, so that the user picks the
// table.
void open_form(HWND window)
{
    char table[HANDOVER_TEXT_SIZE];
    get_handover_text(table);
    // The text is emptied once it is read, so a later opening does not take the same table again.
    set_handover_text("");
    if (table[0]) {
        api_display(window, SHOWN_TITLE, table);
        load_slot_columns(window, SHOWN_COLUMNS, COLUMNS, table, 0);
        fill_table_slot(window, table, FIRST_TABLE_SLOT, COLUMNS, 0);
    } else {
        slot_title_event(window, FIRST_TABLE_SLOT, FIRST_TITLE_ID, EVENT_CLICK, "", TABLE_SELECTION_BOTH, 0);
    }
    store_return_target(window);
    api_set_position(window, FIRST_GRID, FIRST_CONDITION_ROW, 1);
}

void generate(HWND window)
{
    api_clear(window, REQUEST);
    char table[SLOT_TEXT_SIZE];
    // The request is already cleared here, so without a table in slot 1 it stays empty.
    if (read_slot_title(window, FIRST_TABLE_SLOT, table) <= 0)
        return;
    // Two used slots under the Original dialect give a "delete" line with separate from and where
    // clauses. One used slot, or the Standard dialect with two, gives "delete from" with its
    // conditions.
    if (builder_dialect() == BuilderDialect::Standard || count_used_slots(window) <= 1) {
        add_changed_table_line(window, "delete from", table);
        add_change_conditions(window);
        return;
    }
    add_changed_table_line(window, "delete", table);
    build_from_clause(window);
    build_where_clause(window, 0);
}

// The pair {58, 1} holds the same id as FIRST_TITLE_ID, which open_form passes for slot 1, so the
// two must change together.
constexpr ChangeForm delete_form{
    {{58, 1}, {137, 2}, {141, 3}, {145, 4}}, {{8, 1}, {139, 2}, {143, 3}, {147, 4}}, 154, 105, 106, true,
    FIRST_TABLE_SLOT, true, open_form, generate,
};

} // namespace

void handle_delete_form(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    change_form_event(window, delete_form, id, event, first);
}
