// What the layouts of field forms share inside data access: the field
// list's counts, the text data of made objects, and the layout steps that
// fill a form record before it is saved.
#pragma once

#include "win/types.h"

#include <cstddef>
#include <cstdint>

// The number of fields in the list and the length of the longest name.
int field_count();
int longest_field_name();

// Gives the object of the id a data block of `size` bytes (more when the
// text needs them) holding the text; the id, -1 with the object removed
// when memory is short.
int give_text_data(HGLOBAL record, int id, const char* text, size_t size);

// The hidden Table of the calling form that a table description or a form
// definition is read into while a form is generated: it is appended off
// the visible area (the form window takes the record, which may move). Its
// id, -1 when it could not be added.
inline constexpr const char* HIDDEN_DESCRIPTION_TABLE = "_HIDTDESC_";
int add_hidden_description_table(HWND form_window);

// Adds the objects of the dBASE layout, or of the SQL layout aimed at the
// table, for every field of the list to the record (which may move): 1, or
// 0 as soon as an object cannot be added.
int lay_out_dbf_fields(HWND form_window, HGLOBAL* record);
int lay_out_sql_fields(HWND form_window, HGLOBAL* record, const char* table_name);

// The format flags a new Data Field keeps at offset 180, and the display
// formats (the format variant) of new number and date fields; the date
// format follows the [intl] date order.
inline constexpr WORD FORMAT_FLAGS_TEXT = 0x80;
inline constexpr WORD FORMAT_FLAGS_DECIMALS = 0x2000;
inline constexpr WORD FORMAT_FLAGS_CURRENCY = 0x3000;
inline constexpr WORD FORMAT_FLAGS_DATE = 0x6000;
inline constexpr WORD DISPLAY_DECIMALS = 9;
inline constexpr WORD DISPLAY_CURRENCY = 4;
inline constexpr WORD DISPLAY_WITHOUT_DECIMALS = 6;
constexpr WORD date_display_format(int16_t order) { return order == 0 ? 4 : order == 1 ? 2 : 6; }

// The name of a form file: ".ZNL" added unless the name is at least 5
// characters long and ends so; false when it does not fit the buffer.
inline constexpr size_t FORM_FILE_NAME_SIZE = 128;
bool form_file_name(const char* file_name, char (&buffer)[FORM_FILE_NAME_SIZE]);
