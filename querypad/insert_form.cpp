// The insert form "sqlinval": rows typed into the grid "table0" (row 0 the
// table's column names) become one INSERT statement each in "sqlrequest",
// which run on SQL session 1 between the data source's change steps; the
// table's rows are then shown in the result window.
#include "builder_handlers.h"
#include "builder_handover.h"
#include "builder_hooks.h"
#include "change_forms.h"
#include "change_steps.h"
#include "list_fields.h"
#include "list_transfer.h"
#include "object_text.h"
#include "select_generator.h"
#include "sql_names.h"
#include "table_slots.h"

#include "native_api.h"
#include "shell/shell.h"
#include "win/dialogs.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int16_t GRID_ID = 3;
constexpr int16_t OPEN_ID = 4;
constexpr int16_t INPUT_ID = 5;
constexpr int16_t GENERATE_ID = 6;
constexpr int16_t EXECUTE_ID = 7;
constexpr int16_t TITLE_ID = 9;
constexpr char REQUEST[] = "sqlrequest";
constexpr char GRID[] = "table0";
constexpr char INPUT[] = "input";
constexpr char TITLE[] = "titre0";
constexpr char STATEMENT[] = "sqlrequest2";
constexpr char COLUMNS[] = "sqllisret";
constexpr int TABLE_SLOT = 0;
constexpr int16_t FIRST_VALUE_ROW = 1;

std::string cell(HWND window, int16_t row, int16_t column)
{
    char text[SLOT_TEXT_SIZE] = "";
    api_get_value(window, GRID, text, row, column);
    return text;
}

// Lines of a statement, each kept below the line limit: a piece that would
// reach it starts a new line.
class StatementLines {
public:
    // The calls go start, append, finish for each part of a statement. start overwrites the line
    // being built, so finish must have stored the previous one first. The vector belongs to the
    // caller and must outlive this object.
    explicit StatementLines(std::vector<std::string>* lines)
        : m_lines(lines)
    {
    }
    void start(std::string text) { m_line = std::move(text); }
    void append(const std::string& piece)
    {
        // Reaching the limit already breaks the line: at a limit of 80, a line of 70 characters
        // and a piece of 10 are parted. A piece is never split, so one that is longer than the
        // limit stands whole on its own line, and the test for an empty line keeps a blank line
        // from being stored before it.
        if (m_line.size() + piece.size() >= STATEMENT_LINE_LIMIT && !m_line.empty()) {
            m_lines->push_back(m_line);
            m_line.clear();
        }
        m_line += piece;
    }
    void finish() { m_lines->push_back(m_line); }

private:
    std::vector<std::string>* m_lines;
    std::string m_line;
};

// The column name is only pointed to, so the list of names must stay in place and unchanged while
// these entries are in use.
struct ColumnValue {
    const std::string* column;
    std::string value;
};

// The columns a and b with the values 1 and 'x' give "INSERT INTO t (a,b)" and "  VALUES
// (1,'x');". The comma belongs to the piece after it, so a continued line begins with the comma.
// The caller passes at least one value, as an empty list would leave both brackets empty.
void add_insert_statement(const std::string& table, const std::vector<ColumnValue>& values,
                          std::vector<std::string>* lines)
{
    StatementLines statement(lines);
    statement.start("INSERT INTO " + sql_table_name(table) + " (");
    for (size_t i = 0; i < values.size(); ++i)
        statement.append((i ? "," : "") + sql_name(*values[i].column));
    statement.append(")");
    statement.finish();
    statement.start("  VALUES (");
    for (size_t i = 0; i < values.size(); ++i)
        statement.append((i ? "," : "") + values[i].value);
    statement.append(");");
    statement.finish();
}

void show_current_cell(HWND window) { cell_to_editor(window, GRID, INPUT); }

void open_form(HWND window)
{
    char table[HANDOVER_TEXT_SIZE];
    get_handover_text(table);
    // Emptied after reading, so that the next form to open does not find this table name again.
    set_handover_text("");
    api_clear(window, COLUMNS);
    if (table[0]) {
        api_display(window, TITLE, table);
        load_slot_columns(window, GRID, COLUMNS, table, 0);
        api_set_value(window, GRID, "", FIRST_VALUE_ROW, 1);
        api_show(window, GRID);
        api_set_position(window, GRID, FIRST_VALUE_ROW, 1);
        show_current_cell(window);
    } else {
        slot_title_event(window, TABLE_SLOT, TITLE_ID, EVENT_CLICK, "", TABLE_SELECTION_BOTH, 0);
        api_delete_item(window, GRID, FIRST_VALUE_ROW + 1);
    }
    store_return_target(window);
}

// The value of "input" into the current cell, and on to the next cell: the
// next column, else the first of the next row, which is added after the
// last one. A value that would not stay one cell is refused with a beep.
void store_and_move_on(HWND window)
{
    int16_t row = api_get_current_row(window, GRID);
    int16_t column = api_get_current_column(window, GRID);
    int16_t columns = api_get_column_count(window, GRID);
    if (column < 1 || columns < 1)
        return;
    std::string value = object_text(window, INPUT);
    // The check comes before anything is stored, so a refused value leaves the cell and the
    // position as they were, and the text stays in "input" to be corrected.
    if (!fits_one_cell(value.c_str())) {
        MessageBeep(0);
        api_setfocus(window, INPUT);
        return;
    }
    api_set_value(window, GRID, value.c_str(), row, column);
    fit_column_width(window, GRID, column);
    if (column < columns) {
        ++column;
    } else {
        // A row is added only when leaving the last column of the last row. In a grid of three
        // columns and two rows, storing at row 2, column 3 adds row 3 and moves to its column 1.
        if (row >= api_get_row_count(window, GRID))
            api_add_item(window, GRID, "");
        ++row;
        column = 1;
    }
    api_set_position(window, GRID, row, column);
    // "input" takes over the text of the new current cell. Otherwise the next store would write
    // the previous value into it.
    set_object_text(window, INPUT, cell(window, row, column).c_str());
    api_setfocus(window, INPUT);
}

void execute(HWND window)
{
    // Statements are generated only when the request is still empty, so text that is already
    // there, edited or not, runs as it stands.
    if (first_line_is_empty(window, REQUEST))
        generate_insert_statements(window);
    // When the request goes back to the form that asked for it, this form closes and runs nothing
    // itself.
    if (return_request_to_caller(window, REQUEST)) {
        api_close(window);
        return;
    }
    run_change_step(window);
    // The outcome of the statements is passed on so that the closing step can fit success or
    // failure. The table is shown only when this step reports that to go on is right.
    if (!conclude_change(window, execute_statement_list(window, REQUEST, STATEMENT) != 0))
        return;
    char table[SLOT_TEXT_SIZE];
    read_slot_title(window, TABLE_SLOT, table);
    show_changed_table(window, table, EXECUTE_ID);
}

} // namespace

void generate_insert_statements(HWND window)
{
    // The old request is cleared first and the new lines are added only at the very end. A value
    // refused in the last row therefore leaves the request empty, not holding the statements of
    // the rows before it.
    api_clear(window, REQUEST);
    char table_name[SLOT_TEXT_SIZE];
    if (read_slot_title(window, TABLE_SLOT, table_name) <= 0)
        return;
    std::string table = table_name;
    int16_t rows = api_get_row_count(window, GRID);
    int16_t columns = api_get_column_count(window, GRID);
    std::vector<std::string> names;
    std::vector<bool> needs_quotes;
    for (int16_t column = 1; column <= columns; ++column) {
        names.push_back(cell(window, COLUMN_NAME_ROW, column));
        // Quoting is settled once for each column from the list "sqllisret" and then used for
        // every row. All names are in place before the value loop starts, so the pointers taken
        // there stay valid.
        needs_quotes.push_back(column_needs_quotes(window, COLUMNS, names.back().c_str()) != 0);
    }
    std::vector<std::string> lines;
    std::vector<ColumnValue> values;
    for (int16_t row = FIRST_VALUE_ROW; row <= rows; ++row) {
        values.clear();
        for (int16_t column = 1; column <= columns; ++column) {
            std::string typed = cell(window, row, column);
            if (!is_writable_value(typed.c_str())) {
                refuse_unwritable_value(window, names[column - 1].c_str());
                return;
            }
            // An empty cell leaves its column out of the statement, so the database fills it in by
            // its own rules. The cells 7, empty and 9 under a, b and c name only a and c. A row
            // with no filled cell gives no statement.
            if (!typed.empty())
                values.push_back({&names[column - 1], column_value_text(typed.c_str(), needs_quotes[column - 1])});
        }
        if (!values.empty())
            add_insert_statement(table, values, &lines);
    }
    for (const std::string& line : lines)
        api_add_item(window, REQUEST, line.c_str());
}

// Only the title looks at the kind of event; the other objects act on any event that arrives with
// their id.
void handle_insert_form(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    switch (id) {
    case GRID_ID: show_current_cell(window); break;
    case OPEN_ID: open_form(window); break;
    case INPUT_ID: store_and_move_on(window); break;
    case GENERATE_ID: generate_insert_statements(window); break;
    case EXECUTE_ID: execute(window); break;
    case TITLE_ID: slot_title_event(window, TABLE_SLOT, id, event, first, TABLE_SELECTION_BOTH, 0); break;
    default: break;
    }
}
