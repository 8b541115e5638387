// Object values by name: what scripts and native handlers read and change
// in a form's objects, kind by kind: texts, list items, check states,
// positions, column widths and row heights.
//
// Every function takes the form window and the object's name or id and
// works on the object's control when its kind has one and it exists,
// otherwise on the object's data text (CR-LF separated lines).
// Positions count from 1; row and column -1 mean the current one; row 0 with
// column 0 names the object itself. An unknown name gives 0 (an empty text
// for reads) and nothing is shown to the user. Texts read are at most 255
// characters; `out` buffers hold OBJECT_TEXT_SIZE bytes.
#pragma once

#include "shell/shell.h"

#include "ferrovat/builtin_table.h"
#include "win/types.h"

inline constexpr int OBJECT_TEXT_SIZE = 256;

// The value at (row, column) by kind; out is empty when nothing applies.
void get_object_value(HWND form_window, NameOrId name, char* out, int row, int column);
// Sets the value at (row, column) by kind: 1 when set, else 0.
int set_object_value(HWND form_window, NameOrId name, int row, int column, const char* text);
// The check state of a Button, Custom Control or Menu Item; 0 for others.
int get_object_check(HWND form_window, NameOrId name);
// Current row, current column, count and second count by kind, as the
// built-ins GetCurRow, GetCurCol, GetRowCount and GetColCount ask; 0 for an
// object without a control, except a Table, and for any other code.
int query_object_position(HWND form_window, NameOrId name, BuiltinCode query);
// Moves the caret, the selected item or the scroll position; 1 when done.
int set_object_position(HWND form_window, NameOrId name, int row, int column);
// Adds, inserts or deletes an item, line or row, as the built-ins AddLine,
// InsertLine and DeleteLine ask; 1 when done.
int edit_object_items(HWND form_window, NameOrId name, int position, int column, const char* text,
                      BuiltinCode operation);
// Adds, inserts or deletes a column of a Table or Extended Table, as the
// built-ins AddColumn, InsertColumn and DeleteColumn ask.
int edit_object_columns(HWND form_window, NameOrId name, int column, const char* title, BuiltinCode operation);
// Column widths and row heights of Tables and Extended Tables: the width or
// height set or read, 0 on failure.
int set_column_width(HWND form_window, NameOrId name, int column, int width);
int get_column_width(HWND form_window, NameOrId name, int column);
int set_row_height(HWND form_window, NameOrId name, int row, int height);
int get_row_height(HWND form_window, NameOrId name, int row);
// The first column from the start whose cell equals the text (without
// regard to case), and the first row from the start whose item or cell
// does; 0 when none.
int find_in_row(HWND form_window, NameOrId name, int row, int start_column, const char* text);
int find_in_column(HWND form_window, NameOrId name, int start_row, int column, const char* text);
// Bit 0 of the object's flags.
int is_object_hidden(HWND form_window, NameOrId name);
// The object's control (0 when it has none); the form window for the empty
// name; 0 for an unknown object.
HWND get_object_window(HWND form_window, NameOrId name);
// Raises the event on the named object of a form window: posted as
// WM_RUN_OBJECT_ACTION with the post flag, else its action runs at once. 1 when done,
// 0 for a window that is no form window or an unknown name.
int post_object_event(HWND window, NameOrId name, WORD event, int post);
// The clipboard and one object's value: copies the value to the clipboard
// (texts with TAB for the data separator), and pastes the clipboard into the
// object by its kind. Menu Items are refused. 1 when done; 0 for an unknown
// object, a Menu Item, a kind with nothing to copy or a clipboard that
// cannot be opened.
int copy_named_object_to_clipboard(HWND form_window, NameOrId name);
int paste_into_named_object(HWND form_window, NameOrId name);

// The block selected in an Extended Table: selects the block of the two
// corners (1 when the grid took it), and reads a corner back packed with
// the row in the low word and the column in the high word (0 when no block
// is selected). Any other kind answers 0.
enum class BlockCorner { First, Second };
int select_grid_block(HWND form_window, NameOrId name, int row1, int column1, int row2, int column2);
LONG grid_block_corner(HWND form_window, NameOrId name, BlockCorner corner);

// Line `line` of a data text from the column on, up to the line's end, at
// most OBJECT_TEXT_SIZE - 1 characters (line 0 or less means 1, a column
// below 1 means 1; a column past the line gives an empty text). Returns the
// column - 1 used.
int get_data_text_line(HGLOBAL data, int line, int column, char* out);
// Field 1 is the text before the first TAB, field 2 the text after it
// (empty without a TAB), any other field the whole text.
void pick_tab_field(const char* text, int field, char* out);
