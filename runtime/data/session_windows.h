// What the files of the session client share: finding the window that a
// session number or an SQL handle names, making session windows, and the
// global blocks that travel by far pointer with a message.
#pragma once

#include "data/data_access.h"

#include "win/kernel_memory.h"
#include "win/messages.h"

// The window of session n (1 to 9); 0 for another number or a free slot.
HWND session_window(int session);
// The window of the session that the handle names, with its cursor in
// *cursor; 0 for an invalid handle or a free slot.
HWND handle_window(SqlHandle handle, WPARAM* cursor);
// The lowest session whose slot is occupied; 0 when none is.
int first_open_session();
// The owner of every session window: the application's first form window
// (0 while there is none).
HWND session_owner();
// A new session window of the SQL library owned by the session owner; 0
// when the library refuses, and 0 with a "not available" report while the
// library is not there.
HWND create_session_window();

// Sends the statement's ParameterBlock (prepare_sql_text) to the handle's
// session with the message, lParam MAKELONG(block, high), and frees the
// block; false when nothing was sent (an invalid handle, no statement,
// memory short).
bool send_statement(HWND form_window, SqlHandle handle, const char* statement, UINT message, WORD high,
                    LRESULT* reply);

// A zero-filled movable global block locked for the length of one call: the
// buffers and texts that a message carries by far pointer live in global
// memory, as the session expects of them. get() is nullptr when memory is
// short.
class CallBlock {
public:
    explicit CallBlock(DWORD size)
        : m_handle(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size))
        , m_data(m_handle ? static_cast<char*>(GlobalLock(m_handle)) : nullptr)
    {
    }
    ~CallBlock()
    {
        if (m_data)
            GlobalUnlock(m_handle);
        if (m_handle)
            GlobalFree(m_handle);
    }
    CallBlock(const CallBlock&) = delete;
    CallBlock& operator=(const CallBlock&) = delete;

    char* get() const { return m_data; }
    LPARAM lparam() const { return pointer_to_lparam(m_data); }

private:
    HGLOBAL m_handle;
    char* m_data;
};

// The size of the buffers that carry a text both ways (a database name, an
// error text, a date): 255 characters and the NUL.
inline constexpr DWORD SESSION_TEXT_BUFFER_SIZE = 256;
