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
#include "native_api.h"
#include "script/script.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline constexpr int PANEL_SLOTS = 150;
// The panel of a form that the FORM commands and the Form built-ins use.
inline constexpr int FORM_PANEL_ID = 1;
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
// The longest column name a panel reads from a table's description: one
// script text. No object's name is as long, so a longer name binds nothing.
inline constexpr size_t MAX_COLUMN_NAME_LENGTH = 255;
inline constexpr size_t PANEL_CONDITION_SIZE = 256;
// Names of a key or link list are cut to this many characters: as many as
// a column's name that a panel reads (PostgreSQL keeps 63).
inline constexpr size_t LISTED_NAME_LENGTH = MAX_COLUMN_NAME_LENGTH;

// State bits.
inline constexpr WORD PANEL_FILLING = 0x01;
inline constexpr WORD PANEL_CHANGES_PENDING = 0x02;
inline constexpr WORD PANEL_QUERY_MODE = 0x04;
inline constexpr WORD PANEL_CLEARED = 0x40;
inline constexpr WORD PANEL_FOCUS_INSIDE = 0x80;

// Option bits.
inline constexpr WORD PANEL_APPLY_ON_LEAVE = 0x01;
inline constexpr WORD PANEL_EXPLICIT_APPLY = 0x02;
inline constexpr WORD PANEL_NO_DELETE = 0x10;
inline constexpr WORD PANEL_STOP_AT_LAST_ROW = 0x20;
inline constexpr WORD PANEL_READ_ONLY = 0x40;
inline constexpr WORD PANEL_CHECK_CONCURRENT = 0x200;

// The apply mode that reverts every pending change; no apply running.
inline constexpr int16_t PANEL_MODE_REVERT = 3;
inline constexpr int16_t PANEL_NO_APPLY = -1;

// Display modes of a detail: requested with the master's link values (-1,
// 0), requested once when linked (1), its display table holds the rows (2).
inline constexpr int16_t DISPLAY_ONCE = 1;
inline constexpr int16_t DISPLAY_TABLE_ROWS = 2;

// The most rows a request fetches.
inline constexpr DWORD PANEL_ROW_LIMIT = 32000;

// Bits of the hidden objects that a panel created itself.
inline constexpr WORD CREATED_REQUEST = 0x01;
inline constexpr WORD CREATED_ROWS = 0x02;
inline constexpr WORD CREATED_WORK = 0x04;
inline constexpr WORD CREATED_DESCRIPTION = 0x08;

// Event groups: the bit of the panel object's event mask that selects them.
inline constexpr WORD PANEL_GROUP_DATA = 2048;
inline constexpr WORD PANEL_GROUP_FOCUS = 4096;
inline constexpr WORD PANEL_GROUP_CHANGES = 8192;

// Data events.
inline constexpr WORD PANEL_BEFORE_REQUEST = 2048;
inline constexpr WORD PANEL_BEFORE_UPDATE = 2049;
inline constexpr WORD PANEL_BEFORE_DELETE = 2050;
inline constexpr WORD PANEL_BEFORE_INSERT = 2051;
inline constexpr WORD PANEL_BEFORE_CLEAR = 2052;
inline constexpr WORD PANEL_AFTER_REQUEST = 2064;
inline constexpr WORD PANEL_AFTER_UPDATE = 2065;
inline constexpr WORD PANEL_AFTER_DELETE = 2066;
inline constexpr WORD PANEL_AFTER_INSERT = 2067;
inline constexpr WORD PANEL_AFTER_CLEAR = 2068;

// Change events.
inline constexpr WORD PANEL_ROW_CHANGED = 8209;
inline constexpr WORD PANEL_ROW_ADDED = 8210;
inline constexpr WORD PANEL_ROW_DELETED = 8211;

// Focus events.
inline constexpr WORD PANEL_ENTER = 4099;
inline constexpr WORD PANEL_LEAVE = 4100;
inline constexpr WORD PANEL_ROW_ENTER = 4101;
inline constexpr WORD PANEL_ROW_LEAVE = 4102;
inline constexpr WORD PANEL_FIELD_ENTER = 4103;
inline constexpr WORD PANEL_FIELD_LEAVE = 4104;

// The records are the runtime's own, never written to a file: their fields
// keep their widths, aligned by the compiler.

// BoundObject flags: changed by the user since the row was shown, and the
// bit that a change clears.
inline constexpr WORD BOUND_UNCHANGED = 0x01;
inline constexpr WORD BOUND_CHANGED = 0x02;

// The object on one line of a column.
struct BoundObject {
    WORD id;
    WORD kind;
    WORD flags;  // bit 1 changed by the user since the row was shown, bit 0 cleared then
};
static_assert(sizeof(BoundObject) == 6);

struct PanelColumn {
    char name[PANEL_COLUMN_NAME_SIZE]; // the name's first characters; see panel_column_name
    int16_t sql_type;    // 0 for an extra column
    WORD object_count;
    FarPtr objects;      // heap 2: object_count BoundObject entries, entry k on line k, then the whole name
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

// The column's objects, entry k on line k; nullptr when it has none.
inline BoundObject* column_objects(const PanelColumn& column)
{
    return static_cast<BoundObject*>(far_to_native(column.objects, column.object_count * sizeof(BoundObject)));
}

// The column's whole name. A database keeps longer names than the record
// has room for (PostgreSQL 63 characters), so the whole name follows the
// column's objects in their block.
const char* panel_column_name(const PanelColumn& column);

inline PanelColumn* panel_columns(PanelRecord* panel)
{
    return reinterpret_cast<PanelColumn*>(reinterpret_cast<BYTE*>(panel) + sizeof(PanelRecord));
}
// The bytes of a record with room for `capacity` columns.
inline DWORD panel_record_bytes(DWORD capacity) { return sizeof(PanelRecord) + capacity * sizeof(PanelColumn); }

inline DWORD panel_handle(HWND form_window, int id) { return MAKELONG(static_cast<WORD>(id), form_window); }

// The row map of the record: visible_rows words; nullptr when it has none.
inline WORD* panel_row_map(const PanelRecord* panel)
{
    return static_cast<WORD*>(far_to_native(panel->row_map, panel->visible_rows * sizeof(WORD)));
}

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
// No rows: row count, top row and has rows 0, every line of the row map
// showing no fetched row.
void reset_panel_rows(PanelRecord* panel);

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

// The record's name, copied: the record may go while a handler runs.
struct PanelName {
    char text[PANEL_NAME_SIZE];
    explicit PanelName(const PanelRecord& panel) { std::memcpy(text, panel.name, sizeof text); }
};

// Events (panel_events.cpp): 0 when the handler vetoed, else 1.
int raise_panel_event(HWND form_window, int id, const char* panel_name, WORD group, WORD event);
int raise_field_event(HWND form_window, int id, const char* panel_name, WORD group, WORD event, int object_id);

// ---- What the panel's requests, display and clearing share

// The start of an operation that scripts call: the focus to the form window
// (whose focus events may free the panel), then the last error reset. The
// record; nullptr when there is no such panel.
PanelRecord* begin_panel_operation(HWND form_window, int id);
// The same without moving the focus.
PanelRecord* reset_last_error(HWND form_window, int id);
// An error (nonzero) becomes the panel's last error unless one is kept.
void keep_first_error(HWND form_window, int id, LONG error);
inline HWND panel_form_of(DWORD handle) { return HIWORD(handle); }
inline int panel_id_of(DWORD handle) { return static_cast<int16_t>(LOWORD(handle)); }

// The index of the object of that id in the form window's record, -1 when
// there is none (an id below 1 included).
int object_index_of(HWND form_window, int object_id);
// The whole text of the object, "" when it has none; and a new text for it.
std::string object_text(HWND form_window, int object_id);
void set_object_text(HWND form_window, int object_id, const std::string& text);

// TAB is the data separator while a panel reads and writes cells; the
// separator in force before comes back when this goes.
class TabDataSeparator {
public:
    TabDataSeparator();
    ~TabDataSeparator();
    TabDataSeparator(const TabDataSeparator&) = delete;
    TabDataSeparator& operator=(const TabDataSeparator&) = delete;
    const char* previous() const { return m_previous; }

private:
    char m_previous[2];
};

// The rows by which a Data Field's value is read by name: its display and
// its edit form.
inline constexpr int FIELD_DISPLAY_FORM = 1;
inline constexpr int FIELD_EDIT_FORM = 2;

// The column's object on the line, its last object when it has fewer;
// nullptr when it has none.
const BoundObject* line_object(PanelRecord* panel, int column, int line);
// The line that shows the row, -1 when none does.
int line_of_row(PanelRecord* panel, int row);
// The whole text of a table's cell, "" when it has none.
std::string table_cell_text(HWND form_window, int table_index, int row, int column);
// A statement under construction, each piece on a line of its own.
class RequestText {
public:
    void append(const std::string& piece)
    {
        if (m_pieces++ > 0)
            m_text += "\r\n";
        m_text += piece;
    }
    // " where " before the first condition of the statement, " and " after.
    void condition(const std::string& piece)
    {
        append((m_has_condition ? " and " : " where ") + piece);
        m_has_condition = true;
    }
    bool has_condition() const { return m_has_condition; }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    int m_pieces = 0;
    bool m_has_condition = false;
};

// The name of the panel's column, and of its table, as statements write
// them: quoted when SQL would not read the name bare.
std::string column_name(PanelRecord* panel, int column);
std::string table_name(PanelRecord* panel);
// Appends the table columns, one a line with " ," after each but the last.
void append_table_columns(PanelRecord* panel, RequestText* request);
// Appends the query-by-form terms of the table columns' objects on the
// first line as conditions.
void append_query_terms(PanelRecord* panel, RequestText* request);
// The name of the panel's row table, "" when it has none.
std::string row_table_name(HWND form_window, const PanelRecord& panel);
// The work table's first row into the row table's row, cell by cell.
void copy_work_row(HWND form_window, PanelRecord* panel, int row);
// Runs the request object's text on the session into the target object,
// with the column titles on: the session's status afterwards.
LONG run_request_object(HWND form_window, const PanelRecord& panel, int session, int target, DWORD maximum_rows);
// Whether the update or delete that the session has just run without error
// changed a row; when it changed none, the panel keeps PANEL_NO_ROW_MATCHED
// as its first error.
bool statement_changed_a_row(HWND form_window, int id, int session);
// Why the session refused its last statement, in its words.
std::string session_refusal(HWND form_window, int session);
// The database refused a statement of the form's: a beep and a box on the
// form say why, as the form has no other way to tell.
void tell_refusal(HWND form_window, const std::string& text);
// The box text of a row that another application changed (0) or deleted,
// or that cannot be read again (-1), since it was fetched.
std::string concurrent_change_text(int row, int result);
// The concurrency result of a row whose update or delete matched no row:
// it is gone.
inline constexpr int ROW_GONE = -1;

// Whether a value reads as true for a check button, a bit or a logical
// column: its first character is one of " 1YTyt" (an empty value is false).
bool reads_as_true(const char* value);

// Details are followed this deep at most, so that master and detail links
// that run in a circle end.
inline constexpr int MAX_DETAIL_DEPTH = PANEL_SLOTS;

// ---- Terms (panel_terms.cpp)

// Results of build_where_term: a plain term, a like pattern, no term (the
// object is empty), or a value refused for an unquoted column.
inline constexpr int TERM_PLAIN = 0;
inline constexpr int TERM_LIKE = 1;
inline constexpr int TERM_EMPTY = 3;
inline constexpr int TERM_REFUSED = -1;
// The term of the column's object on the line (its last object when the
// column has fewer), read by kind and written by the column's type, into
// *term ("" for no term). Outside query mode, a value for an unquoted
// column that is no number is refused, and so is a date field's value for
// a date column that is no date.
int build_where_term(PanelRecord* panel, int column, std::string* term, int query_mode, int line);

// Results of to_sql_literal: an operator was typed, a like pattern, a
// plain value.
inline constexpr int LITERAL_OPERATOR = 0;
inline constexpr int LITERAL_LIKE = 1;
inline constexpr int LITERAL_PLAIN = 2;
// The text as an SQL literal into *out: quoted, apostrophes doubled; in
// query mode also a leading operator, "*" patterns and "~" raw SQL.
int to_sql_literal(const char* text, std::string* out, int query_mode);
// 1 when the column's values are written without quotes: neither text, date
// nor logical.
int column_is_unquoted(const PanelRecord* panel, int column);
// Whether the column holds binary values (binary, varbinary, long
// varbinary). Rows show them as hexadecimal text, which no statement could
// write back as the same bytes in every dialect: the inserts and updates
// written from a panel leave such columns as the database holds them.
bool column_is_binary(const PanelRecord* panel, int column);
// A Data Field's value in its edit form, whole: a read by name stops at 255
// characters, and a statement written from the cut text would store it cut.
std::string field_edit_text(HWND form_window, int index);
// An Input Box with its date bit, or a Data Field of dates.
bool is_date_field(HWND form_window, int index);
// A date box's text that holds no date: blanks and separators only.
bool holds_no_date(const std::string& value);
// Whether the text is a number: a sign, digits with at most one decimal
// point, an exponent, blanks around it.
bool is_sql_number(const char* text);

// Query-by-form mode on or off for the panel and its details, with the
// field control of their Input Boxes and Data Fields off while it is on.
void set_query_mode(HWND form_window, int id, int on);

// ---- Requests (panel_requests.cpp)

// Builds the request into the request object: 1; 0 when the panel has no
// table column or a link to the master has no value (or one refused, which
// sets the last error).
int build_panel_request(HWND form_window, int id);
// Runs the request object's text into the row table and shows the first
// page: the rows fetched; 0 when vetoed.
LONG run_panel_request(HWND form_window, int id);
// Builds and runs; a request that cannot be built clears the panel.
LONG request_panel(HWND form_window, int id);

// ---- Paging (panel_paging.cpp)

// set_panel_top_row's first and last row.
inline constexpr LONG PANEL_FIRST_ROW = -2;
inline constexpr LONG PANEL_LAST_ROW = -1;
// The fetched row shown on each line of the page.
void compute_row_map(PanelRecord* panel);
// Moves the top row by delta rows, and to a given row, after taking the
// edits in.
void move_panel_page(HWND form_window, int id, LONG delta);
void set_panel_top_row(HWND form_window, int id, LONG row);

// ---- Display (panel_display.cpp)

// Shows the page in the bound objects, refreshes the details and runs the
// lookups.
void show_panel_rows(HWND form_window, int id);
void refresh_details(HWND form_window, int id);

// ---- Clearing (panel_clearing.cpp)

// Empties the bound objects (and the rows unless a display table holds
// them) after applying the pending changes with the mode: 1; 0 when vetoed.
int clear_panel_contents(HWND form_window, int id, int mode);
// Empties the row table.
void clear_panel_rows(HWND form_window, int id);
// Clears the details, deepest first, then the panel with its apply mode.
int clear_panel(HWND form_window, int id);

// ---- Pending changes
//
// The list (panel_change_list.cpp): entries in the order noted, 1 to count.

enum class ChangeKind : WORD { NewLine = 0, Update = 1, Insert = 2, Delete = 3 };
struct PendingChange {
    WORD operation;  // ChangeKind
    WORD row;        // of the row table; 0 for a delete, whose row has gone
    FarPtr saved;    // heap 2: the key values, then every table column's
};
static_assert(sizeof(PendingChange) == 8);

int pending_count(PanelRecord* panel);
// Entry n, nullptr outside 1 to count.
PendingChange* pending_change(PanelRecord* panel, int entry);
// The entry of the row (deletes, which have none, aside), 0 when none.
int find_pending_change(PanelRecord* panel, int row);
// Appends an entry and sets state bit 2: its number, 0 when memory is short.
int add_pending_change(PanelRecord* panel, ChangeKind kind, int row);
// Removes the entry with its saved values.
void remove_pending_change(PanelRecord* panel, int entry);
// The entries of rows after the row move up by one.
void lower_later_rows(PanelRecord* panel, int row);
// Frees the list and every entry's values; state bit 2 cleared.
void free_pending_changes(PanelRecord* panel);
// State bit 2 set while the list has entries.
void follow_pending_state(PanelRecord* panel);
// The row's key and table column values (whole cells of the row table)
// become the entry's saved values: false when memory is short.
bool save_row_values(HWND form_window, PanelRecord* panel, int entry, int row);
// The saved values: the key columns' first, then every table column's.
std::vector<std::string> saved_values(PanelRecord* panel, int entry);

// Noting (panel_change_notes.cpp): the row's delete noted, before it leaves
// the row table. 1; 0 without key columns.
int note_row_deleted(HWND form_window, int id, int row);

// Statements (panel_statements.cpp). A value refused for a column written
// without quotes makes a build false.
// The value of a bound object as it goes into its row.
std::string bound_object_value(HWND form_window, const PanelRecord& panel, const BoundObject& bound);
// The edited values of the line that shows the row into its cells. With
// `only_changed` (a fetched row's update) a cell whose Data Field or Input
// Box was not changed keeps the value it was fetched with: neither shows
// every value (a Data Field's null stands for 2147483647 or the largest
// real, a date box shows two-digit years), so taking it back would change
// the row. Every change of their values is noted, by the user or by a
// script (an Input Box reports each new text); other kinds always give
// their value, since a script may set some of them unnoted.
void take_line_values(HWND form_window, int id, int row, bool only_changed);
// A Data Field or an Input Box whose value nobody changed since its row was
// shown.
bool is_unchanged_field(const BoundObject* bound);
// The update of the row's columns: a column whose cell still holds the value
// saved for it keeps what the database holds ("c = c").
bool build_update(HWND form_window, PanelRecord* panel, int row, const std::vector<std::string>& saved,
                  std::string* statement);
// Whether the object of the column on the line still shows its row as
// fetched: a Data Field or an Input Box nobody changed, another object
// whose value is the fetched text.
bool is_left_alone(HWND form_window, PanelRecord* panel, int column, int line, const std::string& fetched);
// An empty statement when the row has no value.
bool build_insert(HWND form_window, PanelRecord* panel, int row, std::string* statement);
// " where key = value ..." of the saved key values; an empty value gives IS
// NULL when allowed, else the build fails.
bool build_key_condition(PanelRecord* panel, const std::vector<std::string>& saved, bool allow_null,
                         std::string* condition);
// The select of the table columns of the row of the saved keys.
bool build_select_by_keys(PanelRecord* panel, const std::vector<std::string>& saved, std::string* statement);

// Applying (panel_apply.cpp). Modes: 0 apply, 3 revert (nothing is sent,
// every entry undone); any other is sent like 0.
// Applies the pending changes with the mode, taking the edited values in
// first when asked: 1; 0 when an entry failed or the panel has no key
// column.
int apply_panel_changes(HWND form_window, int id, int mode, int take_values_first);
// Takes the pending changes out of the way before a request: with option 2
// the panel and its details are cleared, else the details' changes are
// applied, then the panel's.
void apply_before_request(HWND form_window, int id);
// Takes the edited values into the rows and applies them with the panel's
// apply mode, before the page moves.
void take_changes_and_apply(HWND form_window, int id);
// Applies the panel's changes (or its first detail's that has some) with
// mode 0 as the focus leaves its row, and shows the rows.
void apply_on_leave(HWND form_window, int id);
