// The result window "sqlresu": at its open it runs the request that the
// window opening it saved in "request.txt" into its grid "resultable", or
// closes when the session refuses it, saying why as the builder's other
// refusals do. A request that creates a view shows
// the view's rows, and the main menu's catalog is read again so that the
// view is listed. Its Print buttons print the rows with a report
// description.
#include "builder_handlers.h"

#include "builder_utilities.h"
#include "catalog_lists.h"
#include "object_text.h"
#include "result_printing.h"
#include "result_window.h"

#include "native_api.h"
#include "shell/shell.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr int16_t OPEN_ID = 3;
constexpr int16_t PRINT_FIRST_ROW_ID = 9;
constexpr int16_t PRINT_ALL_ID = 10;

constexpr char REQUEST[] = "sqlrequest";
constexpr char RESULTS[] = "resultable";
constexpr char CREATE_VIEW[] = "create view";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end of the part of a name that starts at `at`: a quoted identifier
// runs to its closing quote (a doubled quote inside it is one), so that its
// blanks belong to it; any other part to a blank, '(', '"' or '.'.
size_t name_part_end(const std::string& text, size_t at)
{
    if (at < text.size() && text[at] == '"') {
        for (++at; at < text.size(); ++at) {
            if (text[at] != '"')
                continue;
            if (at + 1 < text.size() && text[at + 1] == '"')
                ++at;
            else
                return at + 1;
        }
        return at;
    }
    while (at < text.size() && !is_blank(text[at]) && text[at] != '(' && text[at] != '"' && text[at] != '.')
        ++at;
    return at;
}

void run_saved_request(HWND window)
{
    if (!api_load(window, REQUEST, REQUEST_FILE)) {
        api_close(window);
        return;
    }
    api_sqlrequest(window, RESULTS, REQUEST);
    if (api_sql_first_session_msg6(window, 0) != 0) {
        // A request file gone leaves no statement that the session refused.
        if (object_text(window, REQUEST).find_first_not_of(" \t\r\n") != std::string::npos)
            tell_refused_statement(window);
        api_close(window);
        return;
    }
    std::string view = created_view_name(object_text(window, REQUEST));
    if (!view.empty()) {
        // A quoted text is a statement of its own, not an object's name.
        std::string statement = "\"select * from " + view + "\"";
        api_sqlrequest(window, RESULTS, statement.c_str());
        load_catalog_profile();
    }
    api_show(window, RESULTS);
}

} // namespace

std::string created_view_name(const std::string& request)
{
    size_t start = 0;
    while (start < request.size() && is_blank(request[start]))
        ++start;
    size_t length = std::strlen(CREATE_VIEW);
    if (request.size() - start < length || strncasecmp(request.c_str() + start, CREATE_VIEW, length) != 0)
        return "";
    size_t name = start + length;
    if (name < request.size() && !is_blank(request[name]))
        return ""; // "create viewer ..."
    while (name < request.size() && is_blank(request[name]))
        ++name;
    size_t end = name_part_end(request, name);
    while (end < request.size() && request[end] == '.')
        end = name_part_end(request, end + 1);
    return request.substr(name, end - name);
}

int open_result_window(HWND window, const char* request, int16_t anchor_id)
{
    if (!api_save(window, request, REQUEST_FILE))
        return 0;
    return api_popup(window, anchor_id, RESULT_FORM) ? 1 : 0;
}

void handle_result_window(HWND window, int16_t id)
{
    if (id == OPEN_ID)
        run_saved_request(window);
    else if (id == PRINT_FIRST_ROW_ID)
        print_result_table(window, 1);
    else if (id == PRINT_ALL_ID)
        print_result_table(window, 0);
}
