// The desktop as one program sees it when it is alone: window handles are
// unique within the process, and no window belongs to another program.
#include "user/desktop_hooks.h"

namespace platform {

HWND desktop_allocate_window_handle(bool (*is_free_here)(HWND))
{
    // Start after the last handle given, so that a freed handle is not
    // reused at once: a late message to a destroyed window then finds no
    // window rather than a new one.
    static HWND s_last = 0;
    for (uint32_t step = 1; step <= 0xFFFF; ++step) {
        HWND candidate = static_cast<HWND>((s_last + step) % 0x10000);
        if (candidate != 0 && is_free_here(candidate)) {
            s_last = candidate;
            return candidate;
        }
    }
    return 0;
}

void desktop_release_window_handle(HWND) {}

void desktop_top_level_changed(HWND, LPCSTR, LPCSTR) {}

void desktop_top_level_destroyed(HWND) {}

bool desktop_is_remote_window(HWND) { return false; }

LRESULT desktop_send_remote(HWND, UINT, WPARAM, LPARAM) { return 0; }

BOOL desktop_post_remote(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

HWND desktop_find_remote_window(LPCSTR, LPCSTR) { return 0; }

bool desktop_enum_remote_windows(WNDENUMPROC, LPARAM) { return true; }

void desktop_broadcast_remote(UINT, WPARAM, LPARAM, bool) {}

} // namespace platform
