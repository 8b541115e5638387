// The table of session windows, SQL handles, and the opening and closing of
// sessions and cursors.
//
// Session windows come from the outside SQL library ZNLSQL: its ordinal 3
// creates one for an owner window. The owner of every session window is the
// application's first form window, which is also the wParam of the connect
// and idle questions.
#include "data/session_windows.h"

#include "win/modules.h"
#include "win/resources.h"
#include "win/user.h"

#include <cstring>

HWND session_windows[max_sql_sessions] = {};

namespace {

constexpr WORD session_window_constructor = 3;
constexpr int cursors_per_session = 10;
constexpr int highest_sql_handle = max_sql_sessions * cursors_per_session + cursors_per_session - 1;

// The length of a connect block: its four NUL-terminated texts, never more
// than the block's largest size.
size_t connect_block_length(const char* block)
{
    size_t at = 0;
    for (int text = 0; text < 4 && at < znlsql::connect_block_bytes; ++text)
        at += strnlen(block + at, znlsql::connect_block_bytes - at) + 1;
    return at < znlsql::connect_block_bytes ? at : znlsql::connect_block_bytes;
}

} // namespace

void clear_session_table()
{
    for (HWND& slot : session_windows)
        slot = 0;
}

int decode_sql_handle(SqlHandle handle, int* cursor)
{
    int session = 0, cursor_number = 0;
    if (handle >= 1 && handle <= max_sql_sessions) {
        session = handle;
    } else if (handle >= cursors_per_session && handle <= highest_sql_handle) {
        session = handle / cursors_per_session;
        cursor_number = handle % cursors_per_session;
    }
    if (cursor)
        *cursor = cursor_number;
    return session;
}

HWND session_window(int session)
{
    return session >= 1 && session <= max_sql_sessions ? session_windows[session - 1] : 0;
}

HWND handle_window(SqlHandle handle, WPARAM* cursor)
{
    int cursor_number = 0;
    HWND window = session_window(decode_sql_handle(handle, &cursor_number));
    *cursor = window ? static_cast<WPARAM>(cursor_number) : 0;
    return window;
}

int first_open_session()
{
    for (int session = 1; session <= max_sql_sessions; ++session)
        if (session_windows[session - 1])
            return session;
    return 0;
}

HWND session_owner() { return start_form_window; }

HWND create_session_window()
{
    HWND owner = session_owner();
    HMODULE library = GetModuleHandle("ZNLSQL");
    FARPROC constructor = library ? GetProcAddress(library, MAKEINTRESOURCE(session_window_constructor)) : nullptr;
    if (constructor == nullptr) {
        report_not_available(owner, "The SQL library");
        return 0;
    }
    return proc_cast<HWND(WINAPI*)(HWND)>(constructor)(owner);
}

size_t build_connect_block(const char* const texts[4], char* block)
{
    std::memset(block, 0, znlsql::connect_block_bytes);
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const char* text = texts[3 - i];
        size_t length = strnlen(text, znlsql::connect_text_limits[i]);
        std::memcpy(block + at, text, length);
        at += length + 1;
    }
    return at;
}

int open_session(HWND, WORD, const char* connect_block)
{
    HWND owner = session_owner();
    int chosen = 0;
    for (int session = 1; session <= max_sql_sessions && chosen == 0; ++session) {
        HWND& slot = session_windows[session - 1];
        if (slot == 0) {
            slot = create_session_window();
            chosen = session;
        } else if (SendMessage(slot, SESSION_IS_BUSY, owner, 0) == 0) {
            chosen = session;
        }
    }
    if (chosen == 0 || session_windows[chosen - 1] == 0)
        return 0;
    size_t length = connect_block_length(connect_block);
    CallBlock block(znlsql::connect_block_bytes);
    if (!block.get())
        return 0;
    std::memcpy(block.get(), connect_block, length);
    LRESULT connected = SendMessage(session_windows[chosen - 1], SESSION_CONNECT, owner, block.lparam());
    return connected != 0 ? chosen : 0;
}

int close_session(HWND, int session)
{
    HWND window = session_window(session);
    if (!window)
        return 0;
    session_windows[session - 1] = 0;
    return DestroyWindow(window) ? 1 : 0;
}

int open_cursor(HWND, int session)
{
    HWND window = session_window(session);
    WORD cursor = window ? LOWORD(SendMessage(window, SESSION_OPEN_CURSOR, 0, 0)) : 0;
    // A reply that names no cursor of a handle would alias another session.
    return cursor != 0 && cursor < cursors_per_session ? session * cursors_per_session + cursor : 0;
}

LRESULT close_cursor(HWND, SqlHandle handle)
{
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    return window ? SendMessage(window, SESSION_CLOSE_CURSOR, cursor, 0) : 0;
}
