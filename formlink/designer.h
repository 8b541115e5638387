// FORMLINK's designer: the native application behind the forms of its run
// file. The runtime's hook hands every "CSCRIPT" event of those forms to
// dispatch_designer_form, which picks the form's handler by base name. The
// designer has one main form, so its state is one record for the program.
#pragma once

#include "native_api.h"

#include "win/types.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Registers the designer's dispatcher with the runtime. FORMLINK's main
// calls it before the runtime starts; tests that drive FORMLINK do too.
void start_formlink_designer();

// The dispatcher: 1 when the base name is one of the designer's forms
// (compared without regard to case), whatever its handler did; else 0.
int dispatch_designer_form(HWND form_window, int16_t object_id, WORD event, const char* base_name,
                           const char* first, const char* second);

// One join: a field of a source table window linked to a field of a
// destination table window. The joins between two windows make their link;
// exactly one of them (the first made) carries the link's button, line,
// relation and label.
//   OFFSET SIZE  FIELD
//      0     8   button rectangle (left, top, right, bottom), by the painter
//      8     2   source window
//     10     2   source item (1-based, in its "ID_LIST")
//     12     2   destination window
//     14     2   destination item
//     16     2   button window ("BUTWND.ZNL"), 0 when none
//     18   100   label, NUL-terminated
//    118     2   relation: 1 to-one, 2 to-many, 0 not set
//    120     2   in use
//    122     2   pending: added in the join selection and not confirmed yet
//    124     2   marked for deletion there and not confirmed yet
//    126     2   has the button
//    128     2   spare
#pragma pack(push, 1)
struct JoinRecord {
    int16_t button_left;
    int16_t button_top;
    int16_t button_right;
    int16_t button_bottom;
    HWND source_window;
    WORD source_item;
    HWND destination_window;
    WORD destination_item;
    HWND button_window;
    char label[100];
    WORD relation;
    WORD in_use;
    WORD pending;
    WORD marked_for_deletion;
    WORD has_button;
    BYTE spare[2];
};
#pragma pack(pop)
static_assert(sizeof(JoinRecord) == 130 && offsetof(JoinRecord, label) == 18 &&
              offsetof(JoinRecord, relation) == 118 && offsetof(JoinRecord, has_button) == 126);

inline constexpr DWORD JOIN_RECORD_SIZE = sizeof(JoinRecord);
// A join restored from a definition whose table has no window in the
// design keeps window 0 at that end: it stays in the array, but is never
// drawn, given a button, moved or written into a definition.
inline bool has_both_windows(const JoinRecord& join) { return join.source_window && join.destination_window; }
inline constexpr WORD TO_ONE = 1;
inline constexpr WORD TO_MANY = 2;
// The join array at start-up holds this many records, and grows by as many.
inline constexpr int FIRST_JOIN_CAPACITY = 2;
inline constexpr int JOIN_GROWTH = 2;
// The panel order holds this many table windows; a design never has more.
inline constexpr int MAX_TABLE_WINDOWS = 80;
// The design's name: a path, or a form name of the dictionary.
inline constexpr size_t DESIGN_NAME_SIZE = 128;
inline constexpr char UNTITLED_DESIGN[] = "Untitled.ZFD";
// The name the reset command gives: no file either.
inline constexpr char RESET_DESIGN[] = "Untitled";

// Where the next table window goes, in the design area's client
// coordinates: the cursor and the row it fills.
struct PlacementCursor {
    int x = 20;
    int y = 5;
    int row_height = 5;
    int row_top = 5;
};

// Where the designer keeps its designs; exactly one flag is set after
// start-up.
struct StorageMode {
    uint16_t file = 0;
    uint16_t dictionary = 0;
    uint16_t both = 0;
};

// The names of the data dictionary's five tables.
struct DictionaryTables {
    std::string panels;
    std::string fields;
    std::string forms;
    std::string form_panels;
    std::string links;
};

// Which session the logon form opens.
enum class LogonTarget : uint16_t { DataServer = 1, Dictionary = 2 };

struct DesignerState {
    HWND main_form = 0;
    HWND design_area = 0;
    HWND last_table_window = 0;
    char design_name[DESIGN_NAME_SIZE] = "";
    uint16_t is_dirty = 0;
    // 1 once the design was opened from or saved to the dictionary.
    uint16_t name_is_dictionary = 0;
    // Set by a load, consumed by Open, which then rebuilds the design.
    uint16_t design_loaded = 0;
    // 1 once the key columns were chosen for this design; a new or
    // cleared design chooses them again.
    uint16_t keys_preselected = 0;
    // When 1, a new join adds its two fields to the chosen fields.
    uint16_t auto_select = 0;
    int16_t data_session = 0;
    int16_t dictionary_session = 0;
    uint16_t data_connected = 0;
    uint16_t dictionary_connected = 0;
    StorageMode storage;
    // Read by the dictionary form (1 open, 2 save as, 3 delete) and by the
    // panel warning (1 keys question or proceed, 2 duplicate names, 0 stop).
    uint16_t dialog_mode = 0;
    // Table windows open now (their open and close events count them).
    int table_window_count = 0;
    // Table windows opened since the last Clear.
    int opened_since_clear = 0;
    PlacementCursor placement;
    // 1 only while Clear closes the table windows.
    uint16_t is_clearing = 0;
    // The cascade and tile cursor.
    POINT arrange{};
    HGLOBAL join_array = 0;
    JoinRecord* join_records = nullptr;
    int join_capacity = 0;
    int current_join = 0;
    int toolbar_height = 0;
    LogonTarget logon_target = LogonTarget::DataServer;
    HWND option_form = 0;
    HWND logon_form = 0;
    HWND dictionary_form = 0;
    HWND join_select_form = 0;
    // The data dictionary's tables, as ZnlSeedN names them after a logon.
    DictionaryTables dictionary_tables;
};

// The designer's state; start_formlink_designer resets it.
DesignerState& designer();

// ---- The main form (designer_main_form.cpp and its commands)

void handle_designer_main_form(HWND form, int16_t id, WORD event);
// Closes every table window and empties the design's tables.
void clear_design();
// Moves a new table window to the placement cursor, wrapping to a new row
// when the design area is too narrow.
void place_table_window(HWND window);
// Shows "ID_LIST" of every table window of the design.
void show_field_lists();
// The HIDDEN_TABLE_FORM row of a table window, 0 when none.
int find_table_window_row(HWND window);
// The column's cells of a table object, one line each, as the text of a
// list object; nothing when the list object does not exist.
void fill_list_from_column(HWND target, const char* list, HWND source, const char* table, int column);
// The column description of an SQL table (its name cut to 63 characters
// and its trailing blanks) into a table object, bracketed by a begin and a
// commit on the session; 1.
int load_table_description(HWND window, const char* table, const char* sql_table, int16_t session);

// ---- The join array (join_array.cpp) and the panel order

// Grows the array by that many zero-filled entries; false after the error
// box ("Out of memory !"), which also closes the main form.
bool grow_join_array(int entries);
// The entry at the index, nullptr outside the array.
JoinRecord* join_at(int index);
// A free entry, the array grown by two zero-filled entries when none is
// free: its index; -1 after the error box when the array cannot grow,
// which also closes the main form.
int take_free_join();
// The chosen fields of a table window: item numbers in its column of the
// design area's FORM_SELFIELDS_TEMP.
void add_selected_field(HWND window, int item);
void remove_selected_field(HWND window, int item);
// Rebuilds the chosen fields from section 1 of PANEL_TABLE.
void mark_link_fields();
HWND source_of_window(HWND window);
int join_exists(HWND from, HWND to);
int join_relation(HWND from, HWND to);
int is_root_window(HWND window);
// Fills the panel order: roots in table order, each followed depth first
// by its to-one destinations, then its to-many ones.
void order_panels();
// The panel order order_panels made, and its length.
const HWND* panel_order(int* count);
// 1 when the text ends with "(PK)"; its key mark "   (PK)" is then cut.
int strip_key_mark(char* text);
// The 0-based index of the first item, from the top index on, that ends
// below the form's client area; the item count when all fit.
int last_visible_item(HWND form, const char* list);

// ---- Message boxes: caption "Quenloft", task-modal, owned by the main form.

void designer_warning(const char* text);
void designer_error(const char* text);
// MB_YESNO or MB_YESNOCANCEL with the exclamation icon: the button pressed.
int designer_question(const char* text, UINT buttons);
// A warning of the data dictionary: caption "Tervanne", owned by the
// window given (the main form when 0).
void dictionary_warning(HWND owner, const char* text);

// ---- Logon and table lists

// The logon form on the data server, then its table list into "SQLLIST":
// 1 when connected and listed, else 0.
int logon_data_server();
int logon_dictionary();
// The listing statement of the server kind from FORMLINK.CMD: 1 with the
// statement in the buffer (256 bytes), 0 after a warning.
int load_table_list_statement(HWND main_form, int kind, char* buffer);
// The file name of the n-th entry of FORMLINK.CMD into the buffer (256
// bytes): 1, or 0 when the file cannot be read or has no such entry.
int read_designer_command_entry(int kind, char* buffer);
// The same on a given command file (a DOS path).
int read_command_entry_from(const char* command_file, int kind, char* buffer);

// ---- Stored designs

// Saves the design as a ".ZFD" file under its name, asking for one when it
// has none: 1 when saved, 0 when refused, cancelled or failed.
int save_form_definition();
// Fills the design area's PANEL_TABLE with the design's four sections: 1,
// or 0 when a check refused it (the user has seen the warning form).
int build_form_definition();
// Rebuilds the design from the form definition in PANEL_TABLE, on a design
// cleared before: 1 when the whole definition was restored; 0 when it was
// refused (no three separator rows: a warning, nothing opened) or a join
// row without a source table ended it early.
int restore_design();

// ---- Form handlers

void handle_about_form(HWND form, int16_t id, WORD event);
void handle_panel_warning_form(HWND form, int16_t id, WORD event);
void handle_logon_form(HWND form, int16_t id, WORD event);
void handle_table_window_form(HWND form, int16_t id, WORD event);
void handle_dictionary_form(HWND form, int16_t id, WORD event);
void handle_storage_option_form(HWND form, int16_t id, WORD event);
void handle_design_area_form(HWND form, int16_t id, WORD event);
void handle_link_button_form(HWND form, int16_t id, WORD event);
void handle_panel_definition_form(HWND form, int16_t id, WORD event);
void handle_join_select_form(HWND form, int16_t id, WORD event);
