// The content store of Table objects: the text of rows and cells (the
// object's data handle), its row index (the auxiliary handle, see
// table_row_index.h) and the table's style record (the style handle,
// TableStyle in object_styles.h with its column entries behind it).
//
// The text holds rows ended by CR or CR-LF and cells separated by TAB or
// the data separator. Rows and columns count from 1; row 0 stands for the
// column titles, which live in the style record.
//
// A content block that holds no NUL is damaged: readers find nothing in it,
// writers fail and leave it as it is.
#pragma once

#include "controls/controls.h"

#include "form_record.h"
#include "win/types.h"

// Cell n (from 0) of a row's text, blanks and colour code removed, into
// the buffer; returns its length.
int get_tab_field(int n, const char* row, char* buffer, int size);

// row_column = MAKELONG(row, column); row 0 gives the title, column 0 the
// row number. Returns the length copied.
int get_table_cell_text(HWND form_window, int index, DWORD row_column, char* buffer, int size);
BOOL get_table_selection(HWND form_window, int index, int* row, int* column);

int table_find_in_row(HWND form_window, int index, int row, int start_column, const char* text);
int table_find_in_column(HWND form_window, int index, int start_row, int column, const char* text);
// values: count NUL-terminated texts end to end; columns: count columns.
int table_find_row_by_columns(HWND form_window, int index, int count, const char* values, const int* columns);

// Row 0 sets a title, a value starting with CR inserts a row, one starting
// with BS deletes the row, any other replaces the cell. Returns the value's
// (or title's) length, 1 for a deletion, -1 on failure.
int table_set_cell(HWND form_window, int index, int row, int column, const char* value);
int table_insert_columns(HWND form_window, int index, int column, const char* title);
int table_delete_columns(HWND form_window, int index, int column);
HGLOBAL table_titles_to_text(HGLOBAL record, int index);

// A new 722-byte style record with the creation values, stored in the
// object; false when memory runs out.
BOOL init_table_style(HGLOBAL record, int index);
