// Statements and the requests whose rows go into an object of the form.
//
// Every reply of a data request is a ResultPair (znlsql.h): the rows in its
// low word, the titles in its high word. The rows become the target's value
// (the object owns them from then on); the titles are applied and always
// freed here; without a target both are freed. Every block sent is freed as
// soon as SendMessage returns.
#include "data/session_windows.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "script/script.h"

#include "win/user.h"

namespace {

// How a request treats its reply.
enum class ReplyUse {
    // Titles decide the result; the rows, even none, become the value.
    Titles,
    // Titles decide the result whatever data_display_enabled says about
    // applying them; the rows, even none, become the value.
    TitlesAlways,
    // Rows decide the result and become the value only when there are some.
    Rows,
};

struct Target {
    int index = -1;
    WORD kind = 0;
};

// The target object; an empty name names none.
Target find_target(HWND form_window, NameOrId name)
{
    Target target;
    if (name.is_id() || *name.text != '\0')
        target.index = find_object_by_name(form_window, name, &target.kind, nullptr);
    return target;
}

int store_reply(HWND form_window, const Target& target, LRESULT reply, ReplyUse use)
{
    ResultPair pair{LOWORD(reply), HIWORD(reply)};
    int result = use == ReplyUse::Rows ? pair.rows != 0 : pair.titles != 0;
    if (target.index < 0) {
        if (pair.rows)
            GlobalFree(pair.rows);
        if (pair.titles)
            GlobalFree(pair.titles);
        return result;
    }
    if (pair.titles && (data_display_enabled || use == ReplyUse::TitlesAlways))
        set_table_column_headers(form_window, target.index, pair.titles);
    if (pair.rows && target.kind == static_cast<WORD>(ObjectKind::EditBox))
        convert_lf_to_crlf(&pair.rows);
    if (pair.rows || use != ReplyUse::Rows) {
        assign_object_value(form_window, target.index, pair.rows, VALUE_TEXT, FALSE);
        // The rows separate their cells by TAB, and a value may hold the
        // data separator: the table keeps each value whole.
        if (pair.rows && target.kind == static_cast<WORD>(ObjectKind::Table))
            keep_table_values_whole(form_window_record(form_window), target.index);
    }
    if (pair.titles)
        GlobalFree(pair.titles);
    return result;
}

// A request that sends no block: the number in the high word of lParam.
int request_into_object(HWND form_window, SqlHandle handle, NameOrId name, UINT message, int n, ReplyUse use)
{
    Target target = find_target(form_window, name);
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    if (!window)
        return 0;
    LRESULT reply = SendMessage(window, message, cursor, MAKELONG(0, static_cast<WORD>(n)));
    return store_reply(form_window, target, reply, use);
}

} // namespace

bool send_statement(HWND form_window, SqlHandle handle, const char* statement, UINT message, WORD high, LRESULT* reply)
{
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    if (!window)
        return false;
    HGLOBAL block = prepare_sql_text(form_window, statement, decode_sql_handle(handle, nullptr));
    if (!block)
        return false;
    *reply = SendMessage(window, message, cursor, MAKELONG(block, high));
    free_parameter_block(block);
    return true;
}

LRESULT session_accepts_host_variables(HWND form_window, int session)
{
    HWND window = session_window(session);
    return window ? SendMessage(window, SESSION_ACCEPTS_HOST_VARIABLES, form_window, 0) : 0;
}

int execute_sql(HWND form_window, SqlHandle handle, NameOrId target_name, const char* statement, DWORD maximum_rows)
{
    Target target = find_target(form_window, target_name);
    LRESULT reply = 0;
    if (!send_statement(form_window, handle, statement, SESSION_EXECUTE, LOWORD(maximum_rows), &reply))
        return 0;
    return store_reply(form_window, target, reply, ReplyUse::Titles);
}

int execute_statement(HWND form_window, SqlHandle handle, const char* statement)
{
    LRESULT reply = 0;
    return send_statement(form_window, handle, statement, SESSION_EXECUTE_STATEMENT, 0, &reply) && reply != 0 ? 1 : 0;
}

int session_request_3_into_object(HWND form_window, SqlHandle handle, NameOrId target, int n)
{
    return request_into_object(form_window, handle, target, SESSION_FETCH_ROWS, n, ReplyUse::Rows);
}

int session_request_5_into_object(HWND form_window, SqlHandle handle, NameOrId target)
{
    return request_into_object(form_window, handle, target, SESSION_FETCH_ALL_ROWS, 0, ReplyUse::Titles);
}

int session_request_29_into_object(HWND form_window, SqlHandle handle, NameOrId target, int n)
{
    return request_into_object(form_window, handle, target, SESSION_FETCH_ROWS_WITHOUT_TITLES, n, ReplyUse::Rows);
}

int session_text_request_into_object(HWND form_window, SqlHandle handle, const char* text, NameOrId target_name,
                                     UINT message, WORD mode)
{
    constexpr WORD COLUMN_CATALOG_MODE = 2;
    constexpr WORD COLUMN_CATALOG_SENT = 12;
    Target target = find_target(form_window, target_name);
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    if (!window)
        return 0;
    HGLOBAL block = build_text_block(text);
    if (!block)
        return 0;
    WORD sent_mode = message == SESSION_CATALOG && mode == COLUMN_CATALOG_MODE ? COLUMN_CATALOG_SENT : mode;
    LRESULT reply = SendMessage(window, message, cursor, MAKELONG(block, sent_mode));
    free_parameter_block(block);
    return store_reply(form_window, target, reply, ReplyUse::TitlesAlways);
}
