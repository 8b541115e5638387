// The two forms that choose tables for the slots of a window: "sqltabns"
// (several tables, from a first slot on) and "sqltasel" (one table for one
// slot).
#include "builder_handlers.h"

#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "join_links.h"
#include "list_fields.h"
#include "slot_catalog.h"
#include "table_information.h"
#include "table_slots.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/kernel_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Both forms use the ids of the OK button, the opening event and the table list; the other ids
// belong to one form each.
constexpr int16_t OK_ID = 7;
constexpr int16_t OPENED_ID = 11;
constexpr int16_t TABLE_LIST_ID = 17;
constexpr int16_t CHOSEN_LIST_ID = 29;
constexpr int16_t SYSTEM_TABLES_ID = 30;
constexpr int16_t INFORMATION_ANCHOR_ID = 24;
constexpr char TABLE_LIST[] = "tablelist";
constexpr char CHOSEN_LIST[] = "tableselec";
// The word slots that hand over the first slot to fill and the mirror slot.
constexpr int FIRST_SLOT_WORD = 8;
// The sub-query form hands over its row in this same word slot, so each reader must zero it after
// use.
constexpr int MIRROR_SLOT_WORD = 6;
// A caller's object that, holding a value, keeps its join links as they are.
constexpr char KEY_SCREEN[] = "keyscreen";
constexpr char CONDITION_BOOL[] = "bool";

// Object names are compared without regard to case.
bool is_object(const char* text, const char* name) { return lstrcmpi(text, name) == 0; }

// A query window and any other window keep their column list under different object names; the
// argument is the result of is_query_window.
const char* column_list_of(int query_window)
{
    return builder_object_name(query_window ? BuilderObject::TableColumns : BuilderObject::ReturnedColumns);
}

// ---- "sqltabns"

int16_t s_first_slot = 0;

void fill_chosen_slots(HWND window)
{
    int16_t chosen = api_get_row_count(window, CHOSEN_LIST);
    // The right side is the number of slots from the first one to the last, both included: from
    // slot 3 with a last slot of 9, seven tables fit. With too many the form stays open, so that
    // some can be taken out.
    if (chosen > LAST_TABLE_SLOT + 1 - s_first_slot) {
        api_message(window, "!?!", "TOO MANY SELECTED TABLES!");
        return;
    }
    std::vector<std::string> tables;
    char entry[SLOT_TEXT_SIZE];
    for (int16_t row = 1; row <= chosen; ++row) {
        read_list_entry(window, CHOSEN_LIST, row, entry);
        tables.emplace_back(entry);
    }
    HWND caller = handler_caller(BuilderForm::TableList);
    // The names were copied before this point because the list cannot be read once its form is
    // closed.
    api_close(window);
    if (!caller || !IsWindow(caller))
        return;
    int query_window = is_query_window(caller);
    for (int slot = s_first_slot; slot <= LAST_TABLE_SLOT; ++slot) {
        size_t index = static_cast<size_t>(slot - s_first_slot);
        // The loop runs to the last slot, not just to the last table: with first slot 2 and two
        // tables, slots 2 and 3 get names and every later slot is passed an empty one, for which
        // no links are renewed.
        const char* table = index < tables.size() ? tables[index].c_str() : "";
        fill_table_slot(caller, table, slot, column_list_of(query_window), query_window);
        if (query_window && table[0])
            renew_links_of_slot(caller, slot);
    }
    set_object_shown(caller, builder_object_name(BuilderObject::Information), true);
    set_object_shown(caller, CONDITION_BOOL, true);
    // The condition editor's button, as the choice of one table shows it:
    // no window has an object "bool", so the tables chosen here left the
    // button hidden.
    set_object_shown(caller, builder_object_name(BuilderObject::Editor), true);
}

// ---- "sqltasel"

struct SlotChoice {
    // What the opener of "sqltasel" asked for. open_table_selection fills it and choose_table uses
    // it later; a mirror of 0 means that no second slot is to be filled.
    int slot = 0;
    std::string column_list;
    int mirror = 0;
};
// There is one choice for the whole program, so a new opening of the form overwrites that of the
// one before.
SlotChoice s_choice;

// The mirror slot shows the chosen table with the chosen grid's column
// names.
void fill_mirror_slot(HWND caller, const char* table)
{
    char name[SLOT_NAME_SIZE], mirror_grid[SLOT_NAME_SIZE], grid[SLOT_NAME_SIZE], column[SLOT_TEXT_SIZE];
    api_display(caller, slot_object_name(name, "titre%d", s_choice.mirror), table);
    slot_object_name(mirror_grid, "table%d", s_choice.mirror);
    slot_object_name(grid, "table%d", s_choice.slot);
    // The mirror grid's second condition in column 1 is emptied before the column names are taken
    // over.
    api_set_value(caller, mirror_grid, "", SECOND_CONDITION_ROW, 1);
    int16_t columns = api_get_column_count(caller, grid);
    // The names are read from the chosen slot's grid, so fill_table_slot must have run for that
    // slot first, as it does in choose_table.
    for (int16_t c = 1; c <= columns; ++c) {
        api_get_value(caller, grid, column, COLUMN_NAME_ROW, c);
        set_grid_column_name(caller, mirror_grid, c, column);
    }
}

void choose_table(HWND window)
{
    // Without a current row neither OK nor a double click does anything, and the form stays open.
    if (api_get_current_row(window, TABLE_LIST) < 1)
        return;
    char table[SLOT_TEXT_SIZE];
    // Row -1 asks for the list's current entry. It has to be read before the form is closed below.
    read_list_entry(window, TABLE_LIST, -1, table);
    HWND caller = handler_caller(BuilderForm::TableSelection);
    api_close(window);
    if (!caller || !IsWindow(caller))
        return;
    int query_window = is_query_window(caller);
    fill_table_slot(caller, table, s_choice.slot, s_choice.column_list.c_str(), query_window);
    if (s_choice.mirror)
        fill_mirror_slot(caller, table);
    // This return also skips the two objects shown at the end, not just the renewal of the links.
    if (holds_text(caller, KEY_SCREEN))
        return;
    if (query_window)
        renew_links_of_slot(caller, s_choice.slot);
    set_object_shown(caller, builder_object_name(BuilderObject::Information), true);
    set_object_shown(caller, builder_object_name(BuilderObject::Editor), true);
}

// False tells handle_table_selection not to fill the table list, either because there is no caller
// or because the form has been closed here.
bool open_table_selection(HWND window)
{
    if (!take_popup_caller(BuilderForm::TableSelection, window))
        return false;
    char text[HANDOVER_TEXT_SIZE];
    get_handover_text(text);
    set_handover_text("");
    // Noted now because the buffer is used again for the second text, and because atoi gives 0 for
    // an empty text as well as for "0".
    bool has_slot = text[0] != '\0';
    s_choice.slot = std::atoi(text);
    get_handover_text2(text);
    set_handover_text2("");
    s_choice.column_list = text;
    s_choice.mirror = get_shared_word(MIRROR_SLOT_WORD);
    // Zeroed so that a later opening that hands over no mirror slot does not inherit this one.
    set_shared_word(0, MIRROR_SLOT_WORD);
    if (!has_slot || s_choice.slot < CHANGED_TABLE_SLOT || s_choice.column_list.empty()) {
        api_close(window);
        return false;
    }
    return true;
}

} // namespace

void handle_table_list(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    switch (id) {
    case OPENED_ID:
        if (!take_popup_caller(BuilderForm::TableList, window))
            return;
        // Kept in a static until OK is pressed, when fill_chosen_slots starts from it; the word
        // slot itself is freed at once for other forms.
        s_first_slot = get_shared_word(FIRST_SLOT_WORD);
        set_shared_word(0, FIRST_SLOT_WORD);
        set_table_selection_mode(TABLE_SELECTION_BOTH);
        fill_table_choice_list(window, TABLE_SELECTION_BOTH);
        break;
    case TABLE_LIST_ID:
        if (event == EVENT_DROP && is_object(first, CHOSEN_LIST)) {
            char entry[SLOT_TEXT_SIZE];
            // The list is not searched for the entry first, so a table dropped twice is listed
            // twice and takes two slots.
            if (api_get_current_row(window, TABLE_LIST) > 0 && read_list_entry(window, TABLE_LIST, -1, entry) > 0)
                api_add_item(window, CHOSEN_LIST, entry);
        } else {
            // Other events, such as a double click or a drop on "info", go to the information
            // opener, which ignores those it has no use for.
            show_table_info_from_list(window, TABLE_LIST, INFORMATION_ANCHOR_ID, event, first);
        }
        break;
    case CHOSEN_LIST_ID:
        if (event == EVENT_DROP && is_object(first, builder_object_name(BuilderObject::Bin))) {
            int16_t row = api_get_current_row(window, CHOSEN_LIST);
            if (row > 0)
                api_delete_item(window, CHOSEN_LIST, row);
        }
        break;
    case OK_ID: fill_chosen_slots(window); break;
    }
}

void handle_table_selection(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    switch (id) {
    case OPENED_ID:
        if (open_table_selection(window))
            fill_table_choice_list(window, get_table_selection_mode());
        break;
    case TABLE_LIST_ID:
        // A double click chooses the table here, so it never reaches the information opener; in
        // this form only a drop on "info" shows the details.
        if (event == EVENT_DOUBLE_CLICK)
            choose_table(window);
        else
            show_table_info_from_list(window, TABLE_LIST, TABLE_LIST_ID, event, first);
        break;
    case SYSTEM_TABLES_ID:
        // Refills the list with both kinds for this form only: the stored selection mode, which
        // decides the list at opening, is not set here.
        fill_table_choice_list(window, TABLE_SELECTION_BOTH);
        break;
    case OK_ID: choose_table(window); break;
    }
}
