// The interpreter's seams (see script_seams.h).
#include "script/script_seams.h"

bool enter_control_proc(ScriptRun*, int)
{
    return true;
}

void leave_control_proc(ScriptRun*) {}
