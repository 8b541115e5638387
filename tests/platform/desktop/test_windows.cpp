// The stand-in window manager of test_windows.h.
#include "test_windows.h"

#include <chrono>
#include <deque>
#include <map>

#include "desktop/messages.h"
#include "desktop/window_registry.h"

namespace test_windows {

namespace {
// Keeps a table of window handlers and a queue of posted messages, and plugs both into the desktop
// layer through the on_ functions. A post is only queued and reaches its handler later, from
// run_until, while a send calls the handler directly. Both look the window up in s_windows, so a
// window exists for them from create until destroy.
struct Posted {
    HWND hwnd;
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
};

std::map<HWND, Handler> s_windows;
std::deque<Posted> s_queue;

bool on_post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    if (!s_windows.count(hwnd))
        return false;
    // Only the message is stored, not the handler, so the window is looked up again at dispatch.
    s_queue.push_back({hwnd, msg, wparam, lparam});
    return true;
}

LRESULT on_send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, bool* is_delivered) noexcept
{
    auto it = s_windows.find(hwnd);
    *is_delivered = it != s_windows.end();
    if (!*is_delivered)
        return 0;
    Handler handler = it->second; // the handler may destroy its window
    return handler(hwnd, msg, wparam, lparam);
}
// The stand-in's windows are all top-level and unowned.
LRESULT on_query(HWND hwnd, platform::desktop::WindowQuery, WPARAM, LPARAM, bool* is_window) noexcept
{
    *is_window = s_windows.count(hwnd) != 0;
    return 0;
}
} // namespace

HWND create(const char* class_name, const char* title, Handler handler)
{
    platform::desktop::set_delivery({on_post, on_send, on_query, nullptr, nullptr}); // its windows are never active
    HWND hwnd = platform::desktop::allocate_window_handle();
    if (!hwnd || !platform::desktop::register_top_level_window(hwnd, class_name, title, true))
        return 0;
    // The handler is stored only after registration succeeded, so a failed create leaves no entry
    // in s_windows.
    s_windows[hwnd] = std::move(handler);
    return hwnd;
}

void destroy(HWND hwnd)
{
    s_windows.erase(hwnd);
    platform::desktop::release_window_handle(hwnd);
}

bool run_until(const std::function<bool()>& done, int timeout_ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
        if (!s_queue.empty()) {
            Posted p = s_queue.front();
            s_queue.pop_front();
            auto it = s_windows.find(p.hwnd);
            // A message whose window was destroyed after the post is dropped here.
            if (it != s_windows.end()) {
                Handler handler = it->second;
                handler(p.hwnd, p.msg, p.wparam, p.lparam);
            }
            // Going back to done() after each message leaves later posts in the queue for the next
            // run_until.
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Waiting in slices of 20 ms lets done() and the deadline be looked at again even when no
        // traffic comes.
        platform::desktop::wait_for_messages(20);
    }
    return true;
}

} // namespace test_windows
