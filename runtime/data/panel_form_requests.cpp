// The FORM commands that make panel 1 and read its rows: SQLACCESS, the
// request by the key fields (falling back to query by form) and paging
// that wraps around; with what the commands that change rows share.
#include "data/panel_commands.h"

#include <cstring>

namespace {

// Fetches rows into panel 1 and pages through them for the FORM commands. A request first builds
// its whole text from the master's link terms and the key terms, with the query terms as a
// fallback when no condition came out; then it clears the old rows, runs the statement and shows
// the first page. Requests and paging start at begin_form_command and look the panel up again by
// id after calls that may have removed it.
bool fits_form_commands(const char* table) { return std::strlen(table) <= FORM_TABLE_NAME_LENGTH; }

// "select " and the table columns.
void append_select(PanelRecord* panel, RequestText* request)
{
    request->append("select ");
    append_table_columns(panel, request);
    request->append(" from " + table_name(panel));
}

// The master's link values as conditions: false when one is empty.
bool append_master_terms(PanelRecord* panel, RequestText* request)
{
    if (panel->master_id < 0)
        return true;
    PanelRecord* master = find_panel(panel->master_form_window, panel->master_id);
    if (!master)
        return true;
    std::string term;
    for (int pair = 0; pair < panel->link_count; ++pair) {
        build_where_term(master, panel->master_link_columns[pair], &term, 1, 0);
        // One empty link value gives up the whole request, and panel_form_request then returns 0
        // with the old rows still in place.
        if (term.empty())
            return false;
        request->condition(column_name(panel, panel->detail_link_columns[pair]) + " " + term);
    }
    return true;
}

// The request's text: false when the master's link has no value.
bool build_form_request(PanelRecord* panel, bool query_fallback, std::string* text)
{
    RequestText request;
    append_select(panel, &request);
    if (!append_master_terms(panel, &request))
        return false;
    // Negative means an empty key under query_fallback, or a refused key value in either mode; 0
    // means that no key was filled.
    if (append_key_terms(panel, 0, 1, query_fallback, &request) < 0) {
        // A key left empty: the filled fields choose the rows instead.
        request = RequestText();
        append_select(panel, &request);
    }
    // A master condition alone counts too, so with a link and no key filled the query terms stay
    // out unless the fallback restarted the text.
    if (!request.has_condition())
        append_query_terms(panel, &request);
    *text = request.text();
    return true;
}

} // namespace

PanelRecord* begin_form_command(HWND form_window)
{
    PanelRecord* panel = begin_panel_operation(form_window, FORM_PANEL_ID);
    return panel && fits_form_commands(panel->table) ? panel : nullptr;
}

DWORD form_panel_access(HWND form_window, const char* key_columns, const char* table)
{
    if (!fits_form_commands(table))
        return 0;
    DWORD handle = panel_access(form_window, FORM_PANEL_ID, "", 1, key_columns, table);
    if (handle)
        panel_set_options(handle, FORM_PANEL_OPTIONS);
    return handle;
}

// Returns how many key conditions it wrote, or -1 for a refused value or, with stop_at_empty, an
// empty one. Of three keys with the second empty, it returns 2 without stop_at_empty and -1 with
// it; the first key's condition is then already in request, so the caller has to discard that
// text.
int append_key_terms(PanelRecord* panel, int line, int query_mode, bool stop_at_empty, RequestText* request)
{
    int written = 0;
    std::string term;
    for (int k = 0; k < panel->key_column_count; ++k) {
        int column = panel->key_columns[k];
        if (build_where_term(panel, column, &term, query_mode, line) == TERM_REFUSED)
            return -1;
        if (term.empty()) {
            if (stop_at_empty)
                return -1;
            continue;
        }
        request->condition(column_name(panel, column) + " " + term);
        ++written;
    }
    return written;
}

// 0 also comes back when the panel is gone, so it does not prove that the statement ran.
LONG run_form_statement(HWND form_window, int target, const std::string& statement, DWORD maximum_rows)
{
    PanelRecord* panel = find_panel(form_window, FORM_PANEL_ID);
    if (!panel)
        return 0;
    set_object_text(form_window, panel->request_object, statement);
    LONG status = run_request_object(form_window, *panel, panel->query_session, target, maximum_rows);
    keep_first_error(form_window, FORM_PANEL_ID, status);
    return status;
}

LONG panel_form_request(HWND form_window, bool query_fallback, std::string* refusal)
{
    PanelRecord* panel = begin_form_command(form_window);
    std::string text;
    if (!panel || !build_form_request(panel, query_fallback, &text))
        return 0;
    panel_apply(panel_handle(form_window, FORM_PANEL_ID), PANEL_MODE_REVERT);
    clear_panel_rows(form_window, FORM_PANEL_ID);
    if (!(panel = find_panel(form_window, FORM_PANEL_ID)))
        return 0;
    // The handler finds the statement in the request object, but run_form_statement writes text
    // there again, so a handler's edit does not reach the session.
    set_object_text(form_window, panel->request_object, text);
    // The request goes ahead whatever the handler says.
    raise_panel_event(form_window, FORM_PANEL_ID, PanelName(*panel).text, PANEL_GROUP_DATA, PANEL_BEFORE_REQUEST);
    if (!(panel = find_panel(form_window, FORM_PANEL_ID)))
        return 0;
    // Taken now because the panel may be gone when the refusal is read.
    int session = panel->query_session;
    if (run_form_statement(form_window, panel->row_table, text, PANEL_ROW_LIMIT) != 0 && refusal)
        *refusal = session_refusal(form_window, session);
    if (!(panel = find_panel(form_window, FORM_PANEL_ID)))
        return 0;
    int rows = api_get_row_count(form_window, API_OBJECT_ID(panel->row_table));
    panel->row_count = static_cast<WORD>(rows > 0 ? rows : 0);
    panel->top_row = panel->has_rows = rows > 0 ? 1 : 0;
    LONG fetched = panel->row_count;
    show_panel_rows(form_window, FORM_PANEL_ID);
    return fetched;
}

int page_form_panel(HWND form_window, int pages)
{
    if (!begin_form_command(form_window))
        return 0;
    take_changes_and_apply(form_window, FORM_PANEL_ID);
    PanelRecord* panel = find_panel(form_window, FORM_PANEL_ID);
    if (!panel)
        return 0;
    // With 25 rows, 10 lines and top row 21, the next page would be 31, past the end, so the top
    // wraps to 1; one page back from 1 gives -9, so it wraps to 25, the last row.
    LONG top = panel->row_count == 0 ? 1 : static_cast<LONG>(panel->top_row) + pages * panel->visible_rows;
    if (top <= 0)
        top = panel->row_count;
    else if (top > panel->row_count)
        top = 1;
    panel->top_row = static_cast<WORD>(top);
    show_panel_rows(form_window, FORM_PANEL_ID);
    return 1;
}
