// What the update and delete forms share: their open, generate, execute
// and close, and the events of their table slots 1 to 4 and of the buttons
// beside them, each form with its own ids and steps; and the parts of their
// statements.
#pragma once

#include "win/types.h"

#include <cstdint>

struct SlotObject {
    int16_t id;
    int slot;
};

struct ChangeForm {
    SlotObject titles[4];
    SlotObject grids[4];
    int16_t condition_editor_id;
    int16_t synonyms_id;
    int16_t further_tables_id;
    // The delete form's grid of slot 1 is the table deleted from: a cell
    // dropped onto "bin" stays.
    bool keeps_first_grid_cells;
    // The slot whose table changes (the result window shows it).
    int changed_slot;
    // The delete form hands itself and its statement's object to the
    // result window.
    bool hands_request_over;
    void (*open)(HWND window);
    // Writes the statement into "sqlrequest" (empty when there is nothing
    // to change).
    void (*generate)(HWND window);
};

// The event of the form's open, generate, execute or close object, of a
// slot's title or grid, or of the buttons for the condition editor, the
// synonyms and further tables: false when the id is none of them.
bool change_form_event(HWND window, const ChangeForm& form, int16_t id, WORD event, const char* first);

// The statement's first line: the verb and the table ("update emp", "delete
// from emp"); under the standard dialect with the synonym of slot 1 after
// "AS", as the statement names the table by it.
void add_changed_table_line(HWND window, const char* verb, const char* table);
// The where clause of the slots' joins and conditions. Under the standard
// dialect, with tables in slots 2 to 4, it goes into "where exists (select
// * from <those tables> ...)", a sub-query correlated with slot 1, since
// the changed table is the statement's only table there.
void add_change_conditions(HWND window);

