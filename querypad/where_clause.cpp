// The where clause (see select_generator.h): the join links first, a line
// each, then the conditions of the slots' grids in two passes, one per
// condition row, within one pair of parentheses. Conditions of one row are
// joined by "and", the two rows by "or", so the clause reads
// where j1 and j2 and (row-1 terms or row-2 terms).
#include "select_generator.h"

#include "builder_utilities.h"
#include "dialect_rules.h"
#include "join_links.h"
#include "list_fields.h"
#include "slot_catalog.h"
#include "sql_names.h"
#include "table_slots.h"

#include "native_api.h"

#include <strings.h>

namespace {

constexpr char TERM_INDENT[] = "        ";
constexpr char CLOSING_LINE[] = "      )";

// What the passes wrote so far, which picks the line before a condition.
struct WhereState {
    bool wrote_joins = false;
    bool earlier_pass_wrote = false;
    bool this_pass_wrote = false;
};

const char* connector_line(const WhereState& state)
{
    if (state.this_pass_wrote)
        return "        and";
    if (state.earlier_pass_wrote)
        return "       or";
    if (state.wrote_joins)
        return " and  (";
    return "where (";
}

bool is_null_word(const std::string& value) { return strcasecmp(value.c_str(), "null") == 0; }

// qualifier.column with the cell's value: "= value" for a value, the value
// as it stands after an operator or for a text taken as typed.
std::string condition_term(const std::string& target, const char* cell, int quote)
{
    std::string value;
    int kind = parse_condition_value(cell, value, quote);
    if (kind != CONDITION_VALUE)
        return target + " " + value;
    if (dialect_rules().null_condition_as_is_null && is_null_word(value))
        return target + " is " + value;
    return target + " = " + value;
}

void add_join_lines(HWND window, WhereState& state)
{
    const char* joins = builder_object_name(BuilderObject::CurrentJoins);
    char condition[SLOT_TEXT_SIZE];
    int16_t rows = api_get_row_count(window, joins);
    for (int16_t row = 1; row <= rows; ++row) {
        if (read_list_field(window, joins, row, JOIN_CONDITION_FIELD, condition) <= 0)
            continue;
        add_request_line(window, (state.wrote_joins ? " and " : "where ") + std::string(condition));
        state.wrote_joins = true;
    }
}

// The conditions of one slot in the pass's row.
void add_slot_conditions(HWND window, int slot, int16_t row, int types_from_grid, WhereState& state)
{
    char table[SLOT_TEXT_SIZE], grid[SLOT_NAME_SIZE];
    std::string qualifier = slot_qualifier(window, slot);
    if (qualifier.empty())
        return;
    const char* catalog = builder_object_name(BuilderObject::ReturnedColumns1);
    if (!types_from_grid) {
        read_slot_title(window, slot, table);
        api_clear(window, catalog);
        load_table_columns(window, catalog, table);
    }
    slot_object_name(grid, "table%d", slot);
    char cell[SLOT_TEXT_SIZE], column[SLOT_TEXT_SIZE], type_code[SLOT_TEXT_SIZE];
    int16_t columns = api_get_column_count(window, grid);
    for (int16_t k = 1; k <= columns; ++k) {
        cell[0] = '\0';
        api_get_value(window, grid, cell, row, k);
        if (!cell[0])
            continue;
        if (int number = subquery_number_of(cell)) {
            add_request_line(window, connector_line(state));
            insert_subquery_text(window, number);
        } else {
            column[0] = '\0';
            api_get_value(window, grid, column, COLUMN_NAME_ROW, k);
            int quote;
            if (types_from_grid) {
                type_code[0] = '\0';
                api_get_value(window, grid, type_code, TYPE_CODE_ROW, k);
                quote = type_needs_quotes(type_code);
            } else {
                quote = column_needs_quotes(window, catalog, column);
            }
            std::string term = condition_term(sql_qualified_column(qualifier, column), cell, quote);
            add_request_line(window, connector_line(state));
            add_request_line(window, TERM_INDENT + term);
        }
        state.this_pass_wrote = true;
    }
}

} // namespace

void build_where_clause(HWND window, int types_from_grid)
{
    WhereState state;
    add_join_lines(window, state);
    for (int16_t row : {FIRST_CONDITION_ROW, SECOND_CONDITION_ROW}) {
        state.this_pass_wrote = false;
        for (int slot = FIRST_TABLE_SLOT; slot <= LAST_TABLE_SLOT; ++slot)
            add_slot_conditions(window, slot, row, types_from_grid, state);
        state.earlier_pass_wrote = state.earlier_pass_wrote || state.this_pass_wrote;
    }
    if (state.earlier_pass_wrote)
        add_request_line(window, CLOSING_LINE);
}
