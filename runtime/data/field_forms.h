// What the layouts of field forms share inside data access: the field
// list's counts, the text data of made objects, and the layout steps that
// fill a form record before it is saved.
#pragma once

#include "win/types.h"

#include <cstddef>

// The number of fields in the list and the length of the longest name.
int field_count();
int longest_field_name();

// Gives the object of the id a data block of `size` bytes (more when the
// text needs them) holding the text; the id, -1 with the object removed
// when memory is short.
int give_text_data(HGLOBAL record, int id, const char* text, size_t size);

// Adds the objects of the dBASE layout, or of the SQL layout aimed at the
// table, for every field of the list to the record (which may move): 1, or
// 0 as soon as an object cannot be added.
int lay_out_dbf_fields(HWND form_window, HGLOBAL* record);
int lay_out_sql_fields(HWND form_window, HGLOBAL* record, const char* table_name);
