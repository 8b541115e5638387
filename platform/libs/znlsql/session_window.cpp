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

std::map<HWND, std::unique_ptr<Session>>& sessions()
{
    static std::map<HWND, std::unique_ptr<Session>> s_sessions;
    return s_sessions;
}

Session* session_of(HWND window)
{
    auto found = sessions().find(window);
    return found == sessions().end() ? nullptr : found->second.get();
}

constexpr UINT session_messages[] = {
#define X(name, number) name,
    FOR_EACH_SESSION_MESSAGE(X)
#undef X
};

bool is_session_message(UINT message)
{
    for (UINT known : session_messages)
        if (known == message)
            return true;
    return false;
}

// A session message that this build does not serve: 0, and a status that
// says so.
LRESULT not_available(Session& session, UINT message)
{
    fail_with(session, ZNLSQL_NOT_AVAILABLE, std::to_string(message - WM_USER));
    return 0;
}

char* buffer_of(LPARAM lparam) { return static_cast<char*>(lparam_to_pointer(lparam)); }

LRESULT dispatch(Session& session, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case SESSION_CONNECT_DEFAULT: return connect_default(session);
    case SESSION_CONNECT: return connect_from_block(session, buffer_of(lparam));
    case SESSION_EXECUTE: return execute_into_rows(session, wparam, LOWORD(lparam), HIWORD(lparam)); // block, rows
    case SESSION_GET_DATABASE_NAME: return copy_database_name(session, buffer_of(lparam));
    case SESSION_GET_STATUS: return session.status;
    case SESSION_ROWS_CHANGED: return session.rows_changed;
    case SESSION_CHOOSE_DATA_SOURCE: return choose_data_source(session, static_cast<int16_t>(LOWORD(lparam)));
    case SESSION_IS_BUSY: return session.backend ? 1 : 0;
    case SESSION_GET_KIND: return session.kind;
    case SESSION_EXECUTE_STATEMENT: return execute_without_rows(session, wparam, LOWORD(lparam)); // block
    case SESSION_COMMIT: return run_transaction_step(session, TransactionStep::Commit);
    case SESSION_ROLLBACK: return run_transaction_step(session, TransactionStep::Rollback);
    case SESSION_ACCEPTS_HOST_VARIABLES: return 1;
    case SESSION_BEGIN: return run_transaction_step(session, TransactionStep::Begin);
    case SESSION_GET_ERROR_TEXT: return copy_error_text(session, wparam, buffer_of(lparam)); // size, buffer
    }
    return not_available(session, message);
}

LRESULT CALLBACK SessionWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_CREATE: sessions()[window] = std::make_unique<Session>(); return 0;
    case WM_DESTROY: sessions().erase(window); return 0;
    }
    Session* session = session_of(window);
    if (session && is_session_message(message))
        return dispatch(*session, message, wparam, lparam);
    return DefWindowProc(window, message, wparam, lparam);
}

bool register_session_class()
{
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
    if ((owner != 0 && !IsWindow(owner)) || !register_session_class())
        return 0;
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
