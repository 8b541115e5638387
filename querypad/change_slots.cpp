// The table slots of the update and delete forms and the statement parts
// they share (see change_slots.h).
#include "change_slots.h"

#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "change_forms.h"
#include "data_source_profiles.h"
#include "query_window.h"
#include "select_generator.h"
#include "sql_names.h"
#include "table_slots.h"

#include "native_api.h"
#include "shell/shell.h"

#include <string>

namespace {

// The ids the update and delete forms share.
constexpr int16_t EXECUTE_ID = 28;
constexpr int16_t CLOSE_ID = 29;
constexpr int16_t GENERATE_ID = 44;
constexpr int16_t OPEN_ID = 45;
// What the result window finds handed over by the delete form: the form,
// no second form, and the object that holds the statement.
constexpr int RESULT_CALLER_SLOT = 0;
constexpr int RESULT_SECOND_SLOT = 1;

constexpr char TABLE_LIST_FORM[] = "sqltabns";
constexpr int FIRST_SLOT_WORD = 8;
// The further tables go from slot 2 on: slot 1 holds the changed table.
constexpr int16_t FIRST_FURTHER_SLOT = 2;
constexpr char FIRST_JOIN_LIST[] = "set1";
constexpr char SECOND_JOIN_LIST[] = "set2";
constexpr char CARTESIAN_CAPTION[] = "WARNING";
constexpr char CARTESIAN_WARNING[] = "A cartesian product remains, possibly due to lack of joins! You may cancel and "
                                     "check join network before executing this costly request";

const SlotObject* find_slot(const SlotObject (&objects)[4], int16_t id)
{
    for (const SlotObject& object : objects) {
        if (object.id == id)
            return &object;
    }
    return nullptr;
}

void grid_event(HWND window, const ChangeForm& form, int slot, WORD event, const char* first)
{
    if (form.keeps_first_grid_cells && slot == FIRST_TABLE_SLOT && event == EVENT_DROP) {
        char grid[SLOT_NAME_SIZE];
        clear_other_grid_selections(window, slot);
        api_zoomeffect(window, first ? first : "", slot_object_name(grid, "table%d", slot));
        return;
    }
    slot_grid_event(window, slot, event, first, form.condition_editor_id);
}

bool is_standard_dialect() { return builder_dialect() == BuilderDialect::Standard; }

// The tables of slots 2 to 4, each with its synonym, separated by ",".
std::string further_tables(HWND window)
{
    std::string tables;
    char table[SLOT_TEXT_SIZE], synonym[SLOT_TEXT_SIZE], name[SLOT_NAME_SIZE];
    for (int slot = FIRST_FURTHER_SLOT; slot <= LAST_TABLE_SLOT; ++slot) {
        if (read_slot_title(window, slot, table) <= 0)
            continue;
        tables += tables.empty() ? "" : ",";
        tables += sql_table_name(table);
        if (read_object_text(window, slot_object_name(name, "syn%d", slot), synonym) > 0)
            tables += std::string(" ") + synonym;
    }
    return tables;
}

// The form's statement written into "sqlrequest", shown from its start.
void generate_request(HWND window, const ChangeForm& form)
{
    form.generate(window);
    show_request_from_start(window);
}

// With a slot not joined to the others, the question whether to run the
// costly statement all the same: true to go on.
bool confirms_cartesian_product(HWND window)
{
    if (check_join_network(window, FIRST_JOIN_LIST, SECOND_JOIN_LIST))
        return true;
    return confirm_message(window, CARTESIAN_WARNING, CARTESIAN_CAPTION) == 0;
}

// The statement, generated when "sqlrequest" is empty, run on session 1
// and concluded; the changed table then shows in the result window.
void execute(HWND window, const ChangeForm& form)
{
    const char* request = builder_object_name(BuilderObject::Request);
    if (!confirms_cartesian_product(window))
        return;
    if (first_line_is_empty(window, request))
        generate_request(window, form);
    if (form.hands_request_over) {
        set_form_slot(window, RESULT_CALLER_SLOT);
        set_form_slot(0, RESULT_SECOND_SLOT);
        set_handover_text2(request);
    }
    if (first_line_is_empty(window, request) || refuses_reference_mark(window, request))
        return;
    api_sqlrequest(window, "", request);
    if (!conclude_change(window, !last_statement_failed(window)))
        return;
    char table[SLOT_TEXT_SIZE];
    read_slot_title(window, form.changed_slot, table);
    show_changed_table(window, table, EXECUTE_ID);
}

} // namespace

bool change_form_event(HWND window, const ChangeForm& form, int16_t id, WORD event, const char* first)
{
    if (id == EXECUTE_ID) {
        execute(window, form);
    } else if (id == CLOSE_ID) {
        api_close(window);
    } else if (id == GENERATE_ID) {
        generate_request(window, form);
    } else if (id == OPEN_ID) {
        form.open(window);
    } else if (const SlotObject* title = find_slot(form.titles, id)) {
        slot_title_event(window, title->slot, id, event, first, TABLE_SELECTION_BOTH, 0);
    } else if (const SlotObject* grid = find_slot(form.grids, id)) {
        grid_event(window, form, grid->slot, event, first);
    } else if (id == form.condition_editor_id) {
        open_condition_editor(window, id);
    } else if (id == form.synonyms_id) {
        show_slot_synonyms(window, CHANGED_TABLE_SLOT);
    } else if (id == form.further_tables_id) {
        set_shared_word(FIRST_FURTHER_SLOT, FIRST_SLOT_WORD);
        open_builder_popup(window, id, TABLE_LIST_FORM, PopupWait::Modal);
    } else {
        return false;
    }
    return true;
}

void add_changed_table_line(HWND window, const char* verb, const char* table)
{
    std::string line = std::string(verb) + " " + sql_table_name(table);
    char synonym[SLOT_TEXT_SIZE], name[SLOT_NAME_SIZE];
    if (is_standard_dialect() &&
        read_object_text(window, slot_object_name(name, "syn%d", FIRST_TABLE_SLOT), synonym) > 0)
        line += std::string(" AS ") + synonym;
    add_request_line(window, line);
}

void add_change_conditions(HWND window)
{
    std::string tables = further_tables(window);
    if (!is_standard_dialect() || tables.empty()) {
        build_where_clause(window, 0);
        return;
    }
    add_request_line(window, "where exists (select * from " + tables);
    build_where_clause(window, 0);
    add_request_line(window, ")");
}

