// The built-ins that work on the objects and windows of a form: geometry,
// colours and text flags, the data separator and SQL quoting, the focus and
// Edit Box selections, enabling by kind, the key-event switch, the
// selections of multiple-selection lists and the numeric tab record.
//
// Scripts reach them through the dispatcher and native handlers through the
// C API; both name an object of a form window (by name or id). An object that is not found
// gives 0 (count_selected_items -1) and nothing is reported to the user.
// Positions and sizes are form pixels (unscrolled); a packed result holds x
// or width in the low 16 bits and y or height in the high 16 bits.
#pragma once

#include "shell/shell.h"

#include "ferrovat/builtin_table.h"
#include "win/types.h"

#include <cstdint>

// Objects: the old position or size; 0 when the object is not found.
DWORD move_object(HWND form_window, NameOrId name, int x, int y);
DWORD resize_object(HWND form_window, NameOrId name, int width, int height);
DWORD get_object_position(HWND form_window, NameOrId name);
DWORD get_object_size(HWND form_window, NameOrId name);

// Windows: a child window's rectangle counts in its parent's client
// coordinates, any other window's in screen coordinates.
int is_child_window(HWND window);
DWORD move_window_to(HWND window, int x, int y);
DWORD get_window_position(HWND window);
DWORD resize_window(HWND window, int width, int height);
DWORD get_window_size(HWND window);
DWORD get_client_size(HWND window);
DWORD get_screen_size();

// The queries GetObjectPos, GetObjectSize, GetFormPos, GetFormSize,
// GetClientSize and GetScreenSize and the changes MoveObject, SizeObject,
// MoveForm and SizeForm by their built-in code (the form's codes ignore the
// name); any other code gives 0.
DWORD query_geometry(HWND form_window, NameOrId name, BuiltinCode code);
DWORD change_geometry(HWND form_window, NameOrId name, BuiltinCode code, int a, int b);

// Colours and text-drawing flags; each returns the previous value.
COLORREF set_form_back_color(HWND form_window, COLORREF color);
// The empty name or the Menu Item "Main" sets the form colour; Panels, other
// Menu Items and unknown names give 0.
COLORREF set_named_back_color(HWND form_window, NameOrId name, COLORREF color);
// Panels, Menu Items and unknown names give 0.
COLORREF set_named_text_color(HWND form_window, NameOrId name, COLORREF color);
WORD set_named_text_format(HWND form_window, NameOrId name, WORD flags);

// The previous data separator goes to `out` as a one-character text (two
// bytes); the new one is the first character of `separator`.
void set_data_separator(const char* separator, char* out);
// `out` (256 bytes) receives the text between two quote characters (the
// first of `quote`), every lone quote character doubled; at most 255
// characters in all, never cutting a pair.
void quote_sql_text(const char* text, const char* quote, char* out);

// The name of the object whose control (or Data Field editor) has the
// focus, 1; else 0 and an empty text. `out` holds 256 bytes.
int get_focus_object_name(HWND form_window, char* out);
// Edit Boxes (line and column, 1-based) and Input Boxes (column); 1, or 0.
int select_edit_text(HWND form_window, NameOrId name, int line, int column, int length);
int replace_edit_selection(HWND form_window, NameOrId name, const char* text);

// key_events_enabled becomes 1 for a nonzero `on`, else 0; the previous
// state is returned.
int set_key_event_switch(HWND form_window, int on);

// EnableWindow's result where a window changes, else 0 (see the table in the
// .cpp file for the kinds).
int enable_named_object(HWND form_window, NameOrId name);
int disable_named_object(HWND form_window, NameOrId name);

// Multiple-selection List Boxes and option lists. An item of 0 or less names
// every item; only the low 16 bits of the item count, as a signed number.
int select_list_item(HWND form_window, NameOrId name, int32_t item, int select);
int is_list_item_selected(HWND form_window, NameOrId name, int32_t item);
// -1 for an unknown name or another kind, 0 for a list without a window.
int count_selected_items(HWND form_window, NameOrId name);

// The 10-byte record: three signed 16-bit numbers, then a signed 32-bit one.
#pragma pack(push, 1)
struct TabRecord {
    int16_t first;
    int16_t second;
    int16_t third;
    int32_t fourth;
};
#pragma pack(pop)
static_assert(sizeof(TabRecord) == 10);

// Clears the record and fills it from the TAB-separated text; 1 when all
// four fields were found, else 0 with the fields read so far. A null record
// gives 0.
int parse_tab_record(const char* text, TabRecord* record);
