// The form of a dBASE table: its fields, described by XBLINK, laid out as a
// label and an Input Box each.
#include "data/dbf_slots.h"

namespace {

constexpr WORD date_input_width = 8;
constexpr WORD logic_input_width = 1;

// The type flags of a field's type letter, which its Input Box takes as
// its input type, with the width it takes; C and M fields are texts.
DWORD input_type_of(char type, WORD* width)
{
    switch (type) {
    case 'D': *width = date_input_width; return FIELD_LIST_DATE;
    case 'L': *width = logic_input_width; return FIELD_LIST_LOGIC_INPUT;
    case 'N': return FIELD_LIST_NUMBER;
    }
    return 0;
}

// Every field of the open table appended to the field list: false when one
// could not be described or appended.
bool append_table_fields(WORD table)
{
    WORD record_length = 0, field_count = 0;
    if (xb_table_header(table, &record_length, &field_count) != XB_OK)
        return false;
    for (WORD i = 1; i <= field_count; ++i) {
        char name[11] = {};
        char type = 0;
        WORD offset = 0, width = 0, decimals = 0;
        if (xb_describe_field(table, i, name, &offset, &type, &width, &decimals) != XB_OK)
            return false;
        name[sizeof name - 1] = '\0';
        DWORD flags = input_type_of(type, &width);
        if (!append_field(name, "", flags, width, decimals))
            return false;
    }
    return true;
}

} // namespace

int generate_form_from_dbf(HWND form_window, const char* form_name, const char* file_name)
{
    reset_field_list();
    WORD table = 0;
    xb_begin_operation();
    if (xb_open_table(file_name, dbf_open_mode, &table) != XB_OK) {
        free_field_list();
        return 0;
    }
    bool appended = append_table_fields(table);
    xb_close_table(table);
    // The layout frees the list, saves the form and tells whether the file
    // was written.
    if (!appended) {
        free_field_list();
        return 0;
    }
    return layout_field_form(form_window, form_name);
}
