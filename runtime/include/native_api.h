// The native-handler interface: the dispatcher that a program registers
// and the C API of objects, commands and forms that its handlers call.
//
// A program built from the runtime may carry native handlers, functions
// compiled into it that serve its forms (one handler per form, chosen by the
// form's base name). The program registers its dispatcher at start-up, and
// the handlers work on forms only through the functions below. Each maps
// onto an operation that scripts reach through built-ins or object actions,
// so both reach the controls by the same roads.
//
// Conventions: `form` is a form window; `name` names an object by its name
// (compared without regard to case) or by its id, given as
// API_OBJECT_ID(id) (see below); texts hold at most 255 characters; every
// `buffer` holds 256 bytes unless said otherwise. `int16_t` results are the
// 16-bit results, `int32_t` the long ones; 0 means failure unless said
// otherwise. A function whose operation this build does not have reports it
// through report_not_available and answers 0.
#pragma once

#include "win/types.h"

#include <cstddef>
#include <cstdint>

// An object named by its id (1 to 65535) where a function takes a `name`:
// a pointer whose value is the id, below 0x10000. It is the native form of
// a far pointer whose selector is 0, which carries a number in its offset;
// no text of a Linux process lies that low, so a real text is never taken
// for an id. The id 0 makes a null pointer, which is the empty name.
#define API_OBJECT_ID(id) (reinterpret_cast<const char*>(static_cast<uintptr_t>(static_cast<uint16_t>(id))))

// The call of the dispatcher, in this order: the form window; the object's
// id (a negative pseudo-object number, such as the timer's 0x810C, passes
// unchanged); the event code (for timer ticks the timer id); the form's
// base name in lower case; the action's first and second argument (timer
// ticks: empty texts). Answers 1 when a handler took the event, else 0.
using NativeHandlerCall = int(HWND form_window, int16_t object_id, WORD event, const char* base_name,
                              const char* first, const char* second);

// The base name text holds this many bytes, the NUL included; longer names
// are cut.
inline constexpr size_t NATIVE_BASE_NAME_SIZE = 24;

// Registers the program's dispatcher (nullptr: none); returns the previous.
NativeHandlerCall* set_native_dispatcher(NativeHandlerCall* dispatcher);

extern "C" {

// Objects and values. Row and column count from 1; -1 is the current one.
int16_t api_get_value(HWND form, const char* name, char* buffer, int16_t row, int16_t column) noexcept;
int16_t api_set_value(HWND form, const char* name, const char* text, int16_t row, int16_t column) noexcept;
int16_t api_get_whole_value(HWND form, const char* name, char* buffer) noexcept;
int16_t api_set_whole_value(HWND form, const char* name, const char* text) noexcept;
int16_t api_get_current_row(HWND form, const char* name) noexcept;
int16_t api_get_current_column(HWND form, const char* name) noexcept;
int16_t api_get_row_count(HWND form, const char* name) noexcept;
int16_t api_get_column_count(HWND form, const char* name) noexcept;
int16_t api_set_position(HWND form, const char* name, int16_t row, int16_t column) noexcept;
int16_t api_add_item(HWND form, const char* name, const char* text) noexcept;
int16_t api_insert_item(HWND form, const char* name, const char* text, int16_t position) noexcept;
int16_t api_delete_item(HWND form, const char* name, int16_t position) noexcept;
int16_t api_get_check(HWND form, const char* name) noexcept;
int16_t api_set_column_width(HWND form, const char* name, int16_t column, int16_t width) noexcept;
int16_t api_get_column_width(HWND form, const char* name, int16_t column) noexcept;
int16_t api_set_row_height(HWND form, const char* name, int16_t row, int16_t height) noexcept;
int16_t api_get_row_height(HWND form, const char* name, int16_t row) noexcept;
int16_t api_find_in_row(HWND form, const char* name, const char* text, int16_t row, int16_t start_column) noexcept;
int16_t api_find_in_column(HWND form, const char* name, const char* text, int16_t column,
                           int16_t start_row) noexcept;
int16_t api_is_hidden(HWND form, const char* name) noexcept;
int16_t api_add_column(HWND form, const char* name, const char* title) noexcept;
int16_t api_insert_column(HWND form, const char* name, const char* title, int16_t position) noexcept;
int16_t api_delete_column(HWND form, const char* name, int16_t position) noexcept;
int16_t api_set_text_format(HWND form, const char* name, int16_t flags) noexcept;
int32_t api_set_back_color(HWND form, const char* name, int32_t colour) noexcept;
int32_t api_set_text_color(HWND form, const char* name, int32_t colour) noexcept;
int32_t api_move_object(HWND form, const char* name, int16_t x, int16_t y) noexcept;
int32_t api_get_object_position(HWND form, const char* name) noexcept;
int32_t api_set_object_size(HWND form, const char* name, int16_t width, int16_t height) noexcept;
int32_t api_get_object_size(HWND form, const char* name) noexcept;
int16_t api_copy_value(HWND form, const char* source, const char* destination) noexcept;
int16_t api_copy_value_between(HWND form, const char* source, HWND other, const char* destination) noexcept;
int32_t api_copy_object_to_window(HWND form, const char* name, HWND other, const char* new_name, int16_t x,
                                  int16_t y) noexcept;
int16_t api_delete_object(HWND form, const char* name) noexcept;
int32_t api_add_object(HWND form, const char* name, int16_t kind, int32_t definition) noexcept;
// `length` bytes of the buffer become the object's text; 0 for form 0 or
// an unknown name.
int16_t api_set_value_from_buffer(HWND form, const char* name, const char* buffer, int32_t length) noexcept;
// The object's value as text with its NUL: its whole length (which may pass
// 32,767) and a copy into a buffer of that many bytes; 0 for an unknown name.
int32_t api_get_value_text(HWND form, const char* name, char* buffer) noexcept;
int32_t api_get_value_length(HWND form, const char* name) noexcept;
int16_t api_set_data_separator(const char* separator, char* buffer) noexcept;
int16_t api_quote_sql_string(const char* text, const char* quote, char* buffer) noexcept;
int16_t api_copy_to_clipboard(HWND form, const char* name) noexcept;
int16_t api_paste(HWND form, const char* name) noexcept;
int16_t api_post_object_event(HWND form, const char* name, int16_t event, int16_t post) noexcept;
int16_t api_get_object_hwnd(HWND form, const char* name) noexcept;
int16_t api_list_row_to_fields(HWND form, const char* name, int16_t row) noexcept;
int16_t api_fields_to_list_row(HWND form, const char* name, int16_t row) noexcept;
int16_t api_get_focus_object(HWND form, char* buffer) noexcept;
// 1 when the key's state word is not 0.
int16_t api_get_key_state(int16_t virtual_key) noexcept;
int16_t api_select_text(HWND form, const char* name, int16_t line, int16_t column, int16_t length) noexcept;
int16_t api_replace_selection(HWND form, const char* name, const char* text) noexcept;
int16_t api_enable_object(HWND form, const char* name) noexcept;
int16_t api_disable_object(HWND form, const char* name) noexcept;
int16_t api_print_object(HWND form, const char* name) noexcept;
int16_t api_select_list_item(HWND form, const char* name, int32_t item) noexcept;
int16_t api_deselect_list_item(HWND form, const char* name, int32_t item) noexcept;
int16_t api_is_list_item_selected(HWND form, const char* name, int32_t item) noexcept;
int16_t api_count_selected_items(HWND form, const char* name) noexcept;
int16_t api_trim(const char* text, char* buffer) noexcept;
int16_t api_get_table_cell(HWND form, const char* name, int16_t row, int16_t column) noexcept;
int16_t api_parse_tab_record(const char* text, int32_t record) noexcept;
// Scroll Bar objects only.
int16_t api_set_scroll_range(HWND form, const char* name, int16_t minimum, int16_t maximum) noexcept;
int32_t api_get_scroll_range(HWND form, const char* name) noexcept;
// Extended Table objects only (0 for other kinds): a block selected, and
// its corners read back packed as MAKELONG(row, column), 0 when no block is
// selected.
int16_t api_grid_select_block(HWND form, const char* name, int16_t row1, int16_t column1, int16_t row2,
                              int16_t column2) noexcept;
int32_t api_grid_block_start(HWND form, const char* name) noexcept;
int32_t api_grid_block_end(HWND form, const char* name) noexcept;
// Properties by number (api_properties.cpp); an empty name that finds no
// object means the form's own properties.
int32_t api_get_property(HWND form, const char* name, int32_t property) noexcept;
int32_t api_get_text_property(HWND form, const char* name, int32_t property, char* buffer) noexcept;
int32_t api_set_property(HWND form, const char* name, int32_t property, int32_t value) noexcept;
int32_t api_set_text_property(HWND form, const char* name, int32_t property, char* text) noexcept;
int32_t api_send_to_window(int16_t window, int16_t message, int16_t word, int32_t value) noexcept;
int32_t api_send_to_object(HWND form, const char* name, int16_t message, int16_t word, int32_t value) noexcept;

// System commands: each runs the command through the executor (object
// index 0, event 0); the result is the executor's.
int16_t api_hide(HWND form, const char* name) noexcept;
int16_t api_show(HWND form, const char* name) noexcept;
int16_t api_setcheck(HWND form, const char* name, const char* others) noexcept;
int16_t api_uncheck(HWND form, const char* name) noexcept;
int16_t api_display(HWND form, const char* name, const char* file) noexcept;
int16_t api_click(HWND form, const char* name) noexcept;
int16_t api_sendclick(HWND form, const char* name) noexcept;
int16_t api_close(HWND form) noexcept;
int16_t api_close_if_window(HWND form) noexcept;
int16_t api_print_form(HWND form) noexcept;
int16_t api_message(HWND form, const char* caption, const char* message) noexcept;
int16_t api_clear(HWND form, const char* name) noexcept;
// Moves the focus to the object; 0 when there is none.
int16_t api_setfocus(HWND form, const char* name) noexcept;
int16_t api_run(HWND form, const char* first, const char* second) noexcept;
int16_t api_filelist(HWND form, const char* first, const char* second) noexcept;
int16_t api_dirlist(HWND form, const char* first, const char* second) noexcept;
// 1 only when the file was written: 0 after a failure that SAVE has told,
// a cancelled name prompt or a busy executor.
int16_t api_save(HWND form, const char* name, const char* file) noexcept;
int16_t api_load(HWND form, const char* name, const char* file) noexcept;
int16_t api_beep(HWND form, int16_t type) noexcept;
int16_t api_winenable(HWND form) noexcept;
int16_t api_windisable(HWND form) noexcept;
int16_t api_winshow(HWND form) noexcept;
int16_t api_winhide(HWND form) noexcept;
int16_t api_settitle(HWND form, const char* title) noexcept;
int16_t api_zoomeffect(HWND form, const char* from, const char* to) noexcept;
int16_t api_command(HWND form, int16_t code) noexcept;
int16_t api_objectlist(HWND form, const char* first, const char* second) noexcept;
int16_t api_delay(HWND form, int32_t milliseconds) noexcept;

// Forms and windows.
int16_t api_popup(HWND form, int16_t id, const char* file) noexcept;
// Waits in a message loop until the popup closes.
int16_t api_modalpopup(HWND form, int16_t id, const char* file) noexcept;
int16_t api_popin(HWND form, const char* name, const char* text) noexcept;
int16_t api_chain(HWND form, const char* file) noexcept;
// The new popup window, zoomed from the object with that id (index 0 when
// none) or placed over the named object; 0 on failure.
int16_t api_open_form_at_object(HWND form, int16_t id, const char* file) noexcept;
int16_t api_open_form_at_named_object(HWND form, const char* name, const char* file) noexcept;
// Sets zoom_enabled to 0 or 1; the previous value.
int16_t api_set_zoom_switch(int16_t on) noexcept;
int16_t api_cancel_close(HWND form) noexcept;
int16_t api_get_drop_record(HWND form, char* buffer) noexcept;
// The 32-byte paint block the form window saved.
int16_t api_get_paint_struct(HWND form, char* buffer) noexcept;
int32_t api_mdi_cascade(HWND form) noexcept;
int32_t api_mdi_tile(HWND form) noexcept;
int32_t api_mdi_arrange_icons(HWND form) noexcept;
int16_t api_mdi_get_active(HWND form) noexcept;
int16_t api_mdi_activate(HWND form, int16_t child) noexcept;
int16_t api_mdi_close_active(HWND form) noexcept;
int16_t api_mdi_close_all(HWND form) noexcept;
// Mode 1 restores a visible child, else shows it; 2 shows it minimized; 3
// shows it when hidden and maximizes it; 0 for other modes and non-windows.
int16_t api_mdi_show(HWND form, int16_t child, int32_t mode) noexcept;
// The icon at the index of a file (a member of the loaded run file is
// extracted through a temporary copy): the icon, which the caller owns; 0
// when the member cannot be opened; otherwise ExtractIcon's answer (1 for a
// file that holds no icons of a kind the layer reads, 0 for none there).
int16_t api_extract_icon(HWND form, const char* file, int16_t index) noexcept;
// Property 128 of the form for an icon handle above 1 (the previous icon is
// destroyed); else 0.
int32_t api_set_form_icon(HWND form, int16_t icon) noexcept;

// SQL sessions, statements, panels, reports and charts. Sessions are 1 to
// 9; a cursor handle is the session times 10 plus the cursor. "Panel 1 of
// the form" is the form's panel of id 1, on session 1. The results are the
// data-access operations' own.
int16_t api_sqlrequest(HWND form, const char* name, const char* statement) noexcept;
int16_t api_sql_request5_into_object(HWND form, int16_t cursor, const char* name) noexcept;
int16_t api_sql_execute_statement(HWND form, int16_t cursor, const char* statement) noexcept;
int16_t api_sql_open_cursor(HWND form, int16_t session) noexcept;
int16_t api_sql_close_cursor(HWND form, int16_t cursor) noexcept;
// Commit, rollback and begin of the session's transaction.
int16_t api_sql_session_msg14(HWND form, int16_t session) noexcept;
int16_t api_sql_session_msg15(HWND form, int16_t session) noexcept;
int16_t api_sql_session_msg17(HWND form, int16_t session) noexcept;
int16_t api_sqlconnect(HWND form) noexcept;
int16_t api_sqlconnect2(HWND form, int16_t number) noexcept;
// The session's database name into the buffer (emptied first).
int16_t api_sql_get_text(HWND form, int16_t session, char* buffer) noexcept;
// Connects a new session: the server, user and password cut to 80, 30 and
// 30 characters, the database to 80. The session, 0 on failure.
int16_t api_sql_open_session(HWND form, const char* server, const char* user, const char* password,
                             const char* database) noexcept;
// The statement's rows into the object: at most 32,000 (api_sql_execute),
// all of them (api_sql_execute_all).
int16_t api_sql_execute(HWND form, int16_t cursor, const char* name, const char* statement) noexcept;
int16_t api_sql_execute_all(HWND form, int16_t cursor, const char* name, const char* statement) noexcept;
int16_t api_sql_request3_into_object(HWND form, int16_t cursor, const char* name, int32_t number) noexcept;
int16_t api_sql_close_session(HWND form, int16_t session) noexcept;
// To the first open session, the form as word parameter: its status, the
// choice of a data source (session 1 made when none is open; `value` is
// sent), its rows changed. `value` is not used by msg6 and msg7.
int32_t api_sql_first_session_msg6(HWND form, int16_t value) noexcept;
int32_t api_sql_first_session_msg8(HWND form, int16_t value) noexcept;
int32_t api_sql_first_session_msg7(HWND form, int16_t value) noexcept;
// The status of the session's last request (WM_USER+6): 0 after success.
int32_t api_sql_session_status(HWND form, int16_t session) noexcept;
// The form of the SQL table described by the handle's session, written as
// the form file: 1 when it was written.
int16_t api_generate_form_from_sql_table(HWND form, const char* form_file, int16_t handle, const char* table) noexcept;
// `description` is a report description file or empty; `rows` the most
// rows printed (below 1: 32,000).
int16_t api_print_query_report(HWND form, int16_t cursor, const char* statement, const char* description,
                               int16_t rows) noexcept;
// The name is an object's, else a file's.
int16_t api_print_object_report(HWND form, const char* name, const char* description, int16_t rows) noexcept;
int16_t api_panel_add_lookup(HWND form, const char* filter_column, const char* target,
                             const char* request) noexcept;
int32_t api_panel_row_count(HWND form) noexcept;
int32_t api_panel_goto_row(HWND form, int32_t row) noexcept;
int16_t api_formrequest(HWND form) noexcept;
int16_t api_formclear(HWND form) noexcept;
int16_t api_formfirst(HWND form) noexcept;
int16_t api_formlast(HWND form) noexcept;
int16_t api_formprior(HWND form) noexcept;
int16_t api_formnext(HWND form) noexcept;
int16_t api_sqlaccess(HWND form, const char* first, const char* second) noexcept;
// Runs the command code with the first argument the session's digit (0 for
// a session outside 0 to 9) followed by at most 36 characters of the first
// text (none when null), and the second text as the second argument.
int16_t api_session_command(HWND form, int16_t code, int16_t session, const char* first,
                            const char* second) noexcept;
int16_t api_forminsert(HWND form, int16_t session, const char* first, const char* second) noexcept;
int16_t api_formdelete(HWND form, int16_t session, const char* first, const char* second) noexcept;
int16_t api_formupdate(HWND form, int16_t session, const char* first, const char* second) noexcept;
// The column-title switch, data_display_enabled, to 0 or 1 (both set the
// one switch): the previous setting.
int16_t api_set_display_switch(int16_t on) noexcept;
int16_t api_set_column_titles_switch(int16_t on) noexcept;
// A catalog request of the text into the object, in the mode.
int16_t api_sql_query_to_object(HWND form, int16_t cursor, const char* text, const char* name,
                                int16_t mode) noexcept;
// The session's kind.
int16_t api_sql_session_msg10(HWND form, int16_t handle) noexcept;
// `type` carries the chart kind in its low word and its option in the high
// word; `first` and `second` are the labels and the legend.
int16_t api_draw_chart(HWND form, const char* designation, const char* source, const char* range, int32_t type,
                       const char* first, const char* second) noexcept;
// The buffers (256 bytes) receive the definition file chosen and the form's
// name.
int16_t api_generate_form_from_definition(HWND form, char* definition, char* form_name) noexcept;

// dBASE tables (slots 1 to 10) and indexes (index slots 1 to 10). The
// letters of the moves: 'F' first, 'L' last, 'N' next, 'P' prior, 'C'
// current, and for tables 'A' a new record.
int16_t api_dbaccess(HWND form, const char* table) noexcept;
int16_t api_dbopen(HWND form, const char* table) noexcept;
int16_t api_dbclose(HWND form) noexcept;
int16_t api_dbfirst(HWND form) noexcept;
int16_t api_dblast(HWND form) noexcept;
int16_t api_dbprior(HWND form) noexcept;
int16_t api_dbnext(HWND form) noexcept;
int16_t api_dbwrite(HWND form) noexcept;
int16_t api_dbappend(HWND form) noexcept;
int16_t api_dbcur(HWND form) noexcept;
int16_t api_dbf_create_table(const char* file) noexcept;
int16_t api_dbf_open(const char* file) noexcept;
// 1.
int16_t api_dbf_close(int16_t slot) noexcept;
int32_t api_dbf_move(int16_t slot, char letter) noexcept;
int32_t api_dbf_locate(int16_t slot, int16_t field, const char* value, int32_t start) noexcept;
int32_t api_dbf_goto(int16_t slot, int32_t record) noexcept;
int32_t api_dbf_write_record(int16_t slot) noexcept;
int16_t api_dbf_get_field(int16_t slot, int16_t field, char* buffer) noexcept;
int16_t api_dbf_put_field(int16_t slot, int16_t field, const char* text) noexcept;
int16_t api_dbf_field_name(int16_t slot, int16_t field, char* buffer) noexcept;
int16_t api_dbf_field_number(int16_t slot, const char* name) noexcept;
int16_t api_dbf_field_count(int16_t slot) noexcept;
int32_t api_dbf_record_count(int16_t slot) noexcept;
int16_t api_dbf_field_type(int16_t slot, int16_t field, char* buffer) noexcept;
int16_t api_dbf_field_width(int16_t slot, int16_t field) noexcept;
int16_t api_dbf_field_decimals(int16_t slot, int16_t field) noexcept;
int16_t api_dbf_define_field(const char* name, char type, int16_t width, int16_t decimals) noexcept;
// Lays out the form of the table `second` and saves it as `file`.
int16_t api_generate_form_from_dbf(HWND form, const char* file, const char* second) noexcept;
int16_t api_dbf_delete_record(int16_t slot, int32_t record) noexcept;
int16_t api_dbf_recall_record(int16_t slot, int32_t record) noexcept;
int16_t api_dbf_is_deleted(int16_t slot) noexcept;
// An index of the table over its field numbered `expression`, of keys of
// the type letter `flag`.
int16_t api_dbf_create_index(const char* table, const char* index, int16_t expression, char flag) noexcept;
int16_t api_dbf_open_index(const char* file) noexcept;
// 1.
int16_t api_dbf_close_index(int16_t index) noexcept;
int16_t api_dbf_add_key(int16_t index, const char* key, int32_t record) noexcept;
int16_t api_dbf_delete_key(int16_t index, const char* key, int32_t record) noexcept;
int16_t api_dbf_index_move(int16_t index, char letter, char* buffer) noexcept;
int16_t api_dbf_index_seek(int16_t index, const char* key, char* buffer) noexcept;
int32_t api_dbf_index_recno(int16_t index) noexcept;
int16_t api_dbf_index_expression(int16_t index, char* buffer) noexcept;
int16_t api_dbf_index_key_length(int16_t index) noexcept;
// Locates the value in field `first` of slot 1 from record `last` on, and
// copies the record into the form.
int32_t api_dbf_locate_to_form(HWND form, int16_t first, const char* value, int32_t last) noexcept;
int16_t api_dbf_set_open_mode(int16_t mode) noexcept;
// The table's and the index's locks. api_dbf_table_request_ext takes the
// first record (low word, then high word), the count of records (likewise)
// and the request.
int16_t api_dbf_table_request(int16_t slot, int16_t number) noexcept;
int16_t api_dbf_table_request_ext(int16_t slot, int16_t first_low, int16_t first_high, int16_t count_low,
                                  int16_t count_high, int16_t number) noexcept;
int16_t api_dbf_table_release(int16_t slot, int16_t number) noexcept;
int16_t api_dbf_index_request(int16_t index, int16_t number) noexcept;
int16_t api_dbf_index_release(int16_t index, int16_t number) noexcept;

// DDE. A conversation is the handle of its window; the functions on
// conversations and the link text do not use the form.
int16_t api_ddeexecute(HWND form, const char* first, const char* second) noexcept;
int16_t api_excelrequest(HWND form, const char* first, const char* second) noexcept;
int16_t api_excelpoke(HWND form, const char* first, const char* second) noexcept;
int16_t api_wordrequest(HWND form, const char* first, const char* second) noexcept;
int16_t api_wordpoke(HWND form, const char* first, const char* second) noexcept;
// The conversation with the application on the topic (empty: "System"), 0
// when no server answers.
int16_t api_dde_initiate(HWND form, const char* application, const char* topic) noexcept;
int16_t api_dde_terminate(HWND form, int16_t conversation) noexcept;
int16_t api_dde_execute(HWND form, int16_t conversation, const char* command) noexcept;
// The item's text into the buffer of `size` bytes.
int16_t api_dde_request(HWND form, int16_t conversation, const char* item, char* buffer, int32_t size) noexcept;
int16_t api_dde_poke(HWND form, int16_t conversation, const char* item, const char* data) noexcept;
// The object (an empty name: the whole form) linked to the item of the
// link text: a hot link (0), a request (1), a poke (2).
int16_t api_dde_transfer0(HWND form, const char* name, const char* link, int16_t selector) noexcept;
int16_t api_dde_terminate2(HWND form, int16_t conversation) noexcept;
int16_t api_dde_transfer1(HWND form, const char* name, const char* link, int16_t selector) noexcept;
int16_t api_dde_transfer2(HWND form, const char* name, const char* link) noexcept;
// The clipboard's link text into the buffer, which holds 128 bytes.
int16_t api_dde_link_text(HWND form, char* buffer) noexcept;

// Services.
// The open-file dialog: `name` (128 bytes at least) is the starting name
// and receives the chosen path; `filter` the patterns; the modes are those
// of script_file_dialog (script/script_services.h). The dialog's result.
int16_t api_file_dialog(HWND form, const char* title, char* name, const char* filter, int16_t mode) noexcept;
// 1 when the file was copied, else 0.
int16_t api_copy_file(HWND form, const char* source, const char* destination) noexcept;
// Field control of the named field (an empty name: every field) on, off, on
// with its range checked; and the Evaluation procedures run up to the field.
int16_t api_enable_field_control(HWND form, const char* name) noexcept;
int16_t api_disable_field_control(HWND form, const char* name) noexcept;
int16_t api_enable_field_control_checked(HWND form, const char* name) noexcept;
int16_t api_evaluate_fields(HWND form, const char* name) noexcept;
// A script timer of the form (its id, 1 to 8; 0 when none is free), and
// its stop (only the form that started it).
int16_t api_start_timer(HWND form, int16_t milliseconds) noexcept;
int16_t api_stop_timer(HWND form, int16_t timer) noexcept;
// Compresses (api_compress) or expands (api_expand) a file with the outside
// compressor, FOLDEX; `extra` is its compression level ("1" to "9") or
// empty. 1 when FOLDEX ended well and the destination exists, else 0.
int16_t api_compress(const char* source, const char* destination, const char* extra) noexcept;
int16_t api_expand(const char* source, const char* destination, const char* extra) noexcept;
// The value of the environment variable (an empty name: the names of all,
// joined by ";") into the buffer: 1 when something was found.
int16_t api_get_environment(const char* variable, char* buffer) noexcept;
} // extern "C"
