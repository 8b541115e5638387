// Window handles. A handle indexes one flat table, so that finding the
// window of a message costs one load; the numbers themselves come from the
// desktop (user/desktop_hooks.h), which keeps them unique across programs.
#include "user/window_handles.h"

#include <array>

#include "user/desktop_hooks.h"

namespace platform {
namespace {

// The table is made at compile time (all empty), so it costs a program
// nothing until windows are made, and it is never destroyed: windows may
// still be looked up while the program's other statics go.
union WindowTable {
    std::array<std::unique_ptr<Window>, 0x10000> windows;
    constexpr WindowTable() : windows() {}
    ~WindowTable() {}
};
constinit WindowTable s_table;

std::array<std::unique_ptr<Window>, 0x10000>& windows() { return s_table.windows; }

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
