// The script timers: eight slots for the whole program, slot i using timer
// id i + 1, so a script's timer id names its slot whichever form owns it.
#include "script/script_services.h"

#include "win/user.h"

namespace {

struct ScriptTimer {
    HWND window;
    UINT id; // 0: the slot is free
};

ScriptTimer script_timers[script_timer_count];

int start_timer(HWND window, int32_t milliseconds)
{
    for (int slot = 0; slot < script_timer_count; ++slot) {
        if (script_timers[slot].id != 0)
            continue;
        UINT id = static_cast<UINT>(slot + 1);
        if (SetTimer(window, id, static_cast<UINT>(milliseconds), nullptr) == 0)
            return 0;
        script_timers[slot] = {window, id};
        return static_cast<int>(id);
    }
    return 0;
}

int stop_timer(HWND window, int32_t id)
{
    for (ScriptTimer& timer : script_timers) {
        if (timer.id == 0 || static_cast<int32_t>(timer.id) != id || timer.window != window)
            continue;
        BOOL killed = KillTimer(window, timer.id);
        timer = {};
        return killed;
    }
    return 0;
}

} // namespace

int set_script_timer(HWND window, BuiltinCode code, int32_t value)
{
    if (code == BuiltinCode::TimerStart)
        return start_timer(window, value);
    if (code == BuiltinCode::TimerStop)
        return stop_timer(window, value);
    return 0;
}

void kill_window_timers(HWND window)
{
    for (ScriptTimer& timer : script_timers) {
        if (timer.id == 0 || timer.window != window)
            continue;
        KillTimer(window, timer.id);
        timer = {};
    }
}
