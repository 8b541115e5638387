// Clicks and drops on a table slot's title and grid (see table_slots.h).
#include "table_slots.h"

#include "builder_handover.h"
#include "builder_hooks.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "list_transfer.h"
#include "query_window.h"
#include "select_generator.h"
#include "result_grid.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/kernel_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char TABLE_SELECTION_FORM[] = "sqltasel";
constexpr char TABLE_INFORMATION_FORM[] = "sqltinfo";
constexpr char JOIN_ASSISTANT_FORM[] = "sqlhjoin";
constexpr char TITLE_PREFIX[] = "titre";
// The form-window slot that hands the window to the condition editor.
constexpr int CONDITION_EDITOR_CALLER_SLOT = 7;
// The hand-over slots of the join assistant: the two titles and synonyms
// (string slots 0 to 3), the two slot numbers (word slots 0 and 1).
constexpr int FIRST_TITLE_STRING = 0, SECOND_TITLE_STRING = 1, FIRST_SYNONYM_STRING = 2,
              SECOND_SYNONYM_STRING = 3;
constexpr int FIRST_SLOT_WORD = 0, SECOND_SLOT_WORD = 1;

// Case is ignored, so "BIN" and "bin" name the same drop target.
bool is_object(const char* text, const char* name) { return lstrcmpi(text, name) == 0; }

// The slot m of an object named "titre<m>"; 0 for any other name.
int title_slot(const char* name)
{
    size_t prefix = std::strlen(TITLE_PREFIX);
    // Once the prefix has matched, name[prefix] is at worst the terminating zero, which fails the
    // digit test before the character after it is read. "TITRE3" gives 3; "titre5" fails the range
    // and "titre12" the end test, so both give 0, which the caller takes as no title.
    if (strncasecmp(name, TITLE_PREFIX, prefix) != 0 || name[prefix] < '1' || name[prefix] > '4' ||
        name[prefix + 1] != '\0')
        return 0;
    return name[prefix] - '0';
}

void choose_table_for_slot(HWND window, int slot, int16_t id, int16_t mode, int query_window)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", slot);
    // The slot number, the grid's name and the mode are all handed over before the form opens: the
    // popup call passes only the form's name, so values set after it would come too late for the
    // form's opening.
    set_handover_text(number);
    set_handover_text2(builder_object_name(query_window ? BuilderObject::TableColumns
                                                        : BuilderObject::ReturnedColumns));
    set_table_selection_mode(mode);
    open_builder_popup(window, id, TABLE_SELECTION_FORM, PopupWait::Modal);
}

void show_slot_table(HWND window, int slot, int16_t id, const char* title_name)
{
    char table[SLOT_TEXT_SIZE];
    api_zoomeffect(window, builder_object_name(BuilderObject::Information), title_name);
    read_slot_title(window, slot, table);
    set_handover_text(table);
    open_builder_popup(window, id, TABLE_INFORMATION_FORM, PopupWait::Modeless);
}

// Hands both tables to the join assistant, which edits the joins between
// the two slots.
void join_slots(HWND window, int slot, int other, int16_t id, const char* title_name, const char* other_title)
{
    char table[SLOT_TEXT_SIZE], other_table[SLOT_TEXT_SIZE];
    // Both slots must hold a table. The test comes before the first store, so a refused join
    // leaves the hand-over slots as they were.
    if (read_slot_title(window, slot, table) <= 0 || read_slot_title(window, other, other_table) <= 0)
        return;
    char synonym[SLOT_TEXT_SIZE], other_synonym[SLOT_TEXT_SIZE], name[SLOT_NAME_SIZE];
    read_object_text(window, slot_object_name(name, "syn%d", slot), synonym);
    // The name buffer is used again here, which works because the first synonym has already been
    // read through it.
    read_object_text(window, slot_object_name(name, "syn%d", other), other_synonym);
    store_shared_string(table, FIRST_TITLE_STRING);
    store_shared_string(other_table, SECOND_TITLE_STRING);
    store_shared_string(synonym, FIRST_SYNONYM_STRING);
    store_shared_string(other_synonym, SECOND_SYNONYM_STRING);
    // The dragged title's slot goes first, in the same order as the titles and synonyms: dropping
    // "titre2" onto "titre4" stores 2 and then 4.
    set_shared_word(static_cast<int16_t>(slot), FIRST_SLOT_WORD);
    set_shared_word(static_cast<int16_t>(other), SECOND_SLOT_WORD);
    api_zoomeffect(window, other_title, title_name);
    open_builder_popup(window, id, JOIN_ASSISTANT_FORM, PopupWait::Modeless);
}

// A cell dropped onto "bin": a sub-query's mark takes its text along, and
// the cell is emptied.
void clear_condition_cell(HWND window, const char* grid, int16_t row, int16_t column)
{
    // Row 0 means that the grid has no current row, so there is no cell to empty.
    if (row == 0)
        return;
    char cell[SLOT_TEXT_SIZE];
    api_get_value(window, grid, cell, row, column);
    // The sub-query's number stands only in the cell's text, so it must be read and its text
    // removed before the cell is emptied. A cell reading "subquery2" removes sub-query 2; any
    // other cell gives 0 and is just emptied.
    if (int number = subquery_number_of(cell))
        remove_subquery_text(window, number);
    api_set_value(window, grid, "", row, column);
}

// The term becomes a new result column at the current one (at the end when
// none is current).
void add_result_column(HWND window, const char* term)
{
    const char* results = builder_object_name(BuilderObject::ResultTable);
    // The column is made before the term is looked at, so an empty term still leaves a new empty
    // column. With column 3 current the new one takes number 3 and the old one moves to 4.
    int16_t column = add_empty_result_column(window);
    if (!term[0])
        return;
    api_set_value(window, results, term, RESULT_EXPRESSION_ROW, column);
    fit_column_width(window, results, column);
    // Needed because the new expression may hold the grid's first aggregate call, which shows the
    // group condition and having objects.
    update_aggregate_objects(window);
}

} // namespace

void slot_title_event(HWND window, int slot, int16_t id, WORD event, const char* first, int16_t mode,
                      int query_window)
{
    // Titles accept slots from CHANGED_TABLE_SLOT on, whereas grids start at FIRST_TABLE_SLOT.
    if (!window || slot < CHANGED_TABLE_SLOT || slot > LAST_TABLE_SLOT)
        return;
    // A null target becomes an empty text, which matches none of the names below, so such a drop
    // does nothing.
    const char* target = first ? first : "";
    char title_name[SLOT_NAME_SIZE];
    slot_object_name(title_name, "titre%d", slot);
    if (event == EVENT_CLICK) {
        choose_table_for_slot(window, slot, id, mode, query_window);
    } else if (event == EVENT_DROP) {
        if (is_object(target, builder_object_name(BuilderObject::Information)))
            show_slot_table(window, slot, id, title_name);
        else if (is_object(target, builder_object_name(BuilderObject::Bin)))
            empty_table_slot(window, slot);
        else if (int other = title_slot(target))
            join_slots(window, slot, other, id, title_name, target);
    }
}

void slot_grid_event(HWND window, int slot, WORD event, const char* first, int16_t editor_button_id)
{
    if (!window || slot < FIRST_TABLE_SLOT || slot > LAST_TABLE_SLOT)
        return;
    char grid[SLOT_NAME_SIZE];
    slot_object_name(grid, "table%d", slot);
    int16_t row = api_get_current_row(window, grid);
    int16_t column = api_get_current_column(window, grid);
    std::string term;
    // Without a current column the term stays empty, and a drop onto the result grid then adds a
    // column without an expression.
    if (column != 0) {
        char name[SLOT_TEXT_SIZE] = "";
        api_get_value(window, grid, name, COLUMN_NAME_ROW, column);
        term = slot_column_term(window, slot, name);
    }
    bool on_condition = row == FIRST_CONDITION_ROW || row == SECOND_CONDITION_ROW;
    switch (event) {
    case EVENT_CLICK:
        // The other slots' selections go on every click, even one outside the condition rows,
        // where the editor is left alone.
        clear_other_grid_selections(window, slot);
        if (on_condition) {
            sync_condition_editor(window, slot);
            set_form_slot(window, CONDITION_EDITOR_CALLER_SLOT);
        }
        break;
    case EVENT_DOUBLE_CLICK:
        if (on_condition) {
            // The editor is opened first; the two steps after it are those of a single click, so
            // both ways hand it the same slot.
            open_condition_editor(window, editor_button_id);
            sync_condition_editor(window, slot);
            set_form_slot(window, CONDITION_EDITOR_CALLER_SLOT);
        }
        break;
    case EVENT_DROP: {
        clear_other_grid_selections(window, slot);
        // Rows below the second condition can't be dropped anywhere, but the other grids'
        // selections are already cleared by then.
        if (row > SECOND_CONDITION_ROW)
            break;
        const char* target = first ? first : "";
        api_zoomeffect(window, target, grid);
        if (is_object(target, builder_object_name(BuilderObject::Bin)))
            clear_condition_cell(window, grid, row, column);
        else if (is_object(target, builder_object_name(BuilderObject::ResultTable)))
            add_result_column(window, term.c_str());
        break;
    }
    }
}
