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
int16_t api_get_value_text(HWND form, const char* name, char* buffer) noexcept;
int16_t api_get_value_length(HWND form, const char* name) noexcept;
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

// Services.
// Compresses (api_compress) or expands (api_expand) a file with the outside
// compressor, FOLDEX; `extra` is its compression level ("1" to "9") or
// empty. 1 when FOLDEX ended well and the destination exists, else 0.
int16_t api_compress(const char* source, const char* destination, const char* extra) noexcept;
int16_t api_expand(const char* source, const char* destination, const char* extra) noexcept;

// DDE conversations: a conversation is the 16-bit handle of its window; the
// form is not used. api_dde_initiate: 0 when no server answers (an empty
// topic is "System"); api_dde_terminate and api_dde_terminate2 end and
// destroy it; api_dde_request fills the buffer of `size` bytes.
int16_t api_dde_initiate(HWND form, const char* application, const char* topic) noexcept;
int16_t api_dde_terminate(HWND form, int16_t conversation) noexcept;
int16_t api_dde_terminate2(HWND form, int16_t conversation) noexcept;
int16_t api_dde_execute(HWND form, int16_t conversation, const char* command) noexcept;
int16_t api_dde_request(HWND form, int16_t conversation, const char* item, char* buffer, int32_t size) noexcept;
int16_t api_dde_poke(HWND form, int16_t conversation, const char* item, const char* data) noexcept;
// Object links by a link text ("application|topic!item"; an empty name links
// the whole form): transfer0 a hot link (the conversation), transfer1 a
// request, transfer2 a poke (1 when done). api_dde_link_text: the
// clipboard's link text into a buffer of 128 bytes.
int16_t api_dde_transfer0(HWND form, const char* name, const char* link, int16_t selector) noexcept;
int16_t api_dde_transfer1(HWND form, const char* name, const char* link, int16_t selector) noexcept;
int16_t api_dde_transfer2(HWND form, const char* name, const char* link) noexcept;
int16_t api_dde_link_text(HWND form, char* buffer) noexcept;
} // extern "C"
