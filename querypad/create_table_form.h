// The create-table form "sqlcreat": the ids of its objects and the parts of
// its handler, shared by the handler's files (create_table_form.cpp, the
// column editor create_table_editor.cpp and the statements
// create_table_statements.cpp).
//
// "resultable" holds one column definition a row: 1 name, 2 type name, 3
// length or precision, 4 scale, 5 "not null" or empty, 6 index name, 7 the
// row of the type in the data-type table 63. The data-type table holds the
// type name in column 1, its default length in column 3 and its kind ("MAX
// LENGTH" or "PRECISION,SCALE") in column 6; "fieldtype" lists its names in
// the same order.
#pragma once

#include "object_text.h"

#include "native_api.h"

#include "win/types.h"

#include <cstdint>
#include <string>

namespace create_table {

constexpr int16_t TABLE_NAME = 2;
constexpr int16_t DEFINITIONS = 7;
constexpr int16_t STORE = 27;
constexpr int16_t OPEN = 29;
constexpr int16_t STATEMENT = 30;
constexpr int16_t BIN = 36;
constexpr int16_t PRECISION_LABEL = 53;
constexpr int16_t SCALE_LABEL = 55;
constexpr int16_t EDITED_ROW = 61;
constexpr int16_t DATA_TYPES = 63;
constexpr int16_t LENGTH_LABEL = 64;
constexpr int16_t DEFAULT_LENGTH = 67;
constexpr int16_t DEFAULT_LABEL = 71;
constexpr int16_t FIELD_NAME = 73;
constexpr int16_t FIELD_TYPE = 74;
constexpr int16_t LENGTH = 75;
constexpr int16_t SCALE = 76;
constexpr int16_t NOT_NULL = 77;
constexpr int16_t INDEX_NAME = 80;
constexpr int16_t STORE_NEXT = 82;
constexpr int16_t REQUEST = 83;
constexpr int16_t GENERATE = 84;
constexpr int16_t EXECUTE = 85;

// Columns of "resultable".
constexpr int16_t NAME_COLUMN = 1;
constexpr int16_t TYPE_COLUMN = 2;
constexpr int16_t LENGTH_COLUMN = 3;
constexpr int16_t SCALE_COLUMN = 4;
constexpr int16_t NOT_NULL_COLUMN = 5;
constexpr int16_t INDEX_COLUMN = 6;
constexpr int16_t TYPE_ROW_COLUMN = 7;
constexpr int16_t DEFINITION_COLUMNS = 7;
// Columns of the data-type table.
constexpr int16_t TYPE_NAME_COLUMN = 1;
constexpr int16_t DEFAULT_LENGTH_COLUMN = 3;
constexpr int16_t TYPE_KIND_COLUMN = 6;

constexpr char DEFINITIONS_NAME[] = "resultable";
constexpr char STATEMENT_NAME[] = "sqlrequest2";
constexpr char NOT_NULL_TEXT[] = "not null";
constexpr char MAX_LENGTH_KIND[] = "MAX LENGTH";
constexpr char PRECISION_KIND[] = "PRECISION,SCALE";
// Any kind that begins so is one of precision and scale.
constexpr char PRECISION_PREFIX[] = "PRECISION";
// The length a type of either kind starts with.
constexpr char FIRST_LENGTH[] = "30";
constexpr char FIRST_PRECISION[] = "10";

inline const char* object(int16_t id) { return API_OBJECT_ID(id); }

// An object's whole text, by id.
inline void show_text(HWND window, int16_t id, const char* text) { set_object_text(window, object(id), text); }
inline std::string text_of(HWND window, int16_t id) { return object_text(window, object(id)); }
// A cell of a table, or a line of a list or edit box (column 1).
inline std::string cell_of(HWND window, int16_t id, int16_t row, int16_t column)
{
    char text[256] = "";
    api_get_value(window, object(id), text, row, column);
    return text;
}

// ---- The column editor (create_table_editor.cpp)

// The row of the type "char" in the data-type table, which a reset editor
// selects: 1 until the form opens with a "char" type.
void set_default_type_row(int16_t row);
// Shows the length, scale and default fields that the kind of the type in
// that row of the data-type table needs (none for a row below 1).
void show_fields_of_type(HWND window, int16_t type_row);
// The editor set for a new column: the default type, its lengths, no name.
void reset_editor(HWND window);
// A type was chosen in "fieldtype".
void choose_type(HWND window);
// The edited column into its row of "resultable", and the editor on the
// next row; a text that would not stay one cell (a name holding the data
// separator) stores nothing, with a beep.
void store_column_definition(HWND window);
// A click on "resultable": its current row into the editor, the focus by
// the current column.
void select_column_definition(HWND window);
// The definition dragged onto the bin is deleted.
void delete_dragged_definition(HWND window);

// ---- The statements (create_table_statements.cpp)

// "create table" and one "create index" per indexed column into
// "sqlrequest".
void generate_create_table(HWND window);
// The statements of "sqlrequest" run one by one on session 1, then the
// insert form opens on the new table.
void execute_ddl(HWND window);

} // namespace create_table
