// The posted-message queue, WM_QUIT, and the API calls that read the queue.
//
// The queue holds at most the number of messages SetMessageQueue granted
// (8 until it is called, as on Windows 3.x); PostMessage fails when it is
// full. Messages that other programs post are queued beyond that size: the
// desktop took them when they were posted, so their poster was told they
// were posted and cannot be told otherwise. GetMessage waits in wait_for_events; PeekMessage only gathers what
// has already arrived. A message already in the queue is taken without
// gathering first, unless the last gathering is a few milliseconds old
// (has_gathered_lately). PM_NOYIELD changes nothing: each program is a
// process of its own, so there is no other task to yield to.
#include "user/message_queue.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "user/caret.h"
#include "user/desktop_hooks.h"
#include "user/input_events.h"
#include "user/message_wait.h"
#include "user/window.h"

namespace platform {
namespace {

constexpr size_t default_queue_size = 8;
constexpr int largest_queue_size = 120;

struct Queue {
    std::deque<MSG> posted;
    size_t capacity = default_queue_size;
    bool quit_posted = false;
    int quit_code = 0;
    DWORD last_time = 0;
    DWORD last_pos = 0;
};

Queue& queue()
{
    static Queue s_queue;
    return s_queue;
}

bool take_posted(MSG* out, const MessageFilter& filter, bool remove)
{
    auto& posted = queue().posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!filter.accepts(it->hwnd, it->message))
            continue;
        *out = *it;
        if (remove)
            posted.erase(it);
        return true;
    }
    return false;
}

bool take_quit(MSG* out, const MessageFilter& filter, bool remove)
{
    Queue& q = queue();
    if (!q.quit_posted || !filter.accepts(0, WM_QUIT))
        return false;
    *out = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, message_clock(), {}};
    if (remove)
        q.quit_posted = false;
    return true;
}

bool take_any(MSG* out, const MessageFilter& filter, bool remove)
{
    bool found = take_posted(out, filter, remove) || take_input_message(out, filter, remove) ||
                 take_quit(out, filter, remove) || take_paint_message(out, filter) ||
                 take_timer_message(out, filter, remove);
    if (found && remove) {
        queue().last_time = out->time;
        queue().last_pos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(out->pt.x), static_cast<WORD>(out->pt.y)));
    }
    return found;
}

} // namespace

bool MessageFilter::accepts(HWND target, UINT message) const
{
    if (hwnd != 0 && target != hwnd)
        return false;
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

DWORD message_clock()
{
    static const auto s_start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - s_start;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

bool take_message(MSG* out, const MessageFilter& filter, bool remove)
{
    caret_tick();
    return take_any(out, filter, remove);
}

int time_to_next_event()
{
    int timer = time_to_next_timer();
    int blink = caret_time_to_blink();
    if (timer < 0)
        return blink;
    return blink < 0 ? timer : std::min(timer, blink);
}

namespace {

void append_posted(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    MSG m{hwnd, message, wparam, lparam, message_clock(), {}};
    DWORD pos = GetMessagePos();
    m.pt = MAKEPOINT(static_cast<LPARAM>(pos));
    queue().posted.push_back(m);
}

} // namespace

bool post_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (queue().posted.size() >= queue().capacity)
        return false;
    append_posted(hwnd, message, wparam, lparam);
    return true;
}

void post_message_from_other_program(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    append_posted(hwnd, message, wparam, lparam);
}

bool post_message_first(const MSG& msg)
{
    Queue& q = queue();
    if (q.posted.size() >= q.capacity)
        return false;
    q.posted.push_front(msg);
    return true;
}

void drop_posted_messages(HWND hwnd)
{
    auto& posted = queue().posted;
    std::erase_if(posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

bool is_quit_posted()
{
    return queue().quit_posted;
}

} // namespace platform

using namespace platform;

BOOL WINAPI PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : desktop_window().children)
            post_message(top, message, wparam, lparam);
        desktop_broadcast_remote(message, wparam, lparam, true);
        return TRUE;
    }
    if (hwnd != 0 && !window_of(hwnd))
        return desktop_is_remote_window(hwnd) ? desktop_post_remote(hwnd, message, wparam, lparam) : FALSE;
    return post_message(hwnd, message, wparam, lparam) ? TRUE : FALSE;
}

void WINAPI PostQuitMessage(int exit_code)
{
    queue().quit_posted = true;
    queue().quit_code = exit_code;
}

namespace {

// Takes a message: one already queued at once, else after gathering what
// has arrived (see the top).
bool gather_and_take(MSG* out, const MessageFilter& filter, bool remove)
{
    if (has_gathered_lately() && take_message(out, filter, remove))
        return true;
    wait_for_events(0);
    return take_message(out, filter, remove);
}

// Waits for a message that filter accepts, taking it when `remove`. The
// input driver runs before each wait; when it has done something, the wait
// ends with a WM_NULL for no window, as the driver's timer message would
// have ended it, so that the loop looks at its own state before it takes
// anything more (a step may have ended a dialog).
void wait_for_message(MSG* out, const MessageFilter& filter, bool remove)
{
    while (!take_message(out, filter, remove)) {
        int next = time_to_next_event();
        int driver = run_input_driver();
        if (driver == 0) {
            *out = MSG{0, WM_NULL, 0, 0, message_clock(), {}};
            return;
        }
        wait_for_events(driver < 0 ? next : next < 0 ? driver : std::min(next, driver));
    }
}

} // namespace

BOOL WINAPI GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    MessageFilter filter{hwnd, first, last};
    MSG local;
    MSG* out = msg ? msg : &local;
    if (!gather_and_take(out, filter, true))
        wait_for_message(out, filter, true);
    return out->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags)
{
    MessageFilter filter{hwnd, first, last};
    MSG local;
    return gather_and_take(msg ? msg : &local, filter, (flags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

void WINAPI WaitMessage()
{
    MSG m;
    if (!gather_and_take(&m, MessageFilter{}, false))
        wait_for_message(&m, MessageFilter{}, false);
}

BOOL WINAPI SetMessageQueue(int size)
{
    if (size <= 0 || size > largest_queue_size)
        return FALSE;
    // As on Windows 3.x, the old queue and what it held are gone.
    queue().posted.clear();
    queue().capacity = static_cast<size_t>(size);
    return TRUE;
}

DWORD WINAPI GetMessagePos() { return queue().last_pos; }

LONG WINAPI GetMessageTime() { return static_cast<LONG>(queue().last_time); }
