// The data panels' records: the program-wide panel table, the panel record
// with its columns, bound objects and row map, and what the panel files
// share. Scripts and the form window reach panels through data_access.h.
//
// A panel is named by the pair (form window, panel id 0 to 149), and by the
// panel handle MAKELONG(id, form window). Its record lives in heap 1 and
// moves when its columns grow; the panel table holds its far pointer, so a
// holder of a native pointer re-reads it (find_panel) after anything that
// may grow or free the record (binding, running an event handler).
#pragma once

#include "data/data_access.h"
#include "forms/forms.h"

#include <cstddef>
#include <cstdint>

inline constexpr int PANEL_SLOTS = 150;
inline constexpr int MAX_PANEL_ID = PANEL_SLOTS - 1;
inline constexpr int MAX_KEY_COLUMNS = 20;
inline constexpr int MAX_LINK_PAIRS = 20;
inline constexpr int MAX_DETAILS = 30;
inline constexpr int MAX_LOOKUPS = 20;
inline constexpr WORD INITIAL_COLUMN_ROOM = 20;
inline constexpr WORD INITIAL_COLUMN_CAPACITY = 10;
inline constexpr WORD COLUMN_GROWTH = 10;
// A row-map entry of this value or more shows no fetched row; line i of an
// empty page holds NO_FETCHED_ROW + i.
inline constexpr WORD NO_FETCHED_ROW = 32600;
inline constexpr size_t PANEL_NAME_SIZE = 71;
inline constexpr size_t PANEL_TABLE_NAME_SIZE = 80;
inline constexpr size_t PANEL_COLUMN_NAME_SIZE = 32;
inline constexpr size_t PANEL_CONDITION_SIZE = 256;
// Names of a key or link list are cut to this many characters.
inline constexpr size_t LISTED_NAME_LENGTH = 49;

// State bits.
inline constexpr WORD PANEL_FILLING = 0x01;
inline constexpr WORD PANEL_CHANGES_PENDING = 0x02;
inline constexpr WORD PANEL_QUERY_MODE = 0x04;
inline constexpr WORD PANEL_CLEARED = 0x40;
inline constexpr WORD PANEL_FOCUS_INSIDE = 0x80;

// Option bits.
inline constexpr WORD PANEL_APPLY_ON_LEAVE = 0x01;
inline constexpr WORD PANEL_EXPLICIT_APPLY = 0x02;

// Bits of the hidden objects that a panel created itself.
inline constexpr WORD CREATED_REQUEST = 0x01;
inline constexpr WORD CREATED_ROWS = 0x02;
inline constexpr WORD CREATED_WORK = 0x04;
inline constexpr WORD CREATED_DESCRIPTION = 0x08;

// Event groups: the bit of the panel object's event mask that selects them.
inline constexpr WORD PANEL_GROUP_DATA = 2048;
inline constexpr WORD PANEL_GROUP_FOCUS = 4096;
inline constexpr WORD PANEL_GROUP_CHANGES = 8192;

// Focus events.
inline constexpr WORD PANEL_ENTER = 4099;
inline constexpr WORD PANEL_LEAVE = 4100;
inline constexpr WORD PANEL_ROW_ENTER = 4101;
inline constexpr WORD PANEL_ROW_LEAVE = 4102;
inline constexpr WORD PANEL_FIELD_ENTER = 4103;
inline constexpr WORD PANEL_FIELD_LEAVE = 4104;

// The records are the runtime's own, never written to a file: their fields
// keep their widths, aligned by the compiler.

// The object on one line of a column.
struct BoundObject {
    WORD id;
    WORD kind;
    WORD flags;  // bit 1 changed by the user since the row was shown, bit 0 cleared then
};
static_assert(sizeof(BoundObject) == 6);

struct PanelColumn {
    char name[PANEL_COLUMN_NAME_SIZE];
    int16_t sql_type;    // 0 for an extra column
    WORD object_count;
    FarPtr objects;      // heap 2: object_count BoundObject entries, entry k on line k
};

// The fixed fields of a panel record, in their order; `capacity` columns
// follow them.
struct PanelRecord {
    int16_t id;
    HWND form_window;
    WORD session_kind;
    char name[PANEL_NAME_SIZE];
    char table[PANEL_TABLE_NAME_SIZE];
    WORD query_session;
    WORD update_session;
    LONG last_error;
    WORD state;
    WORD options;
    int16_t apply_mode;
    int16_t focused_object;
    WORD veto;
    HWND master_form_window;
    int16_t master_id;
    WORD table_column_count;
    WORD column_count;
    WORD column_capacity;
    WORD visible_rows;
    WORD key_column_count;
    int16_t display_mode;
    int16_t display_table;
    HGLOBAL last_request;
    char where_text[PANEL_CONDITION_SIZE];
    char order_by_text[PANEL_CONDITION_SIZE];
    WORD key_columns[MAX_KEY_COLUMNS];
    WORD link_count;
    WORD master_link_columns[MAX_LINK_PAIRS];
    WORD detail_link_columns[MAX_LINK_PAIRS];
    WORD detail_count;
    DWORD details[MAX_DETAILS];
    WORD row_count;
    WORD top_row;
    FarPtr pending_list;
    WORD has_rows;
    int16_t row_table;
    int16_t work_table;
    int16_t request_object;
    int16_t description_table;
    WORD created_objects;
    WORD lookup_count;
    WORD lookup_targets[MAX_LOOKUPS];
    WORD lookup_sessions[MAX_LOOKUPS];
    HGLOBAL lookup_texts[MAX_LOOKUPS];
    int16_t lookup_filter_columns[MAX_LOOKUPS];
    FarPtr row_map;  // heap 2: visible_rows words
};

inline PanelColumn* panel_columns(PanelRecord* panel)
{
    return reinterpret_cast<PanelColumn*>(reinterpret_cast<BYTE*>(panel) + sizeof(PanelRecord));
}
// The bytes of a record with room for `capacity` columns.
inline DWORD panel_record_bytes(DWORD capacity) { return sizeof(PanelRecord) + capacity * sizeof(PanelColumn); }

inline DWORD panel_handle(HWND form_window, int id) { return MAKELONG(static_cast<WORD>(id), form_window); }

// The native address of a live panel record, nullptr for another pointer.
PanelRecord* panel_at(FarPtr record);

// The record of (form window, id): nullptr when the window has no state
// block, the id is negative, there is no panel table or no slot matches.
PanelRecord* find_panel(HWND form_window, int id);
PanelRecord* find_panel_by_handle(DWORD handle);
// A non-null record goes into the first free slot; null clears the slot of
// (form window, id). 1; 0 when the window has no state block, there is no
// panel table, or (non-null) every slot is taken.
int set_panel_slot(HWND form_window, int id, FarPtr record);
// The slot holding `old_record` takes `new_record` (a record that moved).
void replace_panel_slot(FarPtr old_record, FarPtr new_record);
// Makes the panel table when there is none and stores its handle in the
// form's panel word: FALSE when it cannot be made.
BOOL ensure_panel_table(HWND form_window);

// The far pointer of a record given by its native address.
FarPtr panel_far(const PanelRecord* panel);

// Frees the panel (see data_access.h).
void free_panel(HWND form_window, int id, int full);

// The panel's handle stored in the object of that id (0 unbinds).
void set_object_panel(HWND form_window, WORD object_id, DWORD handle);

// Splits a key or link list at ';', '+' and ',' and calls visit(name) for
// each name, cut to LISTED_NAME_LENGTH characters and without trailing
// blanks (leading blanks stay).
template <typename Visit>
void for_each_listed_column(const char* list, Visit visit)
{
    if (!list)
        return;
    const char* at = list;
    while (*at) {
        char name[LISTED_NAME_LENGTH + 1];
        size_t length = 0;
        for (; *at && *at != ';' && *at != '+' && *at != ','; ++at) {
            if (length < LISTED_NAME_LENGTH)
                name[length++] = *at;
        }
        while (length > 0 && name[length - 1] == ' ')
            --length;
        name[length] = '\0';
        visit(static_cast<const char*>(name));
        if (*at)
            ++at;
    }
}

// The index of the column of that name (ignoring case), -1 when none.
int find_panel_column(PanelRecord* panel, const char* name);
// The index of the table column of that name (ignoring case), -1 when none.
int find_table_column(PanelRecord* panel, const char* name);

// Binding (panel_binding.cpp). Each may move the record: 0 when memory
// is short.
int bind_panel_column(HWND form_window, int id, const char* column_name, int16_t sql_type, int flag,
                      const char* key_columns);
int bind_panel_objects(HWND form_window, int id);
// The row-map entry of the line of the object, 0 when it is not bound to
// the panel.
int panel_row_of_object(PanelRecord* panel, WORD object_id);

// Events (panel_events.cpp): 0 when the handler vetoed, else 1.
int raise_panel_event(HWND form_window, int id, const char* panel_name, WORD group, WORD event);
int raise_field_event(HWND form_window, int id, const char* panel_name, WORD group, WORD event, int object_id);
