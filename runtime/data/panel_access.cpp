// Creating a panel (PanelAccess): the record, its four hidden objects, the
// table's description through the column catalog, the bound columns and
// the row map. Any failure once the record exists frees it whole, hidden
// objects that it made included, so nothing is left behind.
#include "data/panels.h"

#include "controls/controls.h"
#include "native_api.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Columns of the description table that load_panel_description reads for each catalog row: the
// column's name as text, and its type as digits for atoi.
constexpr int DESCRIPTION_NAME_COLUMN = 4;
constexpr int DESCRIPTION_TYPE_COLUMN = 5;
constexpr WORD COLUMN_CATALOG = 2;

// One row of the table below. The prefix with the panel's id appended is the object's name, so
// each panel id on a form has its own set. The member pointer lets one loop fill four different
// fields of the record.
struct HiddenObject {
    const char* prefix;
    ObjectKind kind;
    POINT top_left;
    POINT bottom_right;
    // Set in created_objects only when attach_hidden_objects made the object, not when it found
    // one of that name.
    WORD created_bit;
    int16_t PanelRecord::*id;
};

// In the order in which they are found or made.
const HiddenObject hidden_objects[] = {
    {"_HIDSQL_", ObjectKind::EditBox, {-100, -100}, {-10, -10}, CREATED_REQUEST, &PanelRecord::request_object},
    {"_HIDTBL_", ObjectKind::Table, {-200, -100}, {-100, -10}, CREATED_ROWS, &PanelRecord::row_table},
    {"_HIDWRK_", ObjectKind::Table, {-200, -100}, {-100, -10}, CREATED_WORK, &PanelRecord::work_table},
    {"_HIDDESC_", ObjectKind::Table, {-300, -100}, {-200, -10}, CREATED_DESCRIPTION, &PanelRecord::description_table},
};

void copy_text(char* out, size_t size, const char* text)
{
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    // The size must be at least 1, because size - 1 would wrap at 0.
    std::strncpy(out, text ? text : "", size - 1);
    out[size - 1] = '\0';
}

// A new record with its initial fields, entered in the panel table; 0 when
// memory is short or every slot is taken.
FarPtr new_panel_record(HWND form_window, int id, const char* name, int session, WORD kind, const char* table)
{
    FarPtr record = main_heap_alloc(static_cast<WORD>(panel_record_bytes(INITIAL_COLUMN_ROOM)));
    PanelRecord* panel = panel_at(record);
    if (!panel)
        return 0;
    panel->id = static_cast<int16_t>(id);
    panel->form_window = form_window;
    panel->session_kind = kind;
    copy_text(panel->table, sizeof panel->table, table);
    // Without a name the panel takes the table's: for table "orders" its objects are then looked
    // up as "orders.city".
    copy_text(panel->name, sizeof panel->name, name && name[0] ? name : table);
    panel->query_session = panel->update_session = static_cast<WORD>(session);
    panel->options = PANEL_APPLY_ON_LEAVE;
    panel->apply_mode = -1;
    panel->focused_object = -1;
    panel->master_id = -1;
    panel->column_capacity = INITIAL_COLUMN_CAPACITY;
    panel->display_mode = -1;
    panel->display_table = -1;
    // -1 stands for no object yet. attach_hidden_objects replaces these one at a time and may stop
    // partway.
    panel->row_table = panel->work_table = panel->request_object = panel->description_table = -1;
    // free_panel works by window and id, so a record that got no slot has to be freed here
    // directly.
    if (!set_panel_slot(form_window, id, record)) {
        main_heap_free(record);
        return 0;
    }
    return record;
}

// Finds or makes the four hidden objects; false when one cannot be made.
bool attach_hidden_objects(HWND form_window, int id)
{
    for (const HiddenObject& hidden : hidden_objects) {
        char name[32];
        // Panel 3 gets "_HIDSQL_3", "_HIDTBL_3" and so on.
        std::snprintf(name, sizeof name, "%s%d", hidden.prefix, id);
        int index = find_object_by_name(form_window, name, nullptr, nullptr);
        int object_id = index >= 0 ? object_id_at(form_window_record(form_window), index) : -1;
        bool created = false;
        if (object_id <= 0) {
            HGLOBAL record = form_window_record(form_window);
            object_id = add_object_record(&record, static_cast<WORD>(hidden.kind), name, nullptr, hidden.top_left,
                                          hidden.bottom_right, 0, 0, 0);
            // The call took the handle by address and can have changed it, so the window word is
            // written whether or not an object was added.
            SetWindowWord(form_window, FORM_WORD_RECORD, record);
            created = object_id > 0;
        }
        // Looked up again on each pass instead of holding a pointer across the adding of an
        // object.
        PanelRecord* panel = find_panel(form_window, id);
        if (!panel || object_id <= 0)
            return false;
        panel->*hidden.id = static_cast<int16_t>(object_id);
        if (created)
            panel->created_objects |= hidden.created_bit;
    }
    return true;
}

// Binds the described columns: false when the description has no rows or
// a binding ran out of memory.
bool load_panel_description(HWND form_window, int id, const char* key_columns)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return false;
    WORD description = static_cast<WORD>(panel->description_table);
    // A copy of its own, so that the request does not depend on the record staying where it is.
    char table[PANEL_TABLE_NAME_SIZE];
    copy_text(table, sizeof table, panel->table);
    session_text_request_into_object(form_window, panel->query_session, table, NameOrId::object_id(description),
                                     SESSION_CATALOG, COLUMN_CATALOG);
    int rows = api_get_row_count(form_window, API_OBJECT_ID(description));
    if (rows <= 0)
        return false;
    for (int row = 1; row <= rows; ++row) {
        int index = find_object_index(form_window_record(form_window), description);
        char name[MAX_COLUMN_NAME_LENGTH + 1];
        char type[32];
        get_table_cell_text(form_window, index, MAKELONG(row, DESCRIPTION_NAME_COLUMN), name, sizeof name);
        get_table_cell_text(form_window, index, MAKELONG(row, DESCRIPTION_TYPE_COLUMN), type, sizeof type);
        // Flag 1 marks a column of the table itself. A column without objects on the form also
        // returns true, so the loop stops only on a real failure. Type text that is not a number
        // becomes 0.
        if (name[0] && !bind_panel_column(form_window, id, name, static_cast<int16_t>(std::atoi(type)), 1, key_columns))
            return false;
    }
    return true;
}

// Holds one WORD for each visible line, so 10 lines take 20 bytes. It must come after both binding
// passes, since each bound column can still raise visible_rows.
bool make_row_map(PanelRecord* panel)
{
    panel->row_map = aux_heap_alloc(static_cast<WORD>(panel->visible_rows * sizeof(WORD)));
    if (!panel_row_map(panel))
        return false;
    reset_panel_rows(panel);
    return true;
}

// Needs the record to be in the panel table already. The 0 it returns is the caller's own result.
DWORD fail(HWND form_window, int id)
{
    free_panel(form_window, id, 1);
    return 0;
}

} // namespace

DWORD panel_access(HWND form_window, int id, const char* name, int session, const char* key_columns,
                   const char* table)
{
    if (id < 0 || id > MAX_PANEL_ID || !is_form_window(form_window) || !form_state_block(form_window))
        return 0;
    auto kind = static_cast<WORD>(get_session_kind(form_window, session));
    if (kind == 0)
        return 0;
    // An earlier panel with this id goes only after the arguments and the session have passed.
    // From here on a failure returns 0 with that panel already gone.
    free_panel(form_window, id, 1);
    if (!ensure_panel_table(form_window))
        return 0;
    if (!new_panel_record(form_window, id, name, session, kind, table))
        return 0;
    if (!attach_hidden_objects(form_window, id))
        return fail(form_window, id);
    // UpdateWindow sends WM_PAINT at once if the form has an area to repaint, and this small
    // rectangle gives it one. The painting thus comes before the new objects are hidden.
    RECT corner;
    SetRect(&corner, 0, 0, 5, 5);
    InvalidateRect(form_window, &corner, TRUE);
    UpdateWindow(form_window);
    PanelRecord* panel = find_panel(form_window, id);
    WORD created = panel->created_objects;
    for (const HiddenObject& hidden : hidden_objects) {
        // An object that was already on the form keeps its visibility.
        if (created & hidden.created_bit)
            api_hide(form_window, API_OBJECT_ID(panel->*hidden.id));
    }
    // A row table found by name may still hold rows from earlier use.
    api_clear(form_window, API_OBJECT_ID(panel->row_table));
    bool loaded = load_panel_description(form_window, id, key_columns);
    // Binding columns can move the record when it grows, so the pointer from before the load must
    // not be used again.
    panel = find_panel(form_window, id);
    // The load also succeeds when the form has no object for any column; a panel without a bound
    // table column is refused here.
    if (!loaded || !panel || panel->table_column_count == 0)
        return fail(form_window, id);
    // Runs after the table's columns are bound, because it passes over objects already linked and
    // columns already known.
    if (!bind_panel_objects(form_window, id))
        return fail(form_window, id);
    panel = find_panel(form_window, id);
    if (!panel || !make_row_map(panel))
        return fail(form_window, id);
    return panel_handle(form_window, id);
}
