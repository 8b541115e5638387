// The SQL commands of object actions: connecting a session to the default
// data source (SQLCONNECT, SQLCONNECT2), a statement into an object
// (SQLREQUEST), and the FORM commands on panel 1 of the form window
// (panel_commands.h), with the statement option that FORMUPDATE,
// FORMDELETE and FORMINSERT take. FORMREQUEST says in a box why the
// database refused its request.
#include "data/panel_commands.h"
#include "data/session_windows.h"

#include "ferrovat/builtin_table.h"

#include "win/user.h"

namespace {

// Creates the slot's window when it is free, then connects it to the
// default data source (or the one chosen before).
void connect_default(int session)
{
    HWND& slot = session_windows[session - 1];
    if (slot == 0)
        slot = create_session_window();
    if (slot)
        SendMessage(slot, SESSION_CONNECT_DEFAULT, session_owner(), 0);
}

// SQLCONNECT2: the session number of the second argument, else of the
// first, kept within 1 to 9.
int session_of_arguments(NameOrId first, const char* second)
{
    const char* text = *second != '\0' || first.is_id() ? second : first.text;
    int session = leading_integer(text);
    return session < 1 ? 1 : session > max_sql_sessions ? max_sql_sessions : session;
}

enum class StatementTime { None, Before, After };

const char* skip_blanks(const char* text)
{
    while (*text == ' ')
        ++text;
    return text;
}

// "<digit> /B" or "<digit>/a": the session and when its statement runs.
StatementTime parse_statement_option(const char* option, int* session)
{
    if (*option < '0' || *option > '9')
        return StatementTime::None;
    *session = *option - '0';
    const char* p = skip_blanks(option + 1);
    if (*p != '/')
        return StatementTime::None;
    switch (p[1]) {
    case 'B':
    case 'b': return StatementTime::Before;
    case 'A':
    case 'a': return StatementTime::After;
    }
    return StatementTime::None;
}

void run_panel_command(HWND form_window, WORD command)
{
    if (command == code_of(ActionCode::FormUpdate))
        panel_form_update(form_window);
    else if (command == code_of(ActionCode::FormDelete))
        panel_form_delete(form_window);
    else if (command == code_of(ActionCode::FormInsert))
        panel_form_insert(form_window);
}

const char* text_of(NameOrId argument) { return argument.is_id() ? "" : argument.text; }

// FORMREQUEST: a request that the database refused (a column another
// program dropped, a lost connection) leaves the form as empty as one that
// found no row, so a box says why.
void request_form_rows(HWND form_window)
{
    std::string refusal;
    panel_form_request(form_window, true, &refusal);
    if (!refusal.empty())
        tell_refusal(form_window, refusal);
}

struct SqlCommand {
    ActionCode code;
    void (*run)(HWND form_window, NameOrId first, const char* second);
};

void run_with_statement(HWND form_window, ActionCode code, NameOrId first, const char* second)
{
    run_panel_command_with_statement(form_window, code_of(code), text_of(first), second);
}

DWORD form_panel(HWND form_window) { return panel_handle(form_window, FORM_PANEL_ID); }

constexpr SqlCommand sql_commands[] = {
    {ActionCode::SqlConnect, [](HWND, NameOrId, const char*) { connect_default(1); }},
    {ActionCode::SqlConnect2,
     [](HWND, NameOrId first, const char* second) { connect_default(session_of_arguments(first, second)); }},
    {ActionCode::SqlRequest,
     [](HWND form_window, NameOrId first, const char* second) {
         execute_sql(form_window, 1, first, second, SQL_REQUEST_ROW_LIMIT);
     }},
    {ActionCode::FormRequest, [](HWND form_window, NameOrId, const char*) { request_form_rows(form_window); }},
    {ActionCode::FormUpdate,
     [](HWND form_window, NameOrId first, const char* second) {
         run_with_statement(form_window, ActionCode::FormUpdate, first, second);
     }},
    {ActionCode::FormDelete,
     [](HWND form_window, NameOrId first, const char* second) {
         run_with_statement(form_window, ActionCode::FormDelete, first, second);
     }},
    {ActionCode::FormInsert,
     [](HWND form_window, NameOrId first, const char* second) {
         run_with_statement(form_window, ActionCode::FormInsert, first, second);
     }},
    {ActionCode::FormNext, [](HWND form_window, NameOrId, const char*) { page_form_panel(form_window, 1); }},
    {ActionCode::FormPrior, [](HWND form_window, NameOrId, const char*) { page_form_panel(form_window, -1); }},
    {ActionCode::FormClear, [](HWND form_window, NameOrId, const char*) { panel_clear(form_panel(form_window)); }},
    {ActionCode::FormFirst, [](HWND form_window, NameOrId, const char*) { panel_first(form_panel(form_window)); }},
    {ActionCode::FormLast, [](HWND form_window, NameOrId, const char*) { panel_last(form_panel(form_window)); }},
    {ActionCode::SqlAccess,
     [](HWND form_window, NameOrId first, const char* second) {
         form_panel_access(form_window, text_of(first), second);
     }},
};

} // namespace

int run_sql_action(HWND form_window, int, WORD code, NameOrId first, const char* second)
{
    for (const SqlCommand& command : sql_commands) {
        if (code_of(command.code) == code)
            command.run(form_window, first, second ? second : "");
    }
    return 1;
}

int run_panel_command_with_statement(HWND form_window, WORD command, const char* first, const char* second)
{
    first = skip_blanks(first);
    second = skip_blanks(second);
    int session = 0;
    StatementTime time = *first && *second ? parse_statement_option(first, &session) : StatementTime::None;
    if (time == StatementTime::Before)
        execute_sql(form_window, session, "", second, 0);
    run_panel_command(form_window, command);
    if (time == StatementTime::After)
        execute_sql(form_window, session, "", second, 0);
    return 1;
}
