// The runtime's entry: what QUERYPAD's and FORMLINK's WinMain run.
#pragma once

#include "win/types.h"

// What tells the programs built from the runtime apart.
struct RuntimeBuild {
    // The application a program opens under its own name: "querypad" or
    // "FORMLINK".
    LPCSTR default_application_name;
    // 1: a second instance runs on its own; 0: a second instance brings the
    // first one's start form to the top and ends.
    WORD allow_second_instance;
};

// Starts the runtime, runs its message loop and shuts it down. Returns the
// wParam of WM_QUIT, or 0 when it ends early: a window class that cannot be
// registered, a second instance that is not allowed, nothing to open under
// the programs' own names, or no memory for the debugger's block.
int runtime_win_main(const RuntimeBuild& build, HINSTANCE instance, HINSTANCE previous, LPSTR command_line,
                     int show);
// The start of runtime_win_main without its message loop, for a caller that
// runs the loop itself: true when the runtime runs (the caller pumps its
// messages and then calls shutdown_runtime); false when it ended early, with
// the value runtime_win_main would return in *exit_status.
bool start_runtime(const RuntimeBuild& build, HINSTANCE instance, HINSTANCE previous, LPSTR command_line,
                   int* exit_status);
