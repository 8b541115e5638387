// Window handles. A handle indexes one flat table, so that finding the
// window of a message costs one load; the numbers themselves come from the
// desktop (user/desktop_hooks.h), which keeps them unique across programs.
#include "user/window_handles.h"

#include <array>

#include "user/desktop_hooks.h"

namespace platform {
namespace {

std::array<std::unique_ptr<Window>, 0x10000>& windows()
{
    static auto* s_windows = new std::array<std::unique_ptr<Window>, 0x10000>();
    return *s_windows;
}

bool is_free_here(HWND hwnd) { return !windows()[hwnd]; }

} // namespace

Window* window_of(HWND hwnd) { return windows()[hwnd].get(); }

HWND register_window(std::unique_ptr<Window> w)
{
    HWND hwnd = desktop_allocate_window_handle(is_free_here);
    if (hwnd == 0 || !is_free_here(hwnd))
        return 0;
    w->hwnd = hwnd;
    windows()[hwnd] = std::move(w);
    return hwnd;
}

void free_window(HWND hwnd)
{
    if (!windows()[hwnd])
        return;
    windows()[hwnd].reset();
    desktop_release_window_handle(hwnd);
}

} // namespace platform
