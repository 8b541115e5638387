// The create-table form "sqlcreat": its handler, which hands each object's
// event to the column editor or the statements, and its opening, which
// fills the list of data types from the session or the data-source profile.
#include "create_table_form.h"

#include "builder_handlers.h"
#include "data_source_profiles.h"

#include "win/kernel_text.h"

#include <cstring>
#include <string>

namespace create_table {

namespace {

constexpr int16_t QUERY_SESSION = 1;
// The session's own list of data types, for kind 9.
constexpr char DATA_TYPE_REQUEST[] = "O";
constexpr int16_t DATA_TYPE_MODE = 10;
constexpr char MAX_LENGTH_WORD[] = "maxlength";
constexpr char CHAR_TYPE[] = "char";

constexpr WORD ENTER_EVENT = 128;
constexpr WORD CLICK_EVENT = 1;
constexpr WORD DROP_RECEIVED_EVENT = 512;

// The words of a profile's data-type line: name, kind and default length,
// split at blanks and TABs. false when the line holds other than three.
bool split_type_line(const char* line, std::string words[3])
{
    int count = 0;
    for (const char* c = line; *c;) {
        while (*c == ' ' || *c == '\t')
            ++c;
        if (!*c)
            break;
        if (count == 3)
            return false;
        const char* start = c;
        while (*c && *c != ' ' && *c != '\t')
            ++c;
        words[count++].assign(start, c);
    }
    return count == 3;
}

// Row `row` of the data-type table from profile line 100 + row - 1.
void store_profile_type(HWND window, int16_t row, const char* line)
{
    std::string words[3];
    if (!split_type_line(line, words)) {
        api_set_value(window, object(DATA_TYPES), line, row, TYPE_NAME_COLUMN);
        return;
    }
    api_set_value(window, object(DATA_TYPES), words[0].c_str(), row, TYPE_NAME_COLUMN);
    api_set_value(window, object(DATA_TYPES), words[2].c_str(), row, DEFAULT_LENGTH_COLUMN);
    const char* kind = lstrcmpi(words[1].c_str(), MAX_LENGTH_WORD) == 0 ? MAX_LENGTH_KIND : PRECISION_KIND;
    api_set_value(window, object(DATA_TYPES), kind, row, TYPE_KIND_COLUMN);
}

// The profile's data types, from line 100 up to an empty line or one that
// begins with '$'.
void fill_types_from_profile(HWND window)
{
    api_clear(window, object(DATA_TYPES));
    for (int16_t row = 1;; ++row) {
        if (!read_profile_line(FIRST_DATA_TYPE_LINE + row - 1))
            return;
        const char* line = current_profile_line();
        if (!line[0] || line[0] == '$')
            return;
        if (api_get_row_count(window, object(DATA_TYPES)) < row && !api_add_item(window, object(DATA_TYPES), ""))
            return;
        store_profile_type(window, row, line);
    }
}

void open_form(HWND window)
{
    if (api_sql_session_msg10(window, QUERY_SESSION) == CATALOG_SESSION_KIND)
        api_sql_query_to_object(window, QUERY_SESSION, DATA_TYPE_REQUEST, object(DATA_TYPES), DATA_TYPE_MODE);
    else
        fill_types_from_profile(window);
    api_clear(window, object(FIELD_TYPE));
    int16_t types = api_get_row_count(window, object(DATA_TYPES));
    char name[256];
    for (int16_t row = 1; row <= types; ++row) {
        api_get_value(window, object(DATA_TYPES), name, row, TYPE_NAME_COLUMN);
        api_add_item(window, object(FIELD_TYPE), name);
    }
    api_setfocus(window, object(TABLE_NAME));
    set_object_number(window, object(EDITED_ROW), 1);
    set_default_type_row(1);
    for (int16_t row = 1; row <= types; ++row) {
        api_get_value(window, object(FIELD_TYPE), name, row, 1);
        if (lstrcmpi(name, CHAR_TYPE) != 0)
            continue;
        api_set_position(window, object(FIELD_TYPE), row, 1);
        show_text(window, LENGTH, FIRST_LENGTH);
        show_text(window, DEFAULT_LENGTH, cell_of(window, DATA_TYPES, row, DEFAULT_LENGTH_COLUMN).c_str());
        show_fields_of_type(window, row);
        set_default_type_row(row);
        return;
    }
}

} // namespace

} // namespace create_table

void handle_create_table_form(HWND window, int16_t id, WORD event, const char*, const char*)
{
    using namespace create_table;
    switch (id) {
    case TABLE_NAME:
        if (event == ENTER_EVENT)
            api_setfocus(window, object(FIELD_NAME));
        break;
    case DEFINITIONS: select_column_definition(window); break;
    case STORE: store_column_definition(window); break;
    case OPEN: open_form(window); break;
    case BIN:
        if (event == DROP_RECEIVED_EVENT)
            delete_dragged_definition(window);
        break;
    case FIELD_NAME:
    case LENGTH:
    case SCALE:
    case INDEX_NAME:
        if (event == ENTER_EVENT)
            store_column_definition(window);
        break;
    case FIELD_TYPE: choose_type(window); break;
    case STORE_NEXT:
        if (event == CLICK_EVENT || event == ENTER_EVENT)
            store_column_definition(window);
        break;
    case GENERATE: generate_create_table(window); break;
    case EXECUTE: execute_ddl(window); break;
    default: break;
    }
}
