// What the declaration generators share: the type list of their combo
// boxes, the length or record-name field beside it, reading a required
// field, the Generate button that follows the name, the element lists of
// the record and method dialogs, and inserting the text at the caret.
#pragma once

#include "editor_resources.h"

#include "windows.h"

// The type list, in the combo boxes' order; the constant dialog offers
// only the first four.
enum GeneratorType {
    type_long,
    type_integer,
    type_real,
    type_string,
    type_byte,
    type_fixed_string,
    type_record,
    generator_type_count,
};
inline constexpr int constant_type_count = type_byte;

// The limit of every name field: one character less reaches the text.
inline constexpr int generator_name_limit = 22;
inline constexpr int fixed_string_length_limit = 3;
// Large enough for any generated text.
inline constexpr int generated_text_size = 1024;

const char* generator_type_name(int type);
void fill_type_combo(HWND dialog, int combo, int count, int selected);
int selected_combo_index(HWND dialog, int combo);

// The length field and its label follow the chosen type: enabled, emptied
// and focused for "STRING * ?" and "RECORD", else disabled with the focus
// on `next_control`.
void show_type_detail_field(HWND dialog, int type, int next_control);
// The declared type: "STRING * " and the length, the record name, or the
// type's own name. False after a beep when the length or name is missing.
bool read_type_text(HWND dialog, int type, char* out, int size);

// The field's text into `size` bytes; false, with a beep and the focus on
// the field, when it is empty.
bool read_required_field(HWND dialog, int field, char* out, int size);
void beep_at_field(HWND dialog, int field);
void limit_field(HWND dialog, int field, int limit);
void enable_control(HWND dialog, int control, bool on);
bool field_has_text(HWND dialog, int field);
// The field gets the focus with its whole text selected.
void focus_whole_field(HWND dialog, int field);
// Generate is enabled only while the name field holds a text.
void follow_name_field(HWND dialog, int name_field);

// The element lists (and the debugger's lists, with their own buttons): an
// entry is added unless one like it is there already (Clear All is enabled
// after an addition); Delete removes the selected entry; Clear All empties
// the list.
struct ListButtons {
    int delete_button;
    int clear_all_button;
};
inline constexpr ListButtons generator_list_buttons{IDC_GEN_DELETE, IDC_GEN_CLEAR_ALL};
bool add_list_entry(HWND dialog, int list, const char* text, bool exact, ListButtons buttons = generator_list_buttons);
void delete_list_entry(HWND dialog, int list, ListButtons buttons = generator_list_buttons);
void clear_list(HWND dialog, int list, ListButtons buttons = generator_list_buttons);
int list_count(HWND dialog, int list);
void list_entry(HWND dialog, int list, int index, char* out);

// The text replaces the source's (empty) selection, and the dialog ends
// with 1; a text the source has no room for is told and the dialog stays.
void insert_and_end(HWND dialog, const char* text);
