// The requests of one session that bring no rows into an object: its
// transaction, status and error text, its kind, its database name, dates,
// the columns of a cursor's current row, the time-out and named options.
//
// Texts travel both ways in a 256-byte global block locked for the call;
// blocks the session replies with belong to the caller.
#include "data/session_windows.h"

#include "forms/forms.h"

#include "win/user.h"

#include <algorithm>
#include <cstring>

namespace {

// Resolves the session number through the table and waits for the window's reply. A number outside
// the table or an empty slot gives 0, the same as a reply of 0.
LRESULT send_to_session(int session, UINT message)
{
    HWND window = session_window(session);
    return window ? SendMessage(window, message, 0, 0) : 0;
}

// With no session open, first_open_session gives 0, which session_window also turns into 0, so
// nothing is sent. Otherwise the lowest-numbered open session answers.
LRESULT send_to_first_session(HWND window, UINT message)
{
    HWND session = session_window(first_open_session());
    return session ? SendMessage(session, message, window, 0) : 0;
}

// To the handle's own session, the window as wParam.
LRESULT send_to_own_session(HWND window, SqlHandle handle, UINT message)
{
    // handle_window writes through this pointer unconditionally, so it must be supplied although
    // the cursor is not sent on.
    WPARAM cursor = 0;
    HWND session = handle_window(handle, &cursor);
    return session ? SendMessage(session, message, window, 0) : 0;
}

// A column request of the current row: 0 without sending for a column
// below 1 or an invalid handle.
LRESULT send_column_request(SqlHandle handle, UINT message, int column, int limit)
{
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    // Column and limit each travel in 16 bits of one lParam. Without the upper bounds, column
    // 65537 would arrive as column 1.
    if (!window || column < 1 || limit < 0 || column > 0xFFFF || limit > 0xFFFF)
        return 0;
    // The column is the low word and the limit the high word: column 3 with limit 20 is sent as
    // 0x00140003. A handle that is a bare session number sends cursor 0.
    return SendMessage(window, message, cursor, MAKELONG(column, limit));
}

// A text of `size` bytes rewritten by the session in a 256-byte block and
// copied back, cut to fit.
LRESULT rewrite_text(HWND window, UINT message, WPARAM wparam, char* text, size_t size)
{
    CallBlock block(SESSION_TEXT_BUFFER_SIZE);
    // A size of 0 must stop here, because size - 1 below would wrap round and let the copy run
    // past the text.
    if (!block.get() || size == 0)
        return 0;
    // The caller's text goes in first, so the buffer must be readable on entry even for requests
    // that only fetch. strnlen keeps the read within size when no NUL is found.
    std::memcpy(block.get(), text, std::min(strnlen(text, size), size_t{SESSION_TEXT_BUFFER_SIZE - 1}));
    LRESULT reply = SendMessage(window, message, wparam, block.lparam());
    // Bounds the strlen that follows, whatever the session wrote into the block.
    block.get()[SESSION_TEXT_BUFFER_SIZE - 1] = '\0';
    // With a size of 11, a reply of 19 characters leaves 10 and the NUL at text[10].
    size_t length = std::min(std::strlen(block.get()), size - 1);
    std::memcpy(text, block.get(), length);
    text[length] = '\0';
    return reply;
}

// Only the session part of the handle counts here: the wParam carries the date order, not the
// cursor.
LRESULT convert_date(SqlHandle handle, UINT message, int date_order, char* text, size_t size)
{
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    return window ? rewrite_text(window, message, static_cast<WPARAM>(date_order), text, size) : 0;
}

} // namespace

LRESULT session_commit(HWND, int session) { return send_to_session(session, SESSION_COMMIT); }
LRESULT session_request_15(HWND, int session) { return send_to_session(session, SESSION_ROLLBACK); }
LRESULT session_request_17(HWND, int session) { return send_to_session(session, SESSION_BEGIN); }

LRESULT first_session_status(HWND window) { return send_to_first_session(window, SESSION_GET_STATUS); }
LRESULT session_status(HWND window, SqlHandle handle) { return send_to_own_session(window, handle, SESSION_GET_STATUS); }

LRESULT session_rows_changed(HWND window, SqlHandle handle)
{
    return send_to_own_session(window, handle, SESSION_ROWS_CHANGED);
}

LRESULT first_session_request_7(HWND window) { return send_to_first_session(window, SESSION_ROWS_CHANGED); }

LRESULT first_session_request_8(HWND window, int16_t n)
{
    // Slot 0 is session 1, so the lookup below finds the new window. If creation fails the slot
    // stays 0 and the function returns 0.
    if (first_open_session() == 0)
        session_windows[0] = create_session_window();
    HWND session = session_window(first_open_session());
    return session ? SendMessage(session, SESSION_CHOOSE_DATA_SOURCE, window, static_cast<LPARAM>(n)) : 0;
}

// Returns 1 whenever a session is open, whatever it replied. With none open the buffer keeps its
// old contents, unlike in session_error_text. The buffer must hold SESSION_TEXT_BUFFER_SIZE bytes.
int first_session_text_35(HWND, char* buffer)
{
    HWND session = session_window(first_open_session());
    if (!session)
        return 0;
    rewrite_text(session, SESSION_GET_ERROR_TEXT, SESSION_TEXT_BUFFER_SIZE, buffer, SESSION_TEXT_BUFFER_SIZE);
    return 1;
}

int session_error_text(HWND, SqlHandle handle, char* buffer)
{
    // Cleared before the handle is looked up, so an invalid handle leaves an empty text and the
    // session receives an empty one.
    buffer[0] = '\0';
    WPARAM cursor = 0;
    HWND session = handle_window(handle, &cursor);
    if (!session)
        return 0;
    rewrite_text(session, SESSION_GET_ERROR_TEXT, SESSION_TEXT_BUFFER_SIZE, buffer, SESSION_TEXT_BUFFER_SIZE);
    return 1;
}

LRESULT get_session_kind(HWND window, SqlHandle handle) { return send_to_own_session(window, handle, SESSION_GET_KIND); }

LRESULT session_get_text(HWND, SqlHandle handle, char* buffer)
{
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    return window ? rewrite_text(window, SESSION_GET_DATABASE_NAME, 0, buffer, SESSION_TEXT_BUFFER_SIZE) : 0;
}

LRESULT session_date_to_display(HWND, SqlHandle handle, int date_order, char* text, size_t size)
{
    return convert_date(handle, SESSION_DATE_TO_DISPLAY, date_order, text, size);
}

LRESULT session_date_from_display(HWND, SqlHandle handle, int date_order, char* text, size_t size)
{
    return convert_date(handle, SESSION_DATE_FROM_DISPLAY, date_order, text, size);
}

HGLOBAL session_request_22(SqlHandle handle, int a, int b)
{
    // The block's handle is the low word of the reply; 0 also stands for a request that was not
    // sent.
    return LOWORD(send_column_request(handle, SESSION_COLUMN_TEXT, a, b));
}

HGLOBAL session_request_23(SqlHandle handle, int n)
{
    return LOWORD(send_column_request(handle, SESSION_COLUMN_LONG, n, 0));
}
// The value is the reply itself, so a 0 may equally mean an invalid handle or column.
LRESULT session_request_24(SqlHandle handle, int n) { return send_column_request(handle, SESSION_COLUMN_SHORT, n, 0); }
LRESULT session_request_25(SqlHandle handle, int n) { return send_column_request(handle, SESSION_COLUMN_BYTE, n, 0); }

HGLOBAL session_request_26(SqlHandle handle, int n)
{
    return LOWORD(send_column_request(handle, SESSION_COLUMN_DOUBLE, n, 0));
}

int session_post_31(HWND, SqlHandle handle)
{
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    // Posted, not sent: 1 means the message was queued, not that the result is already gone. A
    // request sent right afterwards can reach the session first.
    return window && PostMessage(window, SESSION_DROP_RESULT, cursor, 0) ? 1 : 0;
}

int session_request_32(HWND, SqlHandle handle, int value)
{
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    if (!window)
        return 0;
    // The cursor is not passed and the reply is ignored; the 1 below says only that the handle led
    // to an open session.
    SendMessage(window, SESSION_SET_TIME_OUT, static_cast<WPARAM>(value), 0);
    return 1;
}

// Builds two linked global blocks, sends the outer one and frees both. The number is cut to 16
// bits, and the name to its field less one byte for the NUL that the zeroed block provides.
int session_send_named_value(SqlHandle handle, int number, const char* name, LONG first, LONG second)
{
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    if (!window)
        return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(NamedValueBlock));
    HGLOBAL entry = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(NamedValueEntry));
    bool is_built = false;
    if (LockedBlock<NamedValueBlock> named(block); named) {
        if (LockedBlock<NamedValueEntry> value(entry); value) {
            value->value = second;
            std::memcpy(value->name, name, strnlen(name, sizeof value->name - 1));
            value->word_value = static_cast<SHORT>(number);
            value->long_value = first;
            // From here the outer block leads to the entry, so freeing it with
            // free_parameter_block releases both.
            named->entry = entry;
            is_built = true;
        }
    }
    // The entry was not linked, so each block that was allocated has to be freed by itself.
    if (!is_built) {
        if (block)
            GlobalFree(block);
        if (entry)
            GlobalFree(entry);
        return 0;
    }
    LRESULT reply = SendMessage(window, SESSION_SET_OPTION, cursor, MAKELONG(block, 0));
    // Freed as soon as the session has replied, so the handles are valid only during the message.
    free_parameter_block(block);
    // The low word is read as signed: 0xFFFF comes back as -1.
    return static_cast<int16_t>(LOWORD(reply));
}
