// The session window class: one hidden window per session, owned by the
// window its maker names, and the library's module definition (ordinals 3,
// 6 and 7). Each window's session lives in the table below from WM_CREATE
// to WM_DESTROY; destroying the window ends its connection.
#include "session.h"

#include "znlsql/znlsql.h"

#include "win/messages.h"
#include "win/modules.h"
#include "win/user.h"

#include <map>
#include <memory>
#include <string>

namespace {

constexpr const char* session_class = "ZnlSqlSession";

// Owns the sessions: erasing an entry destroys its Session. The map is made at the first call, so
// it does not depend on the order in which the program's static objects are set up.
std::map<HWND, std::unique_ptr<Session>>& sessions()
{
    static std::map<HWND, std::unique_ptr<Session>> s_sessions;
    return s_sessions;
}

// Null for a window before its WM_CREATE and after its WM_DESTROY. The pointer is valid until the
// entry is erased.
Session* session_of(HWND window)
{
    auto found = sessions().find(window);
    return found == sessions().end() ? nullptr : found->second.get();
}

// Built from the list that names the messages, so a message added there passes the filter at once;
// it answers 0 until dispatch has a case for it.
constexpr UINT session_messages[] = {
#define X(name, number) name,
    FOR_EACH_SESSION_MESSAGE(X)
#undef X
};

// Keeps ordinary window messages away from dispatch, whose closing 0 would otherwise stand in for
// the answer of DefWindowProc.
bool is_session_message(UINT message)
{
    for (UINT known : session_messages)
        if (known == message)
            return true;
    return false;
}

char* buffer_of(LPARAM lparam) { return static_cast<char*>(lparam_to_pointer(lparam)); }

// What lparam holds depends on the message: a pointer to the caller's buffer, or two 16-bit
// values. For SESSION_EXECUTE, 0x000A1234 means the block 0x1234 and at most 10 rows. In the
// cursor requests wparam is the cursor's number.
LRESULT dispatch(Session& session, UINT message, WPARAM wparam, LPARAM lparam)
{
    WORD low = LOWORD(lparam), high = HIWORD(lparam);
    switch (message) {
    case SESSION_CONNECT_DEFAULT: return connect_default(session);
    case SESSION_CONNECT: return connect_from_block(session, buffer_of(lparam));
    case SESSION_EXECUTE: return execute_into_rows(session, wparam, low, high); // block, rows
    case SESSION_FETCH_ROWS: return fetch_from_cursor(session, wparam, high, FetchReply::RowsWithTitles);
    case SESSION_GET_DATABASE_NAME: return copy_database_name(session, buffer_of(lparam));
    case SESSION_FETCH_ALL_ROWS: return fetch_from_cursor(session, wparam, 0, FetchReply::AllWithTitles);
    // Reading the status or the count calls neither succeed nor fail, so a caller can ask for the
    // status, the count and the error text one after another.
    case SESSION_GET_STATUS: return session.status;
    case SESSION_ROWS_CHANGED: return session.rows_changed;
    // The cast brings back the sign the 16-bit half lost: 0xFFFF arrives as -1, not 65535.
    case SESSION_CHOOSE_DATA_SOURCE: return choose_data_source(session, static_cast<int16_t>(low));
    // Answers 1 for as long as the session has a backend, whether or not a statement is running.
    case SESSION_IS_BUSY: return session.backend ? 1 : 0;
    case SESSION_GET_KIND: return session.kind;
    case SESSION_OPEN_CURSOR: return open_new_cursor(session);
    case SESSION_CLOSE_CURSOR: return close_cursor(session, wparam);
    case SESSION_EXECUTE_STATEMENT: return execute_on_cursor(session, wparam, low); // block
    case SESSION_COMMIT: return run_transaction_step(session, TransactionStep::Commit);
    case SESSION_ROLLBACK: return run_transaction_step(session, TransactionStep::Rollback);
    case SESSION_ACCEPTS_HOST_VARIABLES: return 1;
    case SESSION_BEGIN: return run_transaction_step(session, TransactionStep::Begin);
    case SESSION_DATE_TO_DISPLAY: return date_to_display(wparam, buffer_of(lparam)); // iDate, text
    case SESSION_DATE_FROM_DISPLAY: return date_from_display(wparam, buffer_of(lparam));
    case SESSION_COLUMN_TEXT: return read_current_column(session, wparam, low, high, ColumnAs::Text); // column, limit
    case SESSION_COLUMN_LONG: return read_current_column(session, wparam, low, 0, ColumnAs::Long);
    case SESSION_COLUMN_SHORT: return read_current_column(session, wparam, low, 0, ColumnAs::Short);
    case SESSION_COLUMN_BYTE: return read_current_column(session, wparam, low, 0, ColumnAs::Byte);
    case SESSION_COLUMN_DOUBLE: return read_current_column(session, wparam, low, 0, ColumnAs::Double);
    case SESSION_DESCRIBE: return describe_statement(session, low); // text block
    case SESSION_FETCH_ROWS_WITHOUT_TITLES: return fetch_from_cursor(session, wparam, high, FetchReply::RowsOnly);
    case SESSION_CATALOG: return answer_catalog(session, low, high); // text block, mode
    case SESSION_DROP_RESULT: return drop_result(session, wparam);
    case SESSION_SET_TIME_OUT: return set_statement_time_out(session, wparam); // seconds
    case SESSION_READ_LONG_VALUE: return read_long_value(session, low);        // LongValueBlock
    case SESSION_WRITE_LONG_VALUE: return write_long_value(session, low);
    case SESSION_GET_ERROR_TEXT: return copy_error_text(session, wparam, buffer_of(lparam)); // size, buffer
    case SESSION_SET_OPTION: return set_named_option(session, low); // NamedValueBlock
    }
    return 0;
}

// Being noexcept, it ends the program on an exception that escapes a request instead of letting it
// unwind through the system code that called the procedure.
LRESULT CALLBACK SessionWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    // Messages sent before this one, such as WM_NCCREATE, find no session and go to DefWindowProc,
    // which lets the creation go on.
    case WM_CREATE: sessions()[window] = std::make_unique<Session>(); return 0;
    // Destroys the session and all it owns. Messages that still follow, such as WM_NCDESTROY, are
    // again left to DefWindowProc.
    case WM_DESTROY: sessions().erase(window); return 0;
    }
    Session* session = session_of(window);
    if (session && is_session_message(message))
        return dispatch(*session, message, wparam, lparam);
    return DefWindowProc(window, message, wparam, lparam);
}

bool register_session_class()
{
    // Registered once, at the first session. A second RegisterClass with the same name would fail,
    // so the first outcome is kept and given to later callers.
    static const bool s_registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = SessionWndProc;
        wc.lpszClassName = session_class;
        return RegisterClass(&wc) != 0;
    }();
    return s_registered;
}

} // namespace

HWND WINAPI znlsql_create_session(HWND owner) noexcept
{
    // An owner of 0 is allowed and makes a window without one; any other value must be an existing
    // window.
    if ((owner != 0 && !IsWindow(owner)) || !register_session_class())
        return 0;
    // Without WS_VISIBLE the window stays hidden. The system destroys an owned popup together with
    // its owner, which ends the session through WM_DESTROY. WM_CREATE is handled inside this call,
    // so the session exists by the time the caller gets the handle.
    return CreateWindow(session_class, "", WS_POPUP, 0, 0, 0, 0, owner, 0, 0, nullptr);
}

namespace {

const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(3, znlsql_create_session),
    ZENDREL_EXPORT(6, znlsql_type_is_quoted_text),
    ZENDREL_EXPORT(7, znlsql_type_is_date),
};

} // namespace

ZENDREL_MODULE("ZNLSQL", s_exports, nullptr, nullptr);
