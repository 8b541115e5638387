// What the by-name value functions share: the named object found and
// copied, the messages of list and combo boxes, item texts and the text
// "from a column".
#pragma once

#include "ferrovat/builtin_table.h"
#include "form_record.h"
#include "shell/shell.h"
#include "win/types.h"

#include <string>
#include <string_view>

struct NamedObject {
    HWND form_window;
    HGLOBAL record;
    int index;
    FormObject object;
};

// Finds the object by name or id and copies its entry; false when
// the window has no record or no object of that name.
bool find_named_object(HWND form_window, NameOrId name, NamedObject* found);

inline bool is_kind(const FormObject& object, ObjectKind kind) { return object.kind == static_cast<WORD>(kind); }

// The messages that differ between list boxes (and option lists) and combo
// boxes, with the style bit of a sorted control.
struct ItemMessages {
    UINT count;
    UINT text_length;
    UINT text;
    UINT current;
    UINT set_current;
    UINT add;
    UINT insert;
    UINT remove;
    DWORD sorted_style;
};
// The messages of a List Box, option list or Combo Box; nullptr for others.
const ItemMessages* item_messages(WORD kind);

// Item `item` (counted from 0) of the control; false when there is none or
// it holds OBJECT_TEXT_SIZE characters or more.
bool read_item_text(HWND control, const ItemMessages& messages, int item, std::string* text);

// Places an edit control's caret at (row, column): the row limited to the
// lines (1 or less the first), a column of 1 or less column 1.
void move_edit_caret(HWND edit, int row, int column);

// Copies the text from its 1-based column on (a column below 1 counts as 1)
// into out, at most OBJECT_TEXT_SIZE - 1 characters; empty when the column
// lies beyond the text.
void copy_from_column(std::string_view text, int column, char* out);

// ---- Tables by name: their cells, rows and columns.

// The cell at (row, column): row -1 the current cell, column -1 the current
// column, row 0 the titles, column 0 the row numbers. Empty when there is
// no such cell or no current one.
void read_table_cell(const NamedObject& table, int row, int column, char* out);
// Sets that cell (a title for row 0) and repaints its row; 0 when there is
// no current cell for -1 or the write fails, else 1.
int set_table_cell(const NamedObject& table, int row, int column, const char* text);
// Moves the current cell (-1: the current row or column kept); 1 when done.
int set_table_position(const NamedObject& table, int row, int column);
// AddLine, InsertLine and DeleteLine on the rows of a table (positions
// 1..rows); the rows from the changed one down are repainted. 1 when done.
int edit_table_rows(const NamedObject& table, int position, const char* text, BuiltinCode operation);
// AddColumn, InsertColumn (beyond the last: appended) and DeleteColumn
// (1..columns); the table repaints. 1 when done.
int edit_table_columns(const NamedObject& table, int position, const char* title, BuiltinCode operation);

// ---- Data Fields by name: the label in row 0, the value in display form
// (row 2: edit form), picture text through the form's edit template.

// The label (row 0, its first line whole) or the value; empty when the
// record is unusable.
void read_field_value(const NamedObject& field, int row, char* out);
// Row 0 replaces the label; row 1 (and -1) takes a display text, any other
// row above 0 an edit text, as the field's new value. 1 when the label was
// replaced or the value changed (the field is then redrawn); 0 when the
// value stayed, the text is no value of the field's type, or a display text
// does not fit the field's template.
int set_field_value(const NamedObject& field, int row, const char* text);

// ---- Extended Tables by name: through the grid window (none: nothing is
// read, 0 answered). Row or column 0 is the header row or column; row -1
// the active cell, column -1 the active column.

void read_grid_cell(const NamedObject& grid, int row, int column, char* out);
// 1 when the cell was set; the grid grows to reach it.
int set_grid_cell(const NamedObject& grid, int row, int column, const char* text);
// The active row or column (0 without one), the row or column count.
int query_grid(const NamedObject& grid, BuiltinCode query);
// Makes the cell active: 1, or 0 for a cell outside the grid.
int set_grid_position(const NamedObject& grid, int row, int column);
// AddLine appends a row, InsertLine inserts one at 1..rows, each with its
// first cell set; DeleteLine deletes a row at 1..rows (never the last one
// left). 1 when done.
int edit_grid_rows(const NamedObject& grid, int position, const char* text, BuiltinCode operation);
// AddColumn appends a column, InsertColumn inserts one (beyond the last:
// appended), each with its title; DeleteColumn deletes one at 1..columns.
// 1 when done.
int edit_grid_columns(const NamedObject& grid, int position, const char* title, BuiltinCode operation);
// Column widths of the columns 0..columns and row heights of the rows
// 0..rows, in pixels. The setter answers the size in effect afterwards, as
// the grid rounds it; 0 for a place outside the grid or a negative size.
enum class GridSize { ColumnWidth, RowHeight };
int set_grid_size(const NamedObject& grid, GridSize size, int place, int pixels);
int get_grid_size(const NamedObject& grid, GridSize size, int place);
int find_in_grid_row(const NamedObject& grid, int row, int start_column, const char* text);
int find_in_grid_column(const NamedObject& grid, int start_row, int column, const char* text);
