// Timers of the program's windows.
#pragma once

#include "win/user.h"

namespace platform {

struct LeavingLibrary;

// Runs the callback of the timer that a WM_TIMER with a nonzero lParam came
// from; returns 0 (also when the timer was killed since).
LONG dispatch_timer_callback(const MSG& msg);

// Kills every timer of hwnd (its window is being destroyed).
void kill_window_timers(HWND hwnd);
// Kills every timer whose callback lies in the library's code.
void kill_library_timers(const LeavingLibrary& library);

} // namespace platform
