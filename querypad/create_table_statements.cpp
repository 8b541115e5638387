// The statements of the create-table form: generated from the column
// definitions into "sqlrequest", one list line each, and run on SQL session
// 1 one statement at a time between the change steps of the data source.
#include "create_table_form.h"

#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "catalog_lists.h"
#include "change_steps.h"

#include <string>
#include <vector>

namespace create_table {

namespace {

constexpr char INSERT_FORM[] = "sqlinval";

// The column's type: the name alone without length and scale, with the
// scale "type(length,scale)", else "type(length)".
std::string type_text(const std::string& type, const std::string& length, const std::string& scale)
{
    if (length.empty() && scale.empty())
        return type;
    if (!scale.empty())
        return type + "(" + length + "," + scale + ")";
    return type + "(" + length + ")";
}

void add_line(HWND window, const std::string& line) { api_add_item(window, object(REQUEST), line.c_str()); }

std::string trim_right(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// Runs the statement collected in "sqlrequest2", named as the object that
// holds it (so that it may be longer than a command's text): 0 after
// success, else the session's status.
int32_t run_statement(HWND window)
{
    api_sqlrequest(window, "", STATEMENT_NAME);
    return api_sql_first_session_msg6(window, 0);
}

} // namespace

void generate_create_table(HWND window)
{
    std::string table = text_of(window, TABLE_NAME);
    if (table.empty()) {
        api_setfocus(window, object(TABLE_NAME));
        return;
    }
    api_clear(window, object(REQUEST));
    int16_t rows = api_get_row_count(window, object(DEFINITIONS));
    if (rows < 1)
        return;
    // The column lines, the last one without its comma.
    std::vector<std::string> lines{"create table " + table + " ("};
    for (int16_t row = 1; row <= rows; ++row) {
        std::string name = cell_of(window, DEFINITIONS, row, NAME_COLUMN);
        std::string type = cell_of(window, DEFINITIONS, row, TYPE_COLUMN);
        if (name.empty() || type.empty())
            continue;
        std::string line = name + " " +
                           type_text(type, cell_of(window, DEFINITIONS, row, LENGTH_COLUMN),
                                     cell_of(window, DEFINITIONS, row, SCALE_COLUMN));
        if (!cell_of(window, DEFINITIONS, row, NOT_NULL_COLUMN).empty())
            line += " not null";
        lines.push_back(line + ",");
    }
    lines.back().pop_back();
    for (const std::string& line : lines)
        add_line(window, line);
    add_line(window, "    );");
    for (int16_t row = 1; row <= rows; ++row) {
        std::string index = cell_of(window, DEFINITIONS, row, INDEX_COLUMN);
        if (!index.empty())
            add_line(window, "create index " + index + " on " + table + "(" +
                                 cell_of(window, DEFINITIONS, row, NAME_COLUMN) + ");");
    }
}

void execute_ddl(HWND window)
{
    if (cell_of(window, REQUEST, 1, 1).empty())
        generate_create_table(window);
    run_change_step(window);
    api_clear(window, object(STATEMENT));
    int16_t lines = api_get_row_count(window, object(REQUEST));
    for (int16_t number = 1; number <= lines; ++number) {
        std::string line = trim_right(cell_of(window, REQUEST, number, 1));
        bool ends_statement = !line.empty() && line.back() == ';';
        if (ends_statement)
            line.pop_back();
        api_add_item(window, object(STATEMENT), line.c_str());
        if (!ends_statement)
            continue;
        if (run_statement(window) != 0) {
            tell_refused_statement(window);
            run_failure_step(window);
            return;
        }
        api_clear(window, object(STATEMENT));
    }
    run_change_step(window);
    load_catalog_profile();
    std::string table = text_of(window, TABLE_NAME);
    if (!table.empty()) {
        set_handover_text(table.c_str());
        open_builder_popup(window, EXECUTE, INSERT_FORM, PopupWait::Modeless);
    }
}

} // namespace create_table
