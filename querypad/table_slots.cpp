// Filling, emptying and reading the table slots (see table_slots.h).
#include "table_slots.h"

#include "builder_hooks.h"
#include "builder_utilities.h"
#include "join_links.h"
#include "list_fields.h"
#include "list_transfer.h"
#include "object_text.h"
#include "slot_catalog.h"
#include "sql_names.h"
#include "result_grid.h"

#include "native_api.h"

#include "win/kernel_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Each format takes one slot number and makes one object name, so "titre%d" with 2 gives "titre2".
// A name must fit in SLOT_NAME_SIZE bytes with its terminator, because slot_object_name cuts
// anything longer.
constexpr char TITLE_FORMAT[] = "titre%d";
constexpr char GRID_FORMAT[] = "table%d";
constexpr char SYNONYM_FORMAT[] = "syn%d";
constexpr char ALIAS_FORMAT[] = "alias%d";

// The column catalog's fields.
constexpr int16_t CATALOG_NAME_FIELD = 4;
// The three numeric fields are read only for a query window. The other windows stop after the name
// field.
constexpr int16_t CATALOG_TYPE_FIELD = 5;
constexpr int16_t CATALOG_PRECISION_FIELD = 7;
constexpr int16_t CATALOG_LENGTH_FIELD = 8;
// The result grid's row of expressions.

bool is_name_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Whether the expression names the term qualifier.column as a whole: "e.sal"
// is in "sum(e.sal)" but not in "e.salary" nor in "be.sal".
bool names_term(const char* expression, const char* term)
{
    // Compares without regard to case at each position and accepts a hit only when neither
    // neighbour is a name character. In "sum(e.sal)" the term "e.sal" is found at index 4, between
    // "(" and ")". A refused hit doesn't end the search, so "e.salary + e.sal" still matches at
    // its second part.
    size_t length = std::strlen(term);
    // A comparison over zero characters succeeds everywhere, so without this test an empty term
    // could match and its result column would be deleted.
    if (!length)
        return false;
    for (const char* at = expression; *at; ++at) {
        if (strncasecmp(at, term, length) != 0)
            continue;
        bool starts = at == expression || !is_name_character(at[-1]);
        if (starts && !is_name_character(at[length]))
            return true;
    }
    return false;
}

// The result columns built from a column of the slot go.
void delete_result_columns_of_slot(HWND window, int slot)
{
    // Rebuilds the term of each grid column and looks for it in the result expressions. This needs
    // the slot's title, synonym and grid columns still in place.
    char grid[SLOT_NAME_SIZE], column[SLOT_TEXT_SIZE];
    char expression[SLOT_TEXT_SIZE];
    slot_object_name(grid, GRID_FORMAT, slot);
    const char* results = builder_object_name(BuilderObject::ResultTable);
    int16_t columns = api_get_column_count(window, grid);
    for (int16_t c = 1; c <= columns; ++c) {
        api_get_value(window, grid, column, COLUMN_NAME_ROW, c);
        std::string term = slot_column_term(window, slot, column);
        // Runs from the last column to the first, so a deletion doesn't renumber the columns still
        // to be checked.
        for (int16_t r = api_get_column_count(window, results); r >= 1; --r) {
            api_get_value(window, results, expression, RESULT_EXPRESSION_ROW, r);
            if (names_term(expression, term.c_str()))
                api_delete_column(window, results, r);
        }
    }
}

void delete_joins_of_slot(HWND window, int slot)
{
    const char* joins = builder_object_name(BuilderObject::CurrentJoins);
    char field[SLOT_TEXT_SIZE];
    // Goes backwards for the same reason: deleting a row moves up only rows already checked. A
    // join goes when either of its two ends names the slot.
    for (int16_t row = api_get_row_count(window, joins); row >= 1; --row) {
        bool uses_slot = false;
        for (int16_t f : {JOIN_FIRST_SLOT_FIELD, JOIN_SECOND_SLOT_FIELD}) {
            read_list_field(window, joins, row, f, field);
            uses_slot = uses_slot || std::atoi(field) == slot;
        }
        if (uses_slot)
            api_delete_item(window, joins, row);
    }
}

bool any_grid_visible(HWND window)
{
    char grid[SLOT_NAME_SIZE];
    for (int slot = FIRST_TABLE_SLOT; slot <= LAST_TABLE_SLOT; ++slot) {
        if (!api_is_hidden(window, slot_object_name(grid, GRID_FORMAT, slot)))
            return true;
    }
    return false;
}

// A query window without result columns hides what edits them.
void settle_result_objects(HWND window)
{
    update_aggregate_objects(window);
    // One remaining result column is enough to keep the editing objects as they are.
    if (api_get_column_count(window, builder_object_name(BuilderObject::ResultTable)) > 0)
        return;
    api_hide(window, builder_object_name(BuilderObject::Aggregates));
    api_hide(window, builder_object_name(BuilderObject::ColumnHeader));
    api_hide(window, builder_object_name(BuilderObject::ResultEditor));
    api_display(window, builder_object_name(BuilderObject::ResultEditor), "");
}

int16_t catalog_number(HWND window, const char* list, int16_t row, int16_t field)
{
    // Text that doesn't start with a number gives 0. As a type code, 0 leads column_display_width
    // to its default of 10; as a char length it leads to 50.
    char text[SLOT_TEXT_SIZE];
    read_list_field(window, list, row, field, text);
    return static_cast<int16_t>(std::atoi(text));
}

} // namespace

int16_t read_object_text(HWND window, const char* name, char* buffer)
{
    std::string text = object_text(window, name);
    // The longest text that fits is 255 characters plus the terminator. A longer one is dropped
    // whole rather than cut, since a cut table name would name something else. Callers then see
    // length 0, and a slot with such a title counts as free.
    if (text.size() >= SLOT_TEXT_SIZE)
        text.clear();
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int16_t>(text.size());
}

// A length of 1 still counts as no text.
int holds_text(HWND window, const char* name) { return api_get_value_length(window, name) > 1; }

const char* slot_object_name(char* buffer, const char* format, int slot)
{
    // Returns the caller's buffer so that the call can stand as an argument. The next call with
    // the same buffer overwrites the name.
    std::snprintf(buffer, SLOT_NAME_SIZE, format, slot);
    return buffer;
}

int16_t read_slot_title(HWND window, int slot, char* buffer)
{
    char title[SLOT_NAME_SIZE];
    return read_object_text(window, slot_object_name(title, TITLE_FORMAT, slot), buffer);
}

std::string slot_qualifier(HWND window, int slot)
{
    char name[SLOT_NAME_SIZE], text[SLOT_TEXT_SIZE];
    // The synonym wins over the title and is returned exactly as typed; only the table name passes
    // through sql_table_name.
    if (read_object_text(window, slot_object_name(name, SYNONYM_FORMAT, slot), text) > 0)
        return text;
    if (read_slot_title(window, slot, text) > 0)
        return sql_table_name(text);
    return "";
}

std::string slot_column_term(HWND window, int slot, const char* column)
{
    return sql_qualified_column(slot_qualifier(window, slot), column);
}

int is_query_window(HWND window)
{
    // A null window gives 0 before any object is asked for.
    return window && holds_text(window, builder_object_name(BuilderObject::GroupCondition));
}

int16_t column_display_width(int type_code, int precision, int length)
{
    constexpr int WIDEST_TEXT = 50;
    switch (type_code) {
    case 1:  // char
    case 12: // varchar
        // Lengths 1 to 50 are used as they are; zero, negative and longer ones give 50. So a
        // varchar of 20 gets 20 and one of 200 gets 50.
        return static_cast<int16_t>(length >= 1 && length <= WIDEST_TEXT ? length : WIDEST_TEXT);
    case -1: return WIDEST_TEXT; // long varchar
    case 2:                      // numeric
    case 3:                      // decimal
        // A precision of 10 gives a width of 14.
        return static_cast<int16_t>(precision + 4);
    case 4: return 13; // integer
    case 5: return 7;  // smallint
    case 6:            // float
    case 8:            // double
        return 24;
    case 7: return 15; // real
    case 9:            // date
    case 10:           // time
    case 11:           // timestamp
        return 30;
    case -7: return 3; // bit
    case -6: return 5; // tinyint
    }
    // Type codes not listed above get this width.
    return 10;
}

int fill_table_slot(HWND window, const char* table, int slot, const char* column_list, int query_window)
{
    if (!table || !table[0])
        return 1;
    // Must come before loading: load_slot_columns overwrites grid columns from the left and
    // removes none. Putting a table of 5 columns over one of 8 would otherwise leave 3 old columns
    // at the end.
    empty_table_slot(window, slot);
    char title[SLOT_NAME_SIZE], grid[SLOT_NAME_SIZE], synonym[SLOT_NAME_SIZE];
    slot_object_name(title, TITLE_FORMAT, slot);
    slot_object_name(grid, GRID_FORMAT, slot);
    api_display(window, title, table);
    api_show(window, title);
    load_slot_columns(window, grid, column_list, table, query_window);
    api_set_value(window, grid, "", SECOND_CONDITION_ROW, 1);
    api_set_position(window, grid, 0, 0);
    api_show(window, grid);
    // The synonym is only cleared here, and show_slot_synonyms makes it visible. While it is
    // empty, slot_qualifier falls back on the table name.
    api_display(window, slot_object_name(synonym, SYNONYM_FORMAT, slot), "");
    return 1;
}

void empty_table_slot(HWND window, int slot)
{
    char title[SLOT_TEXT_SIZE], name[SLOT_NAME_SIZE];
    // A slot without a title is left untouched, including its grid and joins.
    if (read_slot_title(window, slot, title) <= 0)
        return;
    bool query_window = is_query_window(window);
    // Must run before the title, grid and synonym are cleared, because the terms it searches for
    // are built from all three. Afterwards the grid would have no columns and no result column
    // would be found.
    delete_result_columns_of_slot(window, slot);
    api_display(window, slot_object_name(name, TITLE_FORMAT, slot), "");
    slot_object_name(name, GRID_FORMAT, slot);
    api_set_position(window, name, 0, 0);
    delete_all_columns(window, name);
    api_hide(window, name);
    slot_object_name(name, SYNONYM_FORMAT, slot);
    api_display(window, name, "");
    api_hide(window, name);
    api_hide(window, slot_object_name(name, ALIAS_FORMAT, slot));
    if (query_window)
        hide_links_of_slot(window, slot);
    // Joins are found by slot number, so this still works after the title is gone.
    delete_joins_of_slot(window, slot);
    // Tested after this slot's grid was hidden, so that the grid itself doesn't count as visible.
    if (!any_grid_visible(window)) {
        api_hide(window, builder_object_name(BuilderObject::Information));
        api_hide(window, builder_object_name(BuilderObject::Editor));
    }
    // Comes after the slot's result columns were deleted, since it decides by the number left.
    if (query_window)
        settle_result_objects(window);
}

int load_slot_columns(HWND window, const char* grid, const char* column_list, const char* table, int query_window)
{
    prepare_catalog_read(window);
    load_table_columns(window, column_list, table);
    int16_t rows = api_get_row_count(window, column_list);
    char name[SLOT_TEXT_SIZE], number[16];
    // Row n of the column list describes column n of the grid.
    for (int16_t row = 1; row <= rows; ++row) {
        read_list_field(window, column_list, row, CATALOG_NAME_FIELD, name);
        // The name goes first because this call may add the column that the width and type code
        // are then written to.
        set_grid_column_name(window, grid, row, name);
        size_column_to_text(window, grid, row, name);
        if (!query_window)
            continue;
        int16_t type = catalog_number(window, column_list, row, CATALOG_TYPE_FIELD);
        int16_t width = column_display_width(type, catalog_number(window, column_list, row, CATALOG_PRECISION_FIELD),
                                             catalog_number(window, column_list, row, CATALOG_LENGTH_FIELD));
        std::snprintf(number, sizeof number, "%d", width);
        api_set_value(window, grid, number, DISPLAY_WIDTH_ROW, row);
        std::snprintf(number, sizeof number, "%d", type);
        api_set_value(window, grid, number, TYPE_CODE_ROW, row);
    }
    return rows;
}

void set_grid_column_name(HWND window, const char* grid, int16_t column, const char* name)
{
    // An added column goes to the end whatever number was asked for, so callers must number
    // columns from left to right without gaps. Asking for column 5 of a 3-column grid would create
    // column 4.
    if (column > api_get_column_count(window, grid))
        api_add_column(window, grid, name);
    else
        api_set_value(window, grid, name, COLUMN_NAME_ROW, column);
}

void show_slot_synonyms(HWND window, int first_slot)
{
    char title[SLOT_TEXT_SIZE], name[SLOT_NAME_SIZE];
    for (int slot = first_slot; slot <= LAST_TABLE_SLOT; ++slot) {
        if (read_slot_title(window, slot, title) <= 0)
            continue;
        api_show(window, slot_object_name(name, SYNONYM_FORMAT, slot));
        api_show(window, slot_object_name(name, ALIAS_FORMAT, slot));
    }
}

int count_used_slots(HWND window)
{
    char title[SLOT_TEXT_SIZE];
    int used = 0;
    for (int slot = FIRST_TABLE_SLOT; slot <= LAST_TABLE_SLOT; ++slot)
        used += read_slot_title(window, slot, title) > 0 ? 1 : 0;
    return used;
}

void clear_other_grid_selections(HWND window, int slot)
{
    char grid[SLOT_NAME_SIZE];
    for (int other = FIRST_TABLE_SLOT; other <= LAST_TABLE_SLOT; ++other) {
        // The left test skips the slot itself; otherwise the name is built here and used again in
        // the next line. Slot 0 is outside the range, so passing it clears all four grids.
        if (other != slot && api_get_current_column(window, slot_object_name(grid, GRID_FORMAT, other)) > 0)
            api_set_position(window, grid, 0, 0);
    }
}
