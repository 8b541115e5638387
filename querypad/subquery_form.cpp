// The sub-query form "sqlsquer": it turns a condition cell of a table-slot
// grid into a sub-query (in, not in, any, all, exists, not exists). The
// sub-query's text, written in a nested query window, goes between two
// marker lines "~N" onto the end of the caller's list of sub-query texts,
// and the cell then reads "subqueryN".
#include "builder_handlers.h"
#include "subquery_form.h"

#include "builder_forms.h"
#include "builder_handover.h"
#include "builder_utilities.h"
#include "list_fields.h"
#include "list_transfer.h"
#include "object_text.h"

#include "native_api.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// What the opener hands over, by slot.
constexpr int CALLER_WINDOW_SLOT = 8;
// String slots, word slots and form-window slots are numbered apart, so 5 can be the cell's text
// here and its column below. The editor's receiving object also travels in string slot 5;
// open_form has read and emptied it before the editor can be opened from the form.
constexpr int CELL_TEXT_SLOT = 5;
constexpr int GRID_NAME_SLOT = 4;
constexpr int LIST_NAME_SLOT = 7;
constexpr int ROW_SLOT = 6;
constexpr int COLUMN_SLOT = 5;

constexpr char SUB_QUERY_FORM[] = "sqlsquer";
constexpr char QUERY_FORM[] = "sqlquer";

// These three ids must stay distinct from the ids in the wrappers table, because handle_sub_query
// tests them first and only then looks for a radio button.
constexpr int16_t OPEN_ID = 15;
constexpr int16_t WRITE_ID = 12;
constexpr int16_t OK_ID = 13;

constexpr char SUB_QUERY_TEXT[] = "subqueryed";
constexpr char EXPRESSION[] = "expression";
constexpr char EXPRESSION_SHADOW[] = "expressionshad";
constexpr char OPERATORS[] = "compoplist";
// The label of the comparison operators, shown and hidden with them.
constexpr char OPERATORS_LABEL[] = "oplabel";
constexpr char WINDOW_FIELD[] = "sqwindow";
constexpr char ROW_FIELD[] = "sqrow";
constexpr char COLUMN_FIELD[] = "sqcol";
constexpr char GRID_FIELD[] = "sqtable";
constexpr char LIST_FIELD[] = "sqreturnedit";

constexpr const char* comparison_operators[] = {"=", "!=", "<", ">", "<=", ">="};

constexpr size_t TEXT_SIZE = 256;
constexpr size_t NUMBER_SIZE = 24;

// The radio buttons: which objects each shows and the first line it puts
// before the sub-query's text (a format of the expression and, for any and
// all, the operator).
struct Wrapper {
    int16_t id;
    const char* name;
    bool shows_expression;
    bool shows_operators;
    // The number of "%s" must agree with the two flags: two when shows_operators is set, one when
    // only shows_expression is set, none otherwise. wrap_sub_query picks its arguments by the
    // flags, not by the format.
    const char* opening;
};
constexpr Wrapper wrappers[] = {
    {4, "in", true, false, "%s in\r\n("},
    {7, "notin", true, false, "%s not in\r\n("},
    {9, "any", true, true, "%s %s any\r\n("},
    {10, "all", true, true, "%s %s all\r\n("},
    {6, "exists", false, false, "exists\r\n("},
    {8, "notexists", false, false, "not exists\r\n("},
};
// Both references go by position in the table, so a row inserted or moved above them changes which
// wrapper the form starts with.
constexpr const Wrapper& IN_WRAPPER = wrappers[0];
constexpr const Wrapper& EXISTS_WRAPPER = wrappers[4];

// A null result means the id belongs to no radio button, and handle_sub_query then ignores the
// event.
const Wrapper* wrapper_with_id(int16_t id)
{
    for (const Wrapper& wrapper : wrappers) {
        if (wrapper.id == id)
            return &wrapper;
    }
    return nullptr;
}

// The first checked button in table order wins; choose_wrapper unchecks the others, so normally
// there is just one.
const Wrapper* checked_wrapper(HWND window)
{
    for (const Wrapper& wrapper : wrappers) {
        if (api_get_check(window, wrapper.name) > 0)
            return &wrapper;
    }
    return nullptr;
}

// The wrapper's button checked and the others unchecked, with the objects
// it needs shown.
void choose_wrapper(HWND window, const Wrapper& wrapper)
{
    // The names of the other buttons, separated by single blanks: for "in" this is "notin any all
    // exists notexists".
    std::string others;
    for (const Wrapper& other : wrappers) {
        if (&other != &wrapper)
            others += std::string(others.empty() ? "" : " ") + other.name;
    }
    api_setcheck(window, wrapper.name, others.c_str());
    set_object_shown(window, EXPRESSION, wrapper.shows_expression);
    set_object_shown(window, EXPRESSION_SHADOW, wrapper.shows_expression);
    set_object_shown(window, OPERATORS, wrapper.shows_operators);
    set_object_shown(window, OPERATORS_LABEL, wrapper.shows_operators);
}

void open_form(HWND window)
{
    HWND caller = get_form_slot(CALLER_WINDOW_SLOT);
    int16_t row = get_shared_word(ROW_SLOT);
    int16_t column = get_shared_word(COLUMN_SLOT);
    char cell[SHARED_STRING_SIZE] = "";
    char grid[SHARED_STRING_SIZE] = "";
    char list[SHARED_STRING_SIZE] = "";
    fetch_shared_string(cell, CELL_TEXT_SLOT);
    fetch_shared_string(grid, GRID_NAME_SLOT);
    fetch_shared_string(list, LIST_NAME_SLOT);
    // The slots are emptied once everything has been read, so that an opening without a new
    // hand-over finds no caller and no row and closes again instead of working on the previous
    // cell.
    set_form_slot(0, CALLER_WINDOW_SLOT);
    set_shared_word(0, ROW_SLOT);
    set_shared_word(0, COLUMN_SLOT);
    store_shared_string("", CELL_TEXT_SLOT);
    store_shared_string("", GRID_NAME_SLOT);
    store_shared_string("", LIST_NAME_SLOT);
    keep_handler_caller(BuilderForm::SubQuery, caller);
    // An empty cell text is no reason to close, as it leads to "exists" below; without the caller,
    // a position or either object name the result could not be delivered.
    if (!caller || row < 1 || column < 1 || !grid[0] || !list[0]) {
        api_close(window);
        return;
    }
    // The form's own fields keep the target from here on, since the shared slots are already
    // empty; finish_sub_query reads them back when the user presses OK.
    set_object_number(window, WINDOW_FIELD, caller);
    set_object_number(window, ROW_FIELD, row);
    set_object_number(window, COLUMN_FIELD, column);
    // A cell holding "price" starts as "price in (...)", with the text as its expression. An empty
    // cell has nothing to compare, so it starts as "exists", which takes no expression.
    const Wrapper& wrapper = cell[0] ? IN_WRAPPER : EXISTS_WRAPPER;
    choose_wrapper(window, wrapper);
    set_object_text(window, EXPRESSION, cell);
    set_object_text(window, GRID_FIELD, grid);
    set_object_text(window, LIST_FIELD, list);
    api_clear(window, OPERATORS);
    for (const char* comparison : comparison_operators)
        api_add_item(window, OPERATORS, comparison);
    // Position 1, 1 is the row of "="; wrap_sub_query takes the operator from the list's current
    // row and refuses "any" and "all" without one.
    api_set_position(window, OPERATORS, 1, 1);
}

// The number after the '~' of the list's last line; 0 for an empty list or
// a line that holds none.
long last_marker_number(HWND window, const char* list)
{
    int16_t rows = api_get_row_count(window, list);
    if (rows < 1)
        return 0;
    char line[TEXT_SIZE] = "";
    read_list_field(window, list, rows, 1, line);
    // Each text ends with its closing marker, so the last line carries the number to continue
    // from: "~3" gives 3. strtol yields 0 when no digits follow.
    return std::strtol(line[0] == '~' ? line + 1 : line, nullptr, 10);
}

// The sub-query's text wrapped as the checked button asks; false when the
// wrapper misses its expression or operator.
bool wrap_sub_query(HWND window, std::string& text)
{
    // The text is changed only on success, so a false result leaves the caller's string as it was.
    const Wrapper* wrapper = checked_wrapper(window);
    if (!wrapper)
        return false;
    char expression[TEXT_SIZE] = "";
    char comparison[TEXT_SIZE] = "";
    api_get_value(window, EXPRESSION, expression, 1, 1);
    if (wrapper->shows_operators) {
        int16_t current = api_get_current_row(window, OPERATORS);
        if (current >= 1)
            api_get_value(window, OPERATORS, comparison, current, 1);
        if (!comparison[0])
            return false;
    }
    if (wrapper->shows_expression && !expression[0])
        return false;
    // Two texts of at most 255 characters, the 8 fixed characters of the longest format and the
    // terminator need 519 bytes of these 544.
    char opening[2 * TEXT_SIZE + 32];
    if (wrapper->shows_operators)
        std::snprintf(opening, sizeof opening, wrapper->opening, expression, comparison);
    else if (wrapper->shows_expression)
        std::snprintf(opening, sizeof opening, wrapper->opening, expression);
    else
        std::snprintf(opening, sizeof opening, "%s", wrapper->opening);
    // The opening ends in "(", so expression "price", operator ">" and button "any" give the lines
    // "price > any", "(", the sub-query's own lines and ")".
    text = opening + ("\r\n" + text) + "\r\n)";
    return true;
}

// Every early return here comes before anything is written and leaves the form open, so the user
// can supply the missing text, expression or operator and press OK again.
void finish_sub_query(HWND window)
{
    char first_line[TEXT_SIZE] = "";
    api_get_value(window, SUB_QUERY_TEXT, first_line, 1, 1);
    if (!first_line[0])
        return;
    std::string text = object_text(window, SUB_QUERY_TEXT);
    // Line ends at the tail would otherwise leave blank lines between the sub-query and its
    // closing parenthesis.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    if (!wrap_sub_query(window, text))
        return;
    api_hide(window, SUB_QUERY_TEXT);
    HWND caller = static_cast<HWND>(object_number(window, WINDOW_FIELD));
    char list[TEXT_SIZE] = "";
    char grid[TEXT_SIZE] = "";
    api_get_value(window, LIST_FIELD, list, 1, 1);
    api_get_value(window, GRID_FIELD, grid, 1, 1);
    // An empty list gives number 1, a last line "~4" gives 5. Numbers of removed texts further up
    // are not used again, but that of a removed last text is.
    long number = 1 + last_marker_number(caller, list);
    char marker[NUMBER_SIZE];
    std::snprintf(marker, sizeof marker, "~%ld", number);
    // The same marker opens and closes the text, because find_markers looks for two equal lines.
    // Number 2 gives "~2", the wrapped lines, "~2".
    text = marker + ("\r\n" + text) + "\r\n" + marker;
    // The marked text goes back into the form's own object first, since copy_list_lines copies
    // from one object to another.
    set_object_text(window, SUB_QUERY_TEXT, text.c_str());
    copy_list_lines(window, SUB_QUERY_TEXT, caller, list, 0);
    // The 8 extra characters are for "subquery"; subquery_number_of later reads the number back
    // from this cell text.
    char cell[NUMBER_SIZE + 8];
    std::snprintf(cell, sizeof cell, "subquery%ld", number);
    // The cell is set after the list has received the text, so the name it shows refers to markers
    // already written.
    api_set_value(caller, grid, cell, static_cast<int16_t>(object_number(window, ROW_FIELD)),
                  static_cast<int16_t>(object_number(window, COLUMN_FIELD)));
    api_close(window);
}

} // namespace

void open_subquery_form(HWND caller, const char* grid)
{
    if (!caller || !grid)
        return;
    int16_t row = api_get_current_row(caller, grid);
    int16_t column = api_get_current_column(caller, grid);
    if (row < 1 || column < 1)
        return;
    char cell[TEXT_SIZE] = "";
    api_get_value(caller, grid, cell, row, column);
    // All slots must be filled before the popup is opened, because open_form takes its whole task
    // from them.
    set_form_slot(caller, CALLER_WINDOW_SLOT);
    store_shared_string("", CELL_TEXT_SLOT);
    store_shared_string(cell, CELL_TEXT_SLOT);
    store_shared_string(grid, GRID_NAME_SLOT);
    set_shared_word(row, ROW_SLOT);
    set_shared_word(column, COLUMN_SLOT);
    // This is the same list in which insert_subquery_text and remove_subquery_text look for the
    // markers.
    store_shared_string(builder_object_name(BuilderObject::SubRequest), LIST_NAME_SLOT);
    api_popup(caller, 0, SUB_QUERY_FORM);
}

void open_subquery_editor(HWND window, const char* receiving_object, const char* form_name, int16_t mode)
{
    store_shared_string(receiving_object, RECEIVING_OBJECT_SLOT);
    set_shared_word(mode, RETURN_MODE_SLOT);
    set_form_slot(window, RETURN_WINDOW_SLOT);
    api_popup(window, 0, form_name);
}

void handle_sub_query(HWND window, int16_t id, WORD, const char*, const char*)
{
    keep_handler_window(BuilderForm::SubQuery, window);
    if (id == OPEN_ID) {
        open_form(window);
    } else if (id == WRITE_ID) {
        // With REPLACE_LIST a second visit to the editor replaces the earlier text instead of
        // adding to it.
        open_subquery_editor(window, SUB_QUERY_TEXT, QUERY_FORM, REPLACE_LIST);
    } else if (id == OK_ID) {
        finish_sub_query(window);
    } else if (const Wrapper* wrapper = wrapper_with_id(id)) {
        choose_wrapper(window, *wrapper);
    }
}
