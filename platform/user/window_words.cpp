// Window words (the extra bytes and the GWL_/GWW_ values) and window text.
//
// Extra bytes are zero-filled at creation; an index outside them fails with
// 0 and changes nothing. GWL_WNDPROC hands out the procedure's 32-bit number
// (wndproc_to_long); setting it subclasses the window. GWW_HINSTANCE of
// another program's window is the instance that program runs as.
#include <algorithm>
#include <cstring>

#include "user/desktop_hooks.h"
#include "user/window.h"
#include "user/window_words.h"

namespace platform {

bool read_extra(const std::vector<uint8_t>& extra, int index, void* value, size_t size)
{
    // The order of the tests matters: the subtraction is unsigned and would wrap if index were
    // beyond the size. With 10 extra bytes, a LONG at index 6 fits (10 - 6 = 4), while one at
    // index 7 fails (3 < 4).
    if (index < 0 || static_cast<size_t>(index) > extra.size() || extra.size() - index < size)
        return false;
    // Copied bytewise because the offset need not be aligned for the value's type.
    std::memcpy(value, extra.data() + index, size);
    return true;
}

bool write_extra(std::vector<uint8_t>& extra, int index, const void* value, size_t size)
{
    if (index < 0 || static_cast<size_t>(index) > extra.size() || extra.size() - index < size)
        return false;
    std::memcpy(extra.data() + index, value, size);
    return true;
}

int copy_text_out(const std::string& text, char* buffer, int buffer_size)
{
    if (!buffer || buffer_size <= 0)
        return 0;
    // One byte is kept for the terminator: "hello" into a buffer of 4 copies "hel" and returns 3.
    size_t n = std::min(text.size(), static_cast<size_t>(buffer_size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

} // namespace platform

using namespace platform;

WORD WINAPI GetWindowWord(HWND hwnd, int index)
{
    Window* w = window_of(hwnd);
    if (!w)
        return index == GWW_HINSTANCE ? desktop_remote_instance(hwnd) : 0;
    switch (index) {
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_ID: return w->id;
    }
    // The named indexes are negative, so they cannot collide with byte offsets. An unknown
    // negative index ends here and reads as 0.
    return extra_value<WORD>(w->extra, index);
}

WORD WINAPI SetWindowWord(HWND hwnd, int index, WORD value)
{
    Window* w = window_of(hwnd);
    if (!w)
        return 0;
    // Read before anything is stored, since the old value is the result. A result of 0 can mean
    // either failure or an old value of 0.
    WORD old = GetWindowWord(hwnd, index);
    switch (index) {
    case GWW_HINSTANCE: w->instance = value; return old;
    case GWW_ID: w->id = value; return old;
    case GWW_HWNDPARENT:
        // Only the owner can be changed this way; a child window keeps its parent and the call
        // returns 0.
        if (w->is_child())
            return 0;
        // A handle that does not resolve to a local window clears the owner.
        w->owner = window_of(value) ? value : 0;
        return old;
    }
    return write_extra(w->extra, index, &value, sizeof value) ? old : 0;
}

LONG WINAPI GetWindowLong(HWND hwnd, int index)
{
    Window* w = window_of(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return wndproc_to_long(w->proc);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    }
    return extra_value<LONG>(w->extra, index);
}

LONG WINAPI SetWindowLong(HWND hwnd, int index, LONG value)
{
    Window* w = window_of(hwnd);
    if (!w)
        return 0;
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: {
        WNDPROC proc = wndproc_from_long(value);
        // A number that wndproc_to_long never handed out leaves the current procedure in place.
        // The returned old number can be passed back later to undo the subclassing.
        if (!proc)
            return 0;
        w->proc = proc;
        return old;
    }
    // Only the stored bits change; the frame is not recalculated or redrawn here.
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); return old;
    }
    return write_extra(w->extra, index, &value, sizeof value) ? old : 0;
}

void WINAPI SetWindowText(HWND hwnd, LPCSTR text)
{
    SendMessage(hwnd, WM_SETTEXT, 0, pointer_to_lparam(text ? text : ""));
}

int WINAPI GetWindowText(HWND hwnd, LPSTR buffer, int buffer_size)
{
    if (!buffer || buffer_size <= 0)
        return 0;
    // Leaves the caller a terminated string even if the window procedure writes nothing.
    buffer[0] = '\0';
    // Caps the count at what 16 bits can hold: a buffer size of 70000 is sent as 65535.
    int size = std::min(buffer_size, 0xFFFF);
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), pointer_to_lparam(buffer)));
}

int WINAPI GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }
