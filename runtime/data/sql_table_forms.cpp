// The form of an SQL table: the table's columns, described by the session
// into a hidden Table of the calling form, become the field list, which
// the SQL layout turns into a Data Field per column with the buttons of the
// FORM commands.
//
// The description has one row per column, in the layout of the columns
// catalog: column 4 the name, 5 the ODBC type code, 7 the precision, 8 the
// length, 9 the scale.
#include "data/data_access.h"
#include "data/field_forms.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "native_api.h"

#include "win/user.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr WORD COLUMN_CATALOG = 2;
constexpr int NAME_COLUMN = 4;
constexpr int TYPE_COLUMN = 5;
constexpr int PRECISION_COLUMN = 7;
constexpr int LENGTH_COLUMN = 8;
constexpr int SCALE_COLUMN = 9;
constexpr int CELL_SIZE = 64;
constexpr int WIDEST_TEXT = 255;
// The longest texts of a time and a timestamp that PostgreSQL gives and
// takes: "hh:mm:ss.ffffff+hh:mm" and the date with a blank before it.
constexpr int TIME_WIDTH = 21;
constexpr int TIMESTAMP_WIDTH = 32;

// How a type's width and decimals follow from its description: fixed, the
// length of a text, or the precision and scale of a number.
enum class Sizing { Fixed, ByLength, ByPrecision };

struct ColumnType {
    int code;
    DWORD flags;
    int width;
    int decimals;
    Sizing sizing;
};

// By ODBC type code. A logical column becomes a Data Field of logical
// values. A timestamp is shown as the text the session gives ("YYYY-MM-DD
// hh:mm:ss", with fractions of a second and a zone where the column keeps
// them): a Data Field of dates would show its day only, and an update
// would write the day back without its time. A time and a timestamp take
// as many characters as their longest text, so that a zone typed is not
// cut off and the value taken in the session's zone instead.
constexpr ColumnType column_types[] = {
    {1, 0, WIDEST_TEXT, 0, Sizing::ByLength},
    {12, 0, WIDEST_TEXT, 0, Sizing::ByLength},
    {-1, 0, WIDEST_TEXT, 0, Sizing::Fixed},
    {2, FIELD_LIST_NUMBER, 15, 4, Sizing::ByPrecision},
    {6, FIELD_LIST_NUMBER, 15, 4, Sizing::ByPrecision},
    {7, FIELD_LIST_NUMBER, 15, 4, Sizing::ByPrecision},
    {8, FIELD_LIST_NUMBER, 15, 4, Sizing::ByPrecision},
    {3, FIELD_LIST_NUMBER, 15, 2, Sizing::ByPrecision},
    {4, FIELD_LIST_NUMBER, 11, 0, Sizing::ByPrecision},
    {5, FIELD_LIST_NUMBER, 6, 0, Sizing::Fixed},
    {-6, FIELD_LIST_NUMBER, 3, 0, Sizing::Fixed},
    {-7, FIELD_LIST_NUMBER, 1, 0, Sizing::Fixed},
    {9, FIELD_LIST_DATE, 8, 0, Sizing::Fixed},
    {10, 0, TIME_WIDTH, 0, Sizing::Fixed},
    {11, 0, TIMESTAMP_WIDTH, 0, Sizing::Fixed},
    {-99, FIELD_LIST_LOGICAL, 1, 0, Sizing::Fixed},
};
constexpr ColumnType other_type = {0, 0, 10, 0, Sizing::Fixed};

const ColumnType& column_type(int code)
{
    for (const ColumnType& type : column_types) {
        if (type.code == code)
            return type;
    }
    return other_type;
}

struct Description {
    HWND form_window;
    int index;
    int row;
    std::string text(int column) const
    {
        char cell[CELL_SIZE] = "";
        get_table_cell_text(form_window, index, MAKELONG(row, column), cell, sizeof cell);
        return cell;
    }
    long number(int column) const { return std::strtol(text(column).c_str(), nullptr, 10); }
};

// Appends the described column of the row; false when the list cannot
// grow.
bool append_column(const Description& row, const char* name)
{
    const ColumnType& type = column_type(static_cast<int>(row.number(TYPE_COLUMN)));
    int width = type.width;
    int decimals = type.decimals;
    if (type.sizing == Sizing::ByLength) {
        long length = row.number(LENGTH_COLUMN);
        width = length >= 1 && length <= WIDEST_TEXT ? static_cast<int>(length) : WIDEST_TEXT;
    } else if (type.sizing == Sizing::ByPrecision) {
        long precision = row.number(PRECISION_COLUMN);
        if (precision > 1) {
            width = static_cast<int>(std::min<long>(precision, WIDEST_TEXT) + 2);
            // A floating type has no scale: it keeps its decimals rather
            // than becoming a field of whole numbers that would round its
            // values when they are written back.
            if (!row.text(SCALE_COLUMN).empty())
                decimals = static_cast<int>(row.number(SCALE_COLUMN));
        }
    }
    return append_field(name, "", type.flags, width, decimals) != 0;
}

// The described columns of the Table as the field list: 0 when it has no
// rows or the list cannot grow; rows without a name are passed over.
int fields_from_table_description(HWND form_window, const char* table_object)
{
    int index = find_object_by_name(form_window, table_object, nullptr, nullptr);
    int rows = index >= 0 ? api_get_row_count(form_window, table_object) : 0;
    if (rows <= 0)
        return 0;
    for (int row = 1; row <= rows; ++row) {
        char name[FIELD_NAME_SIZE] = "";
        get_table_cell_text(form_window, index, MAKELONG(row, NAME_COLUMN), name, sizeof name);
        if (name[0] && !append_column(Description{form_window, index, row}, name))
            return 0;
    }
    return 1;
}

// The table's description fetched into the hidden Table and read into the
// field list, the Table removed again: 1 when every column became a field.
int describe_table_into_hidden_table(HWND form_window, SqlHandle handle, const char* table)
{
    int id = add_hidden_description_table(form_window);
    if (id < 0)
        return 0;
    // The new object gets its control.
    RECT corner;
    SetRect(&corner, 0, 0, 5, 5);
    InvalidateRect(form_window, &corner, TRUE);
    UpdateWindow(form_window);
    session_text_request_into_object(form_window, handle, table, HIDDEN_DESCRIPTION_TABLE, SESSION_CATALOG,
                                     COLUMN_CATALOG);
    int described = fields_from_table_description(form_window, HIDDEN_DESCRIPTION_TABLE);
    remove_object_record(form_window, static_cast<WORD>(id));
    return described;
}

} // namespace

int generate_form_from_sql_table(HWND form_window, SqlHandle handle, const char* table, const char* form_file)
{
    if (get_session_kind(form_window, handle) == 0)
        return 0;
    reset_field_list();
    if (!describe_table_into_hidden_table(form_window, handle, table)) {
        free_field_list();
        return 0;
    }
    // The layout frees the list and tells whether the form file was written.
    return layout_sql_field_form(form_window, form_file, table);
}
