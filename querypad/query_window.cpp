// The query window "sqlquer": the events of its table slots, its join-link
// buttons, the table-choosing buttons and the generation of its statement.
// Its other objects are reported as not available.
#include "builder_handlers.h"
#include "query_window.h"

#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "join_links.h"
#include "select_generator.h"
#include "table_slots.h"

#include "native_api.h"
#include "shell/shell.h"

#include <cstdio>

namespace {

constexpr int16_t CONDITION_EDITOR_ID = 246;
constexpr int16_t CHOOSE_TABLES_ID = 133;
constexpr int16_t SHOW_SYNONYMS_ID = 134;
constexpr int16_t GENERATE_ID = 44;
constexpr int16_t REPORT_ID = 271;
constexpr char CONDITION_EDITOR_FORM[] = "sqlbool";
constexpr char TABLE_LIST_FORM[] = "sqltabns";
constexpr char REPORT_FORM[] = "sqlrep";
constexpr int CONDITION_EDITOR_CALLER_SLOT = 7;
constexpr int FIRST_SLOT_WORD = 8;

struct SlotObject {
    int16_t id;
    int slot;
};
// The grids and titles of slots 1 to 4.
constexpr SlotObject grids[] = {{6, 1}, {8, 2}, {60, 3}, {167, 4}};
constexpr SlotObject titles[] = {{57, 1}, {58, 2}, {62, 3}, {166, 4}};

struct LinkButton {
    int16_t id;
    int link;
};
constexpr LinkButton link_buttons[] = {{257, 23}, {258, 14}, {259, 12}, {260, 13}, {261, 34}, {262, 24}};

template <typename Entry, size_t N>
const Entry* find_entry(const Entry (&entries)[N], int16_t id)
{
    for (const Entry& entry : entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

void show_synonyms(HWND window)
{
    char title[SLOT_TEXT_SIZE], name[SLOT_NAME_SIZE];
    for (int slot = FIRST_TABLE_SLOT; slot <= LAST_TABLE_SLOT; ++slot) {
        if (read_slot_title(window, slot, title) <= 0)
            continue;
        api_show(window, slot_object_name(name, "syn%d", slot));
        api_show(window, slot_object_name(name, "alias%d", slot));
    }
}

} // namespace

void open_condition_editor(HWND window, int16_t button_id)
{
    if (holds_text(window, builder_object_name(BuilderObject::ConditionEditor)))
        return;
    set_form_slot(window, CONDITION_EDITOR_CALLER_SLOT);
    api_popup(window, button_id, CONDITION_EDITOR_FORM);
}

void handle_query_window(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    if (const SlotObject* grid = find_entry(grids, id)) {
        slot_grid_event(window, grid->slot, event, first, CONDITION_EDITOR_ID);
    } else if (const SlotObject* title = find_entry(titles, id)) {
        slot_title_event(window, title->slot, id, event, first, TABLE_SELECTION_BOTH, 1);
    } else if (const LinkButton* button = find_entry(link_buttons, id)) {
        link_button_event(window, button->link, id, event, first);
    } else if (id == CHOOSE_TABLES_ID) {
        set_shared_word(1, FIRST_SLOT_WORD);
        open_builder_popup(window, id, TABLE_LIST_FORM, PopupWait::Modal);
    } else if (id == SHOW_SYNONYMS_ID) {
        show_synonyms(window);
    } else if (id == CONDITION_EDITOR_ID) {
        open_condition_editor(window, id);
    } else if (id == GENERATE_ID) {
        generate_select_request(window);
    } else if (id == REPORT_ID) {
        open_builder_popup(window, id, REPORT_FORM, PopupWait::Modeless);
    } else {
        report_not_available(window, "This part of the query window");
    }
}
