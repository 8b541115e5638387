// The panel's request: the select of its table columns with the conditions
// of the master link, the extra where text and the query-by-form terms,
// and the order, written line by line into the request object; run on the
// query session into the row table, whose first page is then shown.
//
// The request object's text goes to the session by the statement text
// rules, so a term that refers to an object ("='~name~'") sends that
// object's value, as a host variable when it is long.
#include "data/panels.h"

#include "shell/shell.h"

#include <cstring>
#include <vector>

namespace {

bool refuse(PanelRecord* panel)
{
    panel->last_error = PANEL_VALUE_NOT_A_NUMBER;
    return false;
}

// The condition of one link pair: the master column's term on its only
// line, or the IN list of its lines that hold a value. False when no line
// does, or when a value is refused.
bool append_link_pair(PanelRecord* master, int master_column, PanelRecord* detail, const std::string& detail_column,
                      RequestText* request)
{
    WORD lines = panel_columns(master)[master_column].object_count;
    std::string term;
    if (lines <= 1) {
        int result = build_where_term(master, master_column, &term, 0, 0);
        if (result == TERM_REFUSED)
            return refuse(detail);
        if (term.empty())
            return false;
        request->condition(detail_column + " " + term);
        return true;
    }
    bool listed = false;
    for (int line = 0; line < lines; ++line) {
        if (build_where_term(master, master_column, &term, 0, line) == TERM_REFUSED)
            return refuse(detail);
        if (term.empty())
            continue;
        // The term's operator gives way to the list's blank or comma.
        term[0] = listed ? ',' : ' ';
        if (listed)
            request->append(term);
        else
            request->condition(detail_column + " in (" + term);
        listed = true;
    }
    if (listed)
        request->append(")");
    return listed;
}

bool append_master_link(PanelRecord* detail, RequestText* request)
{
    if (detail->master_id < 0 || detail->display_mode > 0)
        return true;
    PanelRecord* master = find_panel(detail->master_form_window, detail->master_id);
    if (!master)
        return true;
    for (int pair = 0; pair < detail->link_count; ++pair) {
        std::string name = column_name(detail, detail->detail_link_columns[pair]);
        if (!append_link_pair(master, detail->master_link_columns[pair], detail, name, request))
            return false;
    }
    return true;
}

} // namespace

void append_table_columns(PanelRecord* panel, RequestText* request)
{
    for (int c = 0; c < panel->table_column_count; ++c)
        request->append(column_name(panel, c) + (c + 1 < panel->table_column_count ? " ," : ""));
}

void append_query_terms(PanelRecord* panel, RequestText* request)
{
    std::string term;
    for (int c = 0; c < panel->table_column_count; ++c) {
        build_where_term(panel, c, &term, 1, 0);
        if (!term.empty())
            request->condition(column_name(panel, c) + " " + term);
    }
}

int build_panel_request(HWND form_window, int id)
{
    PanelRecord* panel = begin_panel_operation(form_window, id);
    if (!panel || panel->table_column_count == 0)
        return 0;
    set_object_text(form_window, panel->request_object, "");
    RequestText request;
    request.append("select ");
    append_table_columns(panel, &request);
    request.append(" from " + table_name(panel));
    if (!append_master_link(panel, &request))
        return 0;
    if (panel->where_text[0]) {
        request.condition("");
        request.append(panel->where_text);
    }
    if (panel->state & PANEL_QUERY_MODE)
        append_query_terms(panel, &request);
    if (panel->order_by_text[0])
        request.append(std::string(" order by ") + panel->order_by_text);
    set_object_text(form_window, panel->request_object, request.text());
    return 1;
}

LONG run_panel_request(HWND form_window, int id)
{
    PanelRecord* panel = begin_panel_operation(form_window, id);
    if (!panel)
        return 0;
    HGLOBAL copy = new_text_block(object_text(form_window, panel->request_object));
    if (!copy)
        return 0;
    if (panel->last_request)
        GlobalFree(panel->last_request);
    panel->last_request = copy;
    if (panel->state & PANEL_QUERY_MODE)
        clear_panel_contents(form_window, id, PANEL_MODE_REVERT);
    else
        apply_before_request(form_window, id);
    if (!(panel = find_panel(form_window, id)))
        return 0;
    // An apply may have used the request object for its own statements.
    set_object_text(form_window, panel->request_object, text_of_handle(panel->last_request));
    if (!raise_panel_event(form_window, id, PanelName(*panel).text, PANEL_GROUP_DATA, PANEL_BEFORE_REQUEST))
        return 0;
    set_query_mode(form_window, id, 0);
    if (!(panel = find_panel(form_window, id)))
        return 0;
    LONG error = run_request_object(form_window, *panel, panel->query_session, panel->row_table, PANEL_ROW_LIMIT);
    if (!(panel = find_panel(form_window, id)))
        return 0;
    if (error != 0 && panel->last_error == 0)
        panel->last_error = error;
    int rows = api_get_row_count(form_window, API_OBJECT_ID(panel->row_table));
    panel->row_count = static_cast<WORD>(rows > 0 ? rows : 0);
    panel->top_row = panel->has_rows = rows > 0 ? 1 : 0;
    set_panel_top_row(form_window, id, PANEL_FIRST_ROW);
    show_panel_rows(form_window, id);
    if (!(panel = find_panel(form_window, id)))
        return 0;
    if (error != 0)
        panel->last_error = error;
    LONG fetched = panel->row_count;
    raise_panel_event(form_window, id, PanelName(*panel).text, PANEL_GROUP_DATA, PANEL_AFTER_REQUEST);
    return fetched;
}

LONG request_panel(HWND form_window, int id)
{
    if (build_panel_request(form_window, id))
        return run_panel_request(form_window, id);
    clear_panel_rows(form_window, id);
    clear_panel_contents(form_window, id, PANEL_MODE_REVERT);
    return 0;
}

int panel_build_request(DWORD handle) { return build_panel_request(panel_form_of(handle), panel_id_of(handle)); }

LONG panel_run_request(DWORD handle) { return run_panel_request(panel_form_of(handle), panel_id_of(handle)); }

LONG panel_request(DWORD handle)
{
    return find_panel_by_handle(handle) ? request_panel(panel_form_of(handle), panel_id_of(handle)) : 0;
}

LONG panel_rerun(DWORD handle)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    if (!panel || !panel->last_request || panel->request_object < 0)
        return 0;
    HWND form_window = panel->form_window;
    set_object_text(form_window, panel->request_object, text_of_handle(panel->last_request));
    return run_panel_request(form_window, panel->id);
}
