// The script engine's answers for what this build does not have (see
// not_available.h).
#include "script/not_available.h"

bool enter_control_proc(ScriptRun*, int)
{
    return true;
}

void leave_control_proc(ScriptRun*) {}
