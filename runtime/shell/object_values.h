// Object values as text: setting and reading an object's value by its kind,
// moving text in and out of list and combo boxes, the field line of a form
// (the texts of its Edit Boxes and Input Boxes), file and directory lists,
// the files of the SAVE and LOAD commands and the wait for a popup form.
//
// A value moves as a data handle and a data type (VALUE_TEXT, VALUE_BITMAP
// with a palette, VALUE_METAFILE; see typed_values.h). A handle given to an
// assignment belongs to the system from then on: it is stored, handed to a
// control or freed. A handle returned by a getter belongs to the caller.
//
// The exchange text: rows end with CR-LF (CR alone is taken on input),
// fields are separated by TAB, and the data separator also separates fields
// wherever fields are split.
#pragma once

#include "shell/shell.h"

#include "win/types.h"

#include <string>

struct FormObject;

// assign_object_value (shell.h) with a palette: the data handle in the low
// word, the palette of a bitmap in the high word.
void assign_object_value_ex(HWND form_window, int index, DWORD data_and_palette, WORD type, BOOL notify);

// get_object_value_text (shell.h), changing the character `replaced` into
// the replacement.
HGLOBAL get_object_value_text_sep(HGLOBAL record, int index, char replacement, char replaced);



// The FILELIST and DIRLIST commands: the names that the pattern matches,
// listed with the attributes (LB_DIR's DDL_ flags), become the object's text.
void fill_object_with_file_list(HWND form_window, int index, LPCSTR pattern, WORD attributes);
inline constexpr WORD FILE_LIST_ATTRIBUTES = 0x0000;
inline constexpr WORD DIRECTORY_LIST_ATTRIBUTES = 0xC010;

// Replaces the text of *text with the control's items joined by CR-LF; a 0
// *text is first replaced by a new block. Returns FALSE (the text then holds
// the items read so far) when memory fails.
BOOL list_box_to_text(HGLOBAL* text, HWND list_box);
BOOL combo_box_to_text(HGLOBAL* text, HWND combo_box);
// A List Box or Combo Box reads the items of its control back into its data
// block, so that the stored text follows the control; other kinds: nothing.
void read_items_back(HGLOBAL record, int index, const FormObject& object);
// The items' text after one change of a list's items, made in the text
// itself: the item now at `index` (0-based) was added or inserted, its text
// `item`, or (item null) the one that was at `index` deleted; the list held
// `items_before` items. FALSE, with the text as it was, when the text does
// not hold one line an item (an item holds a line end), or memory fails.
BOOL follow_item_change(HGLOBAL* text, int items_before, int index, const char* item);
// The same for a List Box or Combo Box object, which reads its items back
// when its text cannot follow so; other kinds: nothing.
void items_changed(HGLOBAL record, int index, const FormObject& object, int items_before, int changed,
                   const char* item);
// A Button whose style's window style has all of 0x0B (owner-drawn): it
// shows a picture where a plain one shows a caption.
bool is_owner_drawn_button(const FormObject& object);

// Changes every `character` of the block's text into `replacement`.
void replace_char_in_text(HGLOBAL text, char character, char replacement);
// Cuts one trailing CR-LF of the text in place.
void strip_line_end(char* text);


// The files of SAVE and LOAD. The field-line file holds exactly the bytes
// of get_form_fields_text; the object file holds the object's data block as
// the form file writes it (a text value followed by one NUL byte). Both
// replace the named file whole (a new file beside it takes its name once
// complete) and return FALSE, with the reason, when they could not: the old
// file is then as it was.
BOOL save_form_fields(HGLOBAL record, const char* file_name, std::string* error);
BOOL save_object_value(HGLOBAL record, int index, const char* file_name, std::string* error);
