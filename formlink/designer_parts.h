// What the files of the designer share among themselves.
#pragma once

#include "designer.h"

#include "win/controls.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <string>

constexpr int32_t NAVY = 0x800000;
// The objects at which link buttons (of the design area) and the join
// selection (of the design area or the main form) open.
constexpr int16_t LINK_ANCHOR = 2;
constexpr int16_t JOIN_SELECTION_ANCHOR = 1;

// The columns of the main form's HIDDEN_TABLE_FORM, one row per table
// window; 7 and 10 are the panel definition form's edit copies of 4 and 9.
enum TableWindowColumn : int16_t {
    SQL_NAME = 1,
    WINDOW = 2,
    IN_USE = 3,
    PANEL_NAME = 4,
    PANEL_NAME_COPY = 7,
    REGISTERED = 8,
    REPEATED_ROWS = 9,
    REPEATED_ROWS_COPY = 10,
    REPEATED_NAMES = 11
};

// The columns of a form definition's field rows (its first section) in
// PANEL_TABLE; column 13 lists the panels without a key, from row 1 on.
enum FieldColumn : int16_t {
    FIELD_PANEL = 1,
    FIELD_TABLE = 2,
    FIELD_COLUMN = 3,
    FIELD_TYPE = 4,
    FIELD_PRECISION = 5,
    FIELD_LENGTH = 6,
    FIELD_SCALE = 7,
    FIELD_KEY_ORDINAL = 8,
    FIELD_SHOWN = 9,
    FIELD_REPEATED_ROWS = 10,
    FIELD_REGISTERED = 12,
    KEYLESS_PANELS = 13
};

// The window of a form's object (its control, or a form window's handle
// that a table cell holds as text).
inline HWND control_of(HWND form, const char* name)
{
    return static_cast<HWND>(static_cast<uint16_t>(api_get_object_hwnd(form, name)));
}

// A cell of a table object as text (at most 255 characters).
std::string table_cell(HWND form, const char* table, int row, int column);

// The rows of the form definition's three separators ("~~" in column 1 of
// the design area's PANEL_TABLE), in their order: how many it has (at
// most 3), the rows past that count left as they were.
int definition_separators(HWND area, int separators[3]);

// The whole text of an object, however long.
std::string object_text(HWND form, const char* name);
// The text of a list control's item (index from 0); empty when none.
std::string item_text(HWND list, int index);
// A table window's field text (item from 1).
inline std::string field_text(HWND window, int item) { return item_text(control_of(window, "ID_LIST"), item - 1); }
inline bool ends_with_key_mark(const std::string& text) { return text.size() > 4 && text.ends_with("(PK)"); }
// The mark a key field's text carries in its table window's list.
inline constexpr char KEY_MARK_SUFFIX[] = "   (PK)";
// A field's column name: its text less the key mark, and only the mark,
// so that a name holding a blank stays whole.
inline std::string without_key_mark(std::string text)
{
    if (text.ends_with(KEY_MARK_SUFFIX))
        text.resize(text.size() - (sizeof KEY_MARK_SUFFIX - 1));
    return text;
}
// The design area repainted now, or later (invalidated only).
void invalidate_design_area();

// The panel definition form's edit copies of the chosen fields, panel
// names and repeated rows: taken from the design when the form opens, and
// given back to it on OK.
void save_field_selection();
void commit_field_selection();

// The current design's name, also the main form's title.
void set_design_name(const char* name);
// The design area below the toolbar, filling the client area; the toolbar
// as wide as the client area plus 5.
void fit_design_area();
void repaint_design_area();
// After a logon: the table list enabled, its caption navy, the Connect
// item checked and the first table selected; `set_flag` also sets the
// data-connected flag.
void show_connected_state(bool set_flag);

// The save prompt: only with unsaved changes, Yes, No or Cancel.
enum class SaveAnswer { GoOn, Save, Stop };
SaveAnswer ask_to_save();
// The prompt with Yes saving: true to go on with the command.
bool save_prompt_allows();

// The window of a HIDDEN_TABLE_FORM row (column 2), 0 when none.
HWND table_window_of_row(int row);
int table_window_rows();

// A form opened at an object of the design area (table windows, link
// buttons): its window, 0 when it could not open.
HWND open_design_area_form(int16_t anchor, const char* form_file);
// The events a form (a table window, a link button) has posted to itself
// (opened, sized, moved), handled now: a restore that opens many forms at
// once would fill the message queue with them, which then loses the
// events posted after.
void handle_posted_form_events(HWND form);
// The same for every table window.
void handle_posted_table_window_events();
// The position (from 1) of a table window's field with this text (case
// ignored), 0 when it has none.
int field_item(HWND window, const std::string& text);

// A table cell written as text. A cell ends at a TAB and at the data
// separator, so either one in a typed panel name or link label would move
// every later cell of its row: each is written as a blank.
void set_cell(HWND form, const char* table, int row, int column, const char* text);

// The key columns are chosen for the design (select_key_fields).
void select_key_fields();
// 1 when two table windows carry the same panel name, which then stand in
// HIDDEN_TABLE_FORM's column 11.
int find_duplicate_panel_names();
// A registered panel's field descriptions, from its block of the named
// table, into the design area's HIDDEN_TABLE.
void load_registered_panel_fields(int list_row, const char* registered_panels);

// A new session from four objects of the form (server, user, password,
// database), replacing the one held, which is closed first when asked and
// held; the new session, 0 when it failed.
int16_t replace_session(HWND form, const char* const fields[4], int16_t* session, bool close_old);

// The data dictionary's side of saving: the design built and stored
// under the name, the dirty flag cleared and the name shown as the
// dictionary's; false when the build was refused or the store failed.
bool store_in_dictionary(const std::string& name);
// The dictionary form in its Save As mode at the main form's object: true
// when the design was stored.
bool save_as_in_dictionary(int16_t object);
// The design's name is the dictionary form's: the title "Data Dictionary:
// [ name ]".
void show_dictionary_name(const std::string& name);

// The commands of the main form.
void open_table_window();
void cascade_table_windows();
void tile_table_windows();
void new_design();
void reset_to_untitled();
void save_design_as();
void exit_designer();
void show_designer_help();
void define_form();
void connect_data_server();
void save_storage_options();
void open_design();
void delete_design();
void preview_design();
