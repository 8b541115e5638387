// SetTimer, KillTimer and the WM_TIMER messages of the queue.
//
// A timer does not pile up messages: while its WM_TIMER waits in the queue
// no second one is made, and taking it starts the next period. WM_TIMER has
// the lowest priority of the queue. A timer with a callback puts its slot
// number (1-based) in lParam, and DispatchMessage calls the callback instead
// of the window procedure. As on Windows 3.1, the program has 32 timers.
//
// Timers count the ticks of the PC's clock, 18.2 a second: a period shorter
// than one tick, 0 ms too, is one tick, so that a timer comes due once a
// tick at most and a program that polls with it does not keep a processor
// busy.
#include "user/timers.h"

#include <algorithm>
#include <vector>

#include "kernel/library_release.h"
#include "user/message_queue.h"
#include "user/window.h"

namespace platform {
namespace {

constexpr size_t timer_count = 32;
constexpr UINT clock_tick_ms = 55;

struct Timer {
    bool is_live = false;
    HWND hwnd = 0;
    UINT id = 0;
    UINT elapse = 0;
    DWORD due = 0;
    TIMERPROC proc = nullptr;
};

std::vector<Timer>& timers()
{
    static std::vector<Timer> s_timers(timer_count);
    return s_timers;
}

Timer* find_timer(HWND hwnd, UINT id)
{
    for (Timer& t : timers())
        if (t.is_live && t.hwnd == hwnd && t.id == id)
            return &t;
    return nullptr;
}

// A timer id for a timer without a window that no such timer uses.
UINT free_task_timer_id()
{
    for (UINT id = 1; id != 0; ++id)
        if (!find_timer(0, id))
            return id;
    return 0;
}

bool is_due(const Timer& t, DWORD now) { return static_cast<int32_t>(now - t.due) >= 0; }

} // namespace

// Due timers take turns: the search starts behind the slot taken last, so
// a timer of a period shorter than the loop's round (0 ms, say) cannot keep
// the timers after it from ever coming due.
bool take_timer_message(MSG* out, const MessageFilter& filter, bool remove)
{
    static size_t s_first_slot = 0;
    DWORD now = message_clock();
    auto& list = timers();
    for (size_t step = 0; step < list.size(); ++step) {
        size_t slot = (s_first_slot + step) % list.size();
        Timer& t = list[slot];
        if (!t.is_live || !is_due(t, now) || !filter.accepts(t.hwnd, WM_TIMER))
            continue;
        LPARAM callback = t.proc ? static_cast<LPARAM>(slot + 1) : 0;
        *out = MSG{t.hwnd, WM_TIMER, static_cast<WPARAM>(t.id), callback, now, {}};
        out->pt = MAKEPOINT(static_cast<LPARAM>(GetMessagePos()));
        if (remove) {
            t.due = now + t.elapse;
            s_first_slot = (slot + 1) % list.size();
        }
        return true;
    }
    return false;
}

int time_to_next_timer()
{
    DWORD now = message_clock();
    int best = -1;
    for (const Timer& t : timers()) {
        if (!t.is_live)
            continue;
        int left = is_due(t, now) ? 0 : static_cast<int>(t.due - now);
        if (best < 0 || left < best)
            best = left;
    }
    return best;
}

LONG dispatch_timer_callback(const MSG& msg)
{
    size_t slot = static_cast<size_t>(msg.lParam) - 1;
    if (slot >= timers().size())
        return 0;
    Timer& t = timers()[slot];
    if (!t.is_live || t.hwnd != msg.hwnd || t.id != msg.wParam || !t.proc)
        return 0;
    t.proc(msg.hwnd, WM_TIMER, msg.wParam, message_clock());
    return 0;
}

void kill_window_timers(HWND hwnd)
{
    for (Timer& t : timers())
        if (t.is_live && t.hwnd == hwnd)
            t = Timer{};
}

void kill_library_timers(const LeavingLibrary& library)
{
    for (Timer& t : timers())
        if (t.is_live && library.holds(t.proc))
            t = Timer{};
}

} // namespace platform

using namespace platform;

UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc)
{
    if (hwnd != 0 && !window_of(hwnd))
        return 0;
    if (hwnd == 0)
        id = free_task_timer_id();
    Timer* t = find_timer(hwnd, id);
    if (!t)
        for (Timer& slot : timers())
            if (!slot.is_live) {
                t = &slot;
                break;
            }
    if (!t)
        return 0;
    UINT period = std::max(elapse_ms, clock_tick_ms);
    *t = Timer{true, hwnd, id, period, message_clock() + period, proc};
    // A window's timer answers its id, and success is never 0.
    return id != 0 ? id : 1;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT id)
{
    Timer* t = find_timer(hwnd, id);
    if (!t)
        return FALSE;
    *t = Timer{};
    return TRUE;
}
