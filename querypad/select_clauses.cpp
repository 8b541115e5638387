// The statement as a whole, its create-view line and its select and from
// clauses (see select_generator.h).
#include "select_generator.h"

#include "builder_utilities.h"
#include "dialect_rules.h"
#include "object_text.h"
#include "table_slots.h"
#include "result_grid.h"
#include "sql_names.h"

#include "native_api.h"

namespace {

constexpr char VIEW_NAME[] = "edcreate";

// The first select term follows two blanks, every further one ", "; a
// line reaching 256 characters with the next term continues on a line of
// its own, which so begins with ", ".
constexpr char FIRST_SELECT_SEPARATOR[] = "  ";
constexpr char SELECT_SEPARATOR[] = ", ";
constexpr size_t SELECT_LINE_LIMIT = 256;

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string result_cell(HWND window, int16_t row, int16_t column)
{
    char text[SLOT_TEXT_SIZE] = "";
    api_get_value(window, builder_object_name(BuilderObject::ResultTable), text, row, column);
    return text;
}

// A header as a quoted identifier: as typed when it is one already, else
// in double quotes with its double quotes doubled.
std::string quoted_header(const std::string& header)
{
    if (header.size() >= 2 && header.front() == '"' && header.back() == '"')
        return header;
    return double_quoted(header);
}

std::string select_term(const std::string& expression, const std::string& header)
{
    if (header.empty())
        return expression;
    if (dialect_rules().header_after_expression)
        return expression + " AS " + quoted_header(header);
    return header + " = " + expression;
}

} // namespace

void generate_select_request(HWND window)
{
    begin_wait_cursor();
    api_clear(window, builder_object_name(BuilderObject::Request));
    add_create_view_line(window);
    build_select_clause(window);
    build_from_clause(window);
    build_where_clause(window, 1);
    build_group_order_compute(window);
    show_request_from_start(window);
    end_wait_cursor();
}

int add_create_view_line(HWND window)
{
    std::string name = trimmed(object_text(window, VIEW_NAME));
    if (name.empty())
        return 0;
    add_request_line(window, "create view " + name + " as ");
    return 1;
}

void build_select_clause(HWND window)
{
    std::string line = api_get_check(window, builder_object_name(BuilderObject::Distinct)) ? "select distinct "
                                                                                             : "select ";
    int16_t columns = api_get_column_count(window, builder_object_name(BuilderObject::ResultTable));
    if (columns <= 0) {
        add_request_line(window, line + "* ");
        return;
    }
    const char* separator = FIRST_SELECT_SEPARATOR;
    for (int16_t column = 1; column <= columns; ++column) {
        std::string expression = result_cell(window, RESULT_EXPRESSION_ROW, column);
        if (expression.empty())
            continue;
        std::string term = separator + select_term(expression, result_cell(window, RESULT_HEADER_ROW, column));
        if (line.size() + term.size() >= SELECT_LINE_LIMIT) {
            add_request_line(window, line);
            line.clear();
        }
        line += term;
        separator = SELECT_SEPARATOR;
    }
    add_request_line(window, line);
}

void build_from_clause(HWND window)
{
    std::string line = "from ";
    char separator = ' ';
    char table[SLOT_TEXT_SIZE], synonym[SLOT_TEXT_SIZE], name[SLOT_NAME_SIZE];
    for (int slot = FIRST_TABLE_SLOT; slot <= LAST_TABLE_SLOT; ++slot) {
        if (read_slot_title(window, slot, table) <= 0)
            continue;
        std::string term = separator + sql_table_name(table);
        if (read_object_text(window, slot_object_name(name, "syn%d", slot), synonym) > 0)
            term += std::string(" ") + synonym;
        // A long list of tables goes on at a table: the further line begins
        // with its ','.
        if (separator == ',' && line.size() + term.size() > MAX_REQUEST_LINE) {
            add_request_line(window, line);
            line.clear();
        }
        line += term;
        separator = ',';
    }
    add_request_line(window, line);
}
