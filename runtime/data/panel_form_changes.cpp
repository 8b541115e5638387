// The FORM commands that change rows: INSERT, UPDATE and DELETE written
// from the values in panel 1's bound objects and sent at once on its query
// session, each after its before event (a veto skips the statement), with
// the changed rows read back so that the page shows what the database
// holds.
//
// An update finds its row by the key values the row was fetched with,
// written into the statement as references to the row table's cells
// ("~_HIDTBL_1(row,column)~"), so that a key the user has just edited
// still names the row it belonged to; a fetched value of a column written
// without quotes that is no number refuses the update. Reading back, a delete and the
// request after an insert go by the key values in the objects. An update or
// a delete that changed no row (its keys matched none: another program
// deleted it, or a key holds a letter the session cannot write back) keeps
// PANEL_NO_ROW_MATCHED; a delete leaves the row on the form as it was
// fetched, and says so as an update does. An update that is refused (with a beep), fails or finds no row
// leaves the values typed on its line, and a box says why (the session's
// words, or the row's as another application's change), so that nothing
// typed is lost without a word.
//
// The form's key is the author's word for what names one row, and a form
// generated from a table keys by its first column alone: before an update
// or a delete is sent, the rows its key names are counted, and a key that
// names several changes none (it would change or delete them all) and says
// so. Binary
// columns, shown as hexadecimal text, are neither inserted nor updated.
#include "data/panel_commands.h"
#include "data/session_windows.h"

#include "controls/controls.h"
#include "shell/shell.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int16_t SQL_BIT = -7;

bool refuse(HWND form_window)
{
    keep_first_error(form_window, FORM_PANEL_ID, PANEL_VALUE_NOT_A_NUMBER);
    return false;
}

// What an empty value is written as: NULL, 0 for a bit column.
const char* empty_value(PanelRecord* panel, int column)
{
    return panel_columns(panel)[column].sql_type == SQL_BIT ? "0" : "NULL";
}

// The column's value on the first line as an insert writes it: its term
// without the operator. False when it is refused.
bool insert_value(PanelRecord* panel, int column, std::string* value)
{
    int kind = build_where_term(panel, column, value, 0, 0);
    if (kind == TERM_REFUSED)
        return false;
    size_t start = value->find_first_not_of(" =><!");
    if (kind == TERM_LIKE || start == std::string::npos)
        *value = empty_value(panel, column);
    else
        value->erase(0, start);
    return true;
}

// The items one a line, " ," after each but the last.
void append_list(RequestText* request, const std::vector<std::string>& items)
{
    for (size_t i = 0; i < items.size(); ++i)
        request->append(items[i] + (i + 1 < items.size() ? " ," : ""));
}

bool build_insert_statement(PanelRecord* panel, std::string* text)
{
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (int c = 0; c < panel->table_column_count; ++c) {
        if (column_is_binary(panel, c))
            continue;
        std::string value;
        if (!insert_value(panel, c, &value))
            return false;
        names.push_back(column_name(panel, c));
        values.push_back(value);
    }
    RequestText request;
    request.append("insert into " + table_name(panel) + " (");
    append_list(&request, names);
    request.append(")");
    request.append(" values (");
    append_list(&request, values);
    request.append(")");
    *text = request.text();
    return true;
}

// Inserts the first line's values as a new row; with `request_new_row`
// the row is then fetched by its key terms when the session took it. 1
// when sent or vetoed; 0 when the panel has no key columns (it is cleared)
// or a value is refused.
int insert_from_objects(HWND form_window, bool request_new_row)
{
    PanelRecord* panel = find_panel(form_window, FORM_PANEL_ID);
    if (!panel)
        return 0;
    if (panel->key_column_count == 0) {
        clear_panel(form_window, FORM_PANEL_ID);
        return 0;
    }
    std::string text;
    if (!build_insert_statement(panel, &text))
        return refuse(form_window);
    set_object_text(form_window, panel->request_object, text);
    if (!raise_panel_event(form_window, FORM_PANEL_ID, PanelName(*panel).text, PANEL_GROUP_DATA,
                           PANEL_BEFORE_INSERT))
        return 1;
    if (!(panel = find_panel(form_window, FORM_PANEL_ID)))
        return 0;
    int session = panel->query_session;
    if (run_form_statement(form_window, panel->work_table, text, 0) != 0)
        tell_refusal(form_window, session_refusal(form_window, session));
    else if (request_new_row)
        panel_form_request(form_window, false);
    return 1;
}

// Reads the row of the line's key terms back into the row table's row of
// that line, the line's objects marked unchanged: the rows read, 0 when
// the line has no key term.
int reread_line(HWND form_window, int line)
{
    PanelRecord* panel = find_panel(form_window, FORM_PANEL_ID);
    if (!panel)
        return 0;
    RequestText request;
    request.append("select ");
    for (int c = 0; c < panel->table_column_count; ++c) {
        request.append(column_name(panel, c) + (c + 1 < panel->table_column_count ? " ," : ""));
        if (BoundObject* objects = column_objects(panel_columns(panel)[c]);
            objects && line < panel_columns(panel)[c].object_count)
            objects[line].flags = static_cast<WORD>((objects[line].flags & ~BOUND_CHANGED) | BOUND_UNCHANGED);
    }
    request.append(" from " + table_name(panel));
    int keys = append_key_terms(panel, line, 0, false, &request);
    if (keys <= 0)
        return keys < 0 ? refuse(form_window) : 0;
    run_form_statement(form_window, panel->work_table, request.text(), 0);
    if (!(panel = find_panel(form_window, FORM_PANEL_ID)))
        return 0;
    int read = api_get_row_count(form_window, API_OBJECT_ID(panel->work_table));
    if (read <= 0)
        return 0;
    copy_work_row(form_window, panel, panel->top_row + line);
    return read;
}

// How many rows the key condition of `counting` (a "select count(*)")
// names, counted on the query session; -1 when the count cannot be read,
// and the statement then goes to tell its own failure.
long rows_of_key(HWND form_window, const RequestText& counting)
{
    PanelRecord* panel = find_panel(form_window, FORM_PANEL_ID);
    if (!panel || run_form_statement(form_window, panel->work_table, counting.text(), 0) != 0 ||
        !(panel = find_panel(form_window, FORM_PANEL_ID)))
        return -1;
    std::string count = table_cell_text(form_window, object_index_of(form_window, panel->work_table), 1, 1);
    return count.empty() ? -1 : std::atol(count.c_str());
}

RequestText key_count_of(PanelRecord* panel)
{
    RequestText counting;
    counting.append("select count(*) from " + table_name(panel));
    return counting;
}

std::string several_rows_text(int row, long rows)
{
    return "The key of row " + std::to_string(row) + " names " + std::to_string(rows) + " rows: nothing was changed";
}

enum class LineUpdate { None, Built, Refused };

// The update of the line: its objects' terms as the new values, the keys
// its row was fetched with as the condition. None when the line shows no
// fetched row. `counting` gets the same condition.
LineUpdate build_line_update(HWND form_window, PanelRecord* panel, int line, std::string* text,
                             RequestText* counting)
{
    auto refused = [&] {
        refuse(form_window);
        return LineUpdate::Refused;
    };
    RequestText request;
    request.append("update " + table_name(panel) + " set ");
    int rows = object_index_of(form_window, panel->row_table);
    int row = panel->top_row + line;
    std::string table = row_table_name(form_window, *panel);
    // The value a fetched cell holds, as a reference to the cell: NULL for
    // an empty one. A column written without quotes goes in as it is, so
    // its value must be a number (SQLite keeps any text in a number
    // column): nothing for one that is not.
    auto fetched = [&](int column) -> std::optional<std::string> {
        std::string value = table_cell_text(form_window, rows, row, column + 1);
        if (value.empty())
            return std::string(empty_value(panel, column));
        std::string cell = "~" + table + "(" + std::to_string(row) + "," + std::to_string(column + 1) + ")~";
        if (!column_is_unquoted(panel, column))
            return "'" + cell + "'";
        return is_sql_number(value.c_str()) ? std::optional<std::string>(cell) : std::nullopt;
    };
    std::string term;
    bool is_first = true;
    for (int c = 0; c < panel->table_column_count; ++c) {
        if (column_is_binary(panel, c))
            continue;
        // A column whose object the user left alone keeps what the database
        // holds: a Data Field cannot show every value (its null stands for
        // 2147483647), and no object shows a letter that Windows-1252 lacks.
        if (is_left_alone(form_window, panel, c, line, table_cell_text(form_window, rows, row, c + 1))) {
            term = "= " + column_name(panel, c);
        } else if (build_where_term(panel, c, &term, 0, line) == TERM_REFUSED) {
            return refused();
        }
        if (term.empty())
            term = std::string("= ") + empty_value(panel, c);
        request.append((is_first ? " " : ",") + column_name(panel, c) + " " + term);
        is_first = false;
    }
    for (int k = 0; k < panel->key_column_count; ++k) {
        int column = panel->key_columns[k];
        if (table_cell_text(form_window, rows, row, column + 1).empty())
            continue;
        std::optional<std::string> value = fetched(column);
        if (!value)
            return refused();
        request.condition(column_name(panel, column) + " = " + *value);
        counting->condition(column_name(panel, column) + " = " + *value);
    }
    *text = request.text();
    return request.has_condition() ? LineUpdate::Built : LineUpdate::None;
}

// The change flags of the line's objects, column by column.
std::vector<WORD> line_flags(PanelRecord* panel, int line)
{
    std::vector<WORD> flags;
    for (int c = 0; c < panel->table_column_count; ++c) {
        const BoundObject* bound = line_object(panel, c, line);
        flags.push_back(bound ? bound->flags : 0);
    }
    return flags;
}

void set_line_flags(PanelRecord* panel, int line, const std::vector<WORD>& flags)
{
    for (int c = 0; c < panel->table_column_count && c < static_cast<int>(flags.size()); ++c) {
        BoundObject* objects = column_objects(panel_columns(panel)[c]);
        if (objects && line < panel_columns(panel)[c].object_count)
            objects[line].flags = flags[static_cast<size_t>(c)];
    }
}

// Shows the page again with the values typed on the lines kept: they go
// into the row table for the show, and the rows then get back the cells
// they were fetched with, which the next update finds its rows by. The
// kept lines' objects stay marked as the user changed them, so that the
// next update sends what they hold.
void show_page_keeping_lines(HWND form_window, const std::vector<int>& lines)
{
    PanelRecord* panel = find_panel(form_window, FORM_PANEL_ID);
    if (!panel)
        return;
    std::vector<std::vector<std::string>> fetched;
    std::vector<std::vector<WORD>> flags;
    for (int line : lines) {
        flags.push_back(line_flags(panel, line));
        int rows = object_index_of(form_window, panel->row_table);
        int row = panel->top_row + line;
        std::vector<std::string>& cells = fetched.emplace_back();
        for (int c = 0; c < panel->table_column_count; ++c)
            cells.push_back(table_cell_text(form_window, rows, row, c + 1));
        take_line_values(form_window, FORM_PANEL_ID, row, true);
        if (!(panel = find_panel(form_window, FORM_PANEL_ID)))
            return;
    }
    show_panel_rows(form_window, FORM_PANEL_ID);
    if (!(panel = find_panel(form_window, FORM_PANEL_ID)))
        return;
    int rows = object_index_of(form_window, panel->row_table);
    for (size_t n = 0; n < lines.size(); ++n) {
        for (size_t c = 0; c < fetched[n].size(); ++c)
            table_set_cell(form_window, rows, panel->top_row + lines[n], static_cast<int>(c) + 1, fetched[n][c].c_str());
        if ((panel = find_panel(form_window, FORM_PANEL_ID)) != nullptr)
            set_line_flags(panel, lines[n], flags[n]);
    }
}

int update_from_objects(HWND form_window)
{
    TabDataSeparator separator;
    PanelRecord* panel = find_panel(form_window, FORM_PANEL_ID);
    std::vector<int> unsent;
    std::optional<std::string> refusal;
    for (int line = 0; panel && line < panel->visible_rows; ++line) {
        std::string text;
        RequestText counting = key_count_of(panel);
        LineUpdate update = build_line_update(form_window, panel, line, &text, &counting);
        if (update == LineUpdate::Refused) {
            MessageBeep(0);
            unsent.push_back(line);
        }
        if (update == LineUpdate::Built) {
            set_object_text(form_window, panel->request_object, text);
            if (raise_panel_event(form_window, FORM_PANEL_ID, PanelName(*panel).text, PANEL_GROUP_DATA,
                                  PANEL_BEFORE_UPDATE) &&
                (panel = find_panel(form_window, FORM_PANEL_ID)) != nullptr) {
                int session = panel->query_session;
                int row = panel->top_row + line;
                if (long rows = rows_of_key(form_window, counting); rows > 1) {
                    if (!refusal)
                        refusal = several_rows_text(row, rows);
                    unsent.push_back(line);
                } else if (!(panel = find_panel(form_window, FORM_PANEL_ID))) {
                    break;
                } else if (run_form_statement(form_window, panel->work_table, text, 0) != 0) {
                    if (!refusal)
                        refusal = session_refusal(form_window, session);
                    unsent.push_back(line);
                } else if (statement_changed_a_row(form_window, FORM_PANEL_ID, session)) {
                    reread_line(form_window, line);
                } else {
                    if (!refusal)
                        refusal = concurrent_change_text(row, ROW_GONE);
                    unsent.push_back(line);
                }
            }
        }
        panel = find_panel(form_window, FORM_PANEL_ID);
    }
    show_page_keeping_lines(form_window, unsent);
    // One box for the command, with the first line's refusal.
    if (refusal)
        tell_refusal(form_window, *refusal);
    return 1;
}

// The fetched row on the first line leaves the row table; the page shows
// the row that takes its place, the one before when it was the last.
void drop_top_row(HWND form_window)
{
    PanelRecord* panel = find_panel(form_window, FORM_PANEL_ID);
    api_delete_item(form_window, API_OBJECT_ID(panel->row_table), static_cast<int16_t>(panel->top_row));
    if (!(panel = find_panel(form_window, FORM_PANEL_ID)))
        return;
    bool was_last = panel->top_row >= panel->row_count;
    --panel->row_count;
    if (was_last)
        --panel->top_row;
    if (panel->row_count == 0) {
        panel->top_row = panel->has_rows = 0;
        clear_panel(form_window, FORM_PANEL_ID);
        return;
    }
    set_panel_top_row(form_window, FORM_PANEL_ID, panel->top_row);
    show_panel_rows(form_window, FORM_PANEL_ID);
}

} // namespace

int panel_form_insert(HWND form_window)
{
    if (!begin_form_command(form_window))
        return 0;
    clear_panel_rows(form_window, FORM_PANEL_ID);
    return insert_from_objects(form_window, false);
}

int panel_form_update(HWND form_window)
{
    PanelRecord* panel = begin_form_command(form_window);
    if (!panel)
        return 0;
    return panel->has_rows ? update_from_objects(form_window) : insert_from_objects(form_window, true);
}

int panel_form_delete(HWND form_window)
{
    PanelRecord* panel = begin_form_command(form_window);
    if (!panel || !panel->has_rows || panel->top_row == 0 || panel->key_column_count == 0)
        return 0;
    RequestText request;
    request.append("delete from " + table_name(panel) + " ");
    int keys = append_key_terms(panel, 0, 0, false, &request);
    if (keys <= 0)
        return keys < 0 ? refuse(form_window) : 0;
    RequestText counting = key_count_of(panel);
    append_key_terms(panel, 0, 0, false, &counting);
    set_object_text(form_window, panel->request_object, request.text());
    bool go_ahead =
        raise_panel_event(form_window, FORM_PANEL_ID, PanelName(*panel).text, PANEL_GROUP_DATA, PANEL_BEFORE_DELETE);
    long rows = go_ahead ? rows_of_key(form_window, counting) : -1;
    if (rows == 0 || rows > 1) {
        // A row that another program deleted, or a key that the session
        // cannot write back, matches none: the row stays on the form.
        if (rows == 0)
            keep_first_error(form_window, FORM_PANEL_ID, PANEL_NO_ROW_MATCHED);
        show_panel_rows(form_window, FORM_PANEL_ID);
        if ((panel = find_panel(form_window, FORM_PANEL_ID)) != nullptr)
            tell_refusal(form_window, rows == 0 ? concurrent_change_text(panel->top_row, ROW_GONE)
                                                : several_rows_text(panel->top_row, rows));
        return 0;
    }
    if (go_ahead && (panel = find_panel(form_window, FORM_PANEL_ID)) != nullptr &&
        run_form_statement(form_window, panel->work_table, request.text(), 0) == 0 &&
        statement_changed_a_row(form_window, FORM_PANEL_ID, panel->query_session) && reread_line(form_window, 0) == 0) {
        drop_top_row(form_window);
        return 1;
    }
    show_panel_rows(form_window, FORM_PANEL_ID);
    return 0;
}
