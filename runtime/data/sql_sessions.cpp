// The table of session windows and the opening of sessions.
//
// Session windows come from the outside SQL library ZNLSQL: its ordinal 3
// creates one for an owner window. The owner of every session window is the
// application's first form window, which is also the wParam of the connect
// and idle questions.
#include "data/data_access.h"

#include "shell/shell.h"
#include "win/messages.h"
#include "win/modules.h"
#include "win/resources.h"
#include "win/user.h"

#include <cstring>

HWND session_windows[max_sql_sessions] = {};

namespace {

constexpr WORD session_window_constructor = 3;

// A new session window of the SQL library for the owner; 0 when the library
// refuses, and 0 with a "not available" report while it is not there.
HWND create_session_window(HWND owner)
{
    HMODULE library = GetModuleHandle("ZNLSQL");
    FARPROC constructor = library ? GetProcAddress(library, MAKEINTRESOURCE(session_window_constructor)) : nullptr;
    if (constructor == nullptr) {
        report_not_available(owner, "The SQL library");
        return 0;
    }
    return proc_cast<HWND(WINAPI*)(HWND)>(constructor)(owner);
}

} // namespace

size_t build_connect_block(const char* const texts[4], char* block)
{
    std::memset(block, 0, connect_block_bytes);
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const char* text = texts[3 - i];
        size_t length = strnlen(text, connect_text_limits[i]);
        std::memcpy(block + at, text, length);
        at += length + 1;
    }
    return at;
}

int open_session(HWND, WORD, const char* connect_block)
{
    HWND owner = start_form_window;
    int chosen = 0;
    for (int session = 1; session <= max_sql_sessions && chosen == 0; ++session) {
        HWND& slot = session_windows[session - 1];
        if (slot == 0) {
            slot = create_session_window(owner);
            chosen = session;
        } else if (SendMessage(slot, SESSION_IS_BUSY, owner, 0) == 0) {
            chosen = session;
        }
    }
    if (chosen == 0 || session_windows[chosen - 1] == 0)
        return 0;
    LRESULT connected = SendMessage(session_windows[chosen - 1], SESSION_CONNECT, owner, pointer_to_lparam(connect_block));
    return connected != 0 ? chosen : 0;
}
