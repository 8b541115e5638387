// Moving texts between the builder's objects: cells into editors and back,
// lists into lists, rows and tables into tables, rows and columns into a
// recycle bin and back. Objects are named by (window, name); rows and
// columns count from 1, row 0 of a table is its title row, and a list's
// fields are read through read_list_field (list_fields.h). Every routine
// does nothing and returns 0 when a window it is given is 0.
#pragma once

#include "win/types.h"

#include <cstdint>

// The mode of copy_list_lines that empties the target first.
inline constexpr int16_t REPLACE_LIST = -4;
// The column of set_caret that means after the text.
inline constexpr int16_t CARET_AFTER_TEXT = -1;

// ---- Copies (cell_copies.cpp)

// Reads the source cell and writes it into the target cell; the write's
// result.
int16_t copy_cell(HWND source_window, const char* source, int16_t source_row, int16_t source_column,
                  HWND target_window, const char* target, int16_t target_row, int16_t target_column);
// Reads the source cell and shows it in the target object (DISPLAY).
int16_t copy_value_to_display(HWND source_window, const char* source, int16_t row, int16_t column,
                              HWND target_window, const char* target);
// copy_value_to_display of row 1, column 1.
int16_t copy_title(HWND source_window, const char* source, HWND target_window, const char* target);
// With REPLACE_LIST the target is emptied first; then every line of the
// source's text is appended to the target whole: the lines copied are SQL
// (a request, a sub-query), which may hold the separators that end a list
// entry's first field and may be longer than one read of a cell. The
// number of lines.
int16_t copy_list_lines(HWND source_window, const char* source, HWND target_window, const char* target,
                        int16_t mode);
// Every column of the source row into the target row, each target column
// fitted when `fit` is set. The source's column count; the source row, and
// nothing copied, when the source has fewer rows.
int16_t copy_row(HWND source_window, const char* source, HWND target_window, const char* target,
                 int16_t source_row, int16_t target_row, bool fit);
// Empties the target and copies the title row (each column sized to its
// title when `fit` is set), then every cell of rows 1 to n. The row count.
int16_t copy_table(HWND source_window, const char* source, HWND target_window, const char* target, bool fit);
// Deletes column 1 as many times as the table has columns; that count.
int16_t delete_all_columns(HWND window, const char* table);
// Column `from` of the table moves to position `to` with its cells of rows
// 1 on (row 0, its title, stays behind): an empty column is inserted, the
// cells copied into it and the old column deleted. 1 when it moved; 0 when
// the positions are equal or out of the table.
int16_t move_table_column(HWND window, const char* table, int16_t from, int16_t to);

// ---- Column widths (column_widths.cpp)

// The column's width becomes the widest text of its cells from row 0 to the
// last row, each cut to its first 50 characters, measured on the window's
// display context, plus 5. The width set (0 for none).
int16_t fit_column_width(HWND window, const char* table, int16_t column);
// A text that is not empty sets the column's width to its width on the
// window's display context. The width set (0 for none).
int16_t size_column_to_text(HWND window, const char* table, int16_t column, const char* text);

// ---- Editors (cell_editor.cpp)

// The edit object takes the focus and the caret goes to row 1 at the column
// (CARET_AFTER_TEXT: after the object's text).
int16_t set_caret(HWND window, const char* edit, int16_t column);
// An empty entry inserted at the position.
int16_t insert_empty_item(HWND window, const char* list, int16_t position);
// When the editor is named and the table has a current column: the current
// cell's text is shown in the editor when it differs from the editor's (by
// case too), and the editor takes the focus.
int16_t cell_to_editor(HWND window, const char* table, const char* editor);
// When the table has a current column: the editor's text replaces the
// current cell, the column is fitted when the current row is 1, and the
// editor takes the focus. A text that would not stay one cell
// (fits_one_cell) is refused with a beep: 0, the cell as it was.
int16_t editor_to_cell(HWND window, const char* editor, const char* table);
// editor_to_cell, then the current cell moves to the next column of its row
// (column 1 after the last), and the editor, emptied, shows that cell.
int16_t editor_to_cell_and_next(HWND window, const char* editor, const char* table);

// ---- The editable list with its recycle bin (editable_list.cpp)

// An event of the editable list (a Table): a click shows the current cell
// in the editor; a double click inserts an empty row before the current one
// (or, without a current row, an empty column at the current column); a
// drop onto the bin object moves the current row or column into the bin
// list, a drop onto the editor shows the cell there, and a drop onto
// anything else clears the list's selection.
int16_t edit_list_event(HWND window, const char* list, WORD event, const char* first, const char* editor,
                        const char* bin_list, const char* bin_object);
// A drop of the bin list onto the target: what the bin holds goes back as a
// row at the target's current row, as a column at its current column, or as
// a new last row.
int16_t restore_from_bin(HWND window, WORD event, const char* target, const char* bin_list);
