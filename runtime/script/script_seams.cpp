// The interpreter's seams (see script_seams.h).
#include "script/script_seams.h"

bool enter_control_proc(ScriptRun*, int)
{
    return true;
}

void leave_control_proc(ScriptRun*) {}

void debugger_step(ScriptRun*) {}

bool debugger_queue_call(HWND, int, WORD, const char*, const char*, const char*, int)
{
    return false;
}

void debugger_run_begins(ScriptRun*) {}

void debugger_run_ends(ScriptRun*) {}

void debugger_leaves_code(ScriptRun*) {}

void debugger_returns_to_code(ScriptRun*) {}
