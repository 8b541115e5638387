// Running the statements of a change form on SQL session 1 and showing the
// changed table afterwards (see change_forms.h).
#include "change_forms.h"

#include "builder_utilities.h"

#include "change_steps.h"
#include "object_text.h"
#include "result_window.h"
#include "sql_names.h"

#include "native_api.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int16_t QUERY_SESSION = 1;
constexpr char STATEMENT_END = ';';
constexpr char SHOWN_STATEMENT[] = "sqlrequest2";

// The list's lines whole, trailing blanks cut: a line that holds a long
// value is longer than one read of an item gives.
std::vector<std::string> lines_of(HWND window, const char* list)
{
    std::string text = object_text(window, list);
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        lines.push_back(line);
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// The statement collected in the work list, named as the object that holds
// it: 1 when the session reports success.
int run_collected_statement(HWND window, const char* work)
{
    api_sql_execute_all(window, QUERY_SESSION, "", work);
    return last_statement_failed(window) ? 0 : 1;
}

} // namespace

bool first_line_is_empty(HWND window, const char* list)
{
    char text[STATEMENT_LINE_LIMIT] = "";
    if (api_get_row_count(window, list) > 0)
        api_get_value(window, list, text, 1, 1);
    return !text[0];
}

bool last_statement_failed(HWND window) { return api_sql_first_session_msg6(window, 0) != 0; }

bool conclude_change(HWND window, bool change_made)
{
    if (!change_made) {
        tell_refused_statement(window);
        run_failure_step(window);
        return false;
    }
    run_change_step(window);
    if (!last_statement_failed(window))
        return true;
    tell_refused_statement(window);
    return false;
}

int execute_statement_list(HWND window, const char* source, const char* work)
{
    api_clear(window, work);
    bool collected = false;
    std::vector<std::string> lines = lines_of(window, source);
    for (size_t row = 0; row < lines.size(); ++row) {
        std::string& line = lines[row];
        bool ends_statement = row + 1 == lines.size();
        if (!line.empty() && line.back() == STATEMENT_END) {
            line.pop_back();
            ends_statement = true;
        }
        if (!line.empty()) {
            api_add_item(window, work, line.c_str());
            collected = true;
        }
        if (!ends_statement || !collected)
            continue;
        if (!run_collected_statement(window, work))
            return 0;
        api_clear(window, work);
        collected = false;
    }
    return 1;
}

void show_changed_table(HWND window, const char* table, int16_t anchor_id)
{
    std::string statement = "select * from " + sql_table_name(table);
    api_clear(window, SHOWN_STATEMENT);
    api_display(window, SHOWN_STATEMENT, statement.c_str());
    open_result_window(window, SHOWN_STATEMENT, anchor_id);
}
