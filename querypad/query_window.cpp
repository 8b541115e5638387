// The query window "sqlquer": the events of its table slots, its join-link
// buttons, its result grid and its buttons, which choose tables, open the
// builder's popups, start a new query and execute the query.
#include "builder_handlers.h"
#include "query_window.h"

#include "aggregate_form.h"
#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "join_links.h"
#include "query_context.h"
#include "result_grid.h"
#include "select_generator.h"
#include "table_slots.h"

#include "native_api.h"
#include "shell/shell.h"

#include <cstdio>

namespace {

enum QueryWindowObject : int16_t {
    RESULT_GRID_ID = 21,
    CLOSE_ID = 29,
    GENERATE_ID = 44,
    OPEN_ID = 45,
    CHOOSE_TABLES_ID = 133,
    SHOW_SYNONYMS_ID = 134,
    RESULT_EDITOR_ID = 205,
    INSERT_COLUMN_ID = 235,
    CONDITION_EDITOR_ID = 246,
    // query_execution.cpp holds the same number for opening the result window at this button, so
    // the two must change together.
    EXECUTE_ID = 253,
    AGGREGATE_ID = 255,
    READ_CONTEXT_ID = 275,
    WRITE_CONTEXT_ID = 276,
    NEW_QUERY_ID = 277,
};
constexpr char CONDITION_EDITOR_FORM[] = "sqlbool";
constexpr char TABLE_LIST_FORM[] = "sqltabns";
constexpr int CONDITION_EDITOR_CALLER_SLOT = 7;
constexpr int FIRST_SLOT_WORD = 8;

// Ties an object's id to its table slot. The ids follow no pattern that would let the slot be
// computed, hence the tables below.
struct SlotObject {
    int16_t id;
    int slot;
};
// The grids and titles of slots 1 to 4.
constexpr SlotObject grids[] = {{6, 1}, {8, 2}, {60, 3}, {167, 4}};
constexpr SlotObject titles[] = {{57, 1}, {58, 2}, {62, 3}, {166, 4}};

// The two digits of link are the slots it joins, the smaller first: 23 stands for slots 2 and 3.
// The six entries cover every pair of the four slots.
struct LinkButton {
    int16_t id;
    int link;
};
constexpr LinkButton link_buttons[] = {{257, 23}, {258, 14}, {259, 12}, {260, 13}, {261, 34}, {262, 24}};

// The buttons that open a builder popup at themselves, the window its
// caller.
struct PopupButton {
    int16_t id;
    const char* form;
    PopupWait wait;
};
// Only "sqlrep" opens modeless. A further popup needs just an entry here, provided that its id is
// in none of the other tables and has no case in handle_query_button, which would then no longer
// be reached.
constexpr PopupButton popup_buttons[] = {
    {248, "sqlagre", PopupWait::Modal},
    {271, "sqlrep", PopupWait::Modeless},
    {272, "sqlorder", PopupWait::Modal},
};

// The array's length N is deduced from the argument. The answer points into the table itself, or
// is null when no entry has the id, which lets the caller go on to the next table.
template <typename Entry, size_t N>
const Entry* find_entry(const Entry (&entries)[N], int16_t id)
{
    for (const Entry& entry : entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// Takes the ids that no table holds. Only the result grid looks at the event; the other cases act
// on the id alone, and an id without a case does nothing.
void handle_query_button(HWND window, int16_t id, WORD event, const char* first)
{
    switch (id) {
    case RESULT_GRID_ID: result_grid_event(window, event, first); return;
    case CLOSE_ID: api_close(window); return;
    case OPEN_ID: open_query_window(window); return;
    case CHOOSE_TABLES_ID:
        // Set ahead of the popup call, so that the word is already in place when the table list
        // opens.
        set_shared_word(1, FIRST_SLOT_WORD);
        open_builder_popup(window, id, TABLE_LIST_FORM, PopupWait::Modal);
        return;
    case SHOW_SYNONYMS_ID: show_slot_synonyms(window, FIRST_TABLE_SLOT); return;
    case RESULT_EDITOR_ID: store_result_cell(window); return;
    case INSERT_COLUMN_ID: insert_result_column(window); return;
    case CONDITION_EDITOR_ID: open_condition_editor(window, id); return;
    case AGGREGATE_ID: open_aggregate_form(window, id); return;
    case NEW_QUERY_ID: new_query(window); return;
    case READ_CONTEXT_ID: load_query_context(window); return;
    case WRITE_CONTEXT_ID: save_query_context(window); return;
    case GENERATE_ID: generate_select_request(window); return;
    case EXECUTE_ID: execute_query(window); return;
    }
}

} // namespace

void open_condition_editor(HWND window, int16_t button_id)
{
    // The object holds the number of an open editor's window, so any text in it means that this
    // window has its editor already and a second one is not opened.
    if (holds_text(window, builder_object_name(BuilderObject::ConditionEditor)))
        return;
    set_form_slot(window, CONDITION_EDITOR_CALLER_SLOT);
    api_popup(window, button_id, CONDITION_EDITOR_FORM);
}

// Each id stands in one table or one case only, so the order of the lookups does not change which
// handler runs.
void handle_query_window(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    if (const SlotObject* grid = find_entry(grids, id)) {
        // The slot code gets the id of the condition editor's button, not that of the grid the
        // event came from.
        slot_grid_event(window, grid->slot, event, first, CONDITION_EDITOR_ID);
    } else if (const SlotObject* title = find_entry(titles, id)) {
        slot_title_event(window, title->slot, id, event, first, TABLE_SELECTION_BOTH, 1);
    } else if (const LinkButton* button = find_entry(link_buttons, id)) {
        link_button_event(window, button->link, id, event, first);
    } else if (const PopupButton* popup = find_entry(popup_buttons, id)) {
        open_builder_popup(window, id, popup->form, popup->wait);
    } else {
        handle_query_button(window, id, event, first);
    }
}
