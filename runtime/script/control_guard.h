// The guard of the field Control and Evaluation procedures: while they run,
// the names of the procedures that are running, innermost last. A call of a
// procedure already on the guard would loop between fields that refer to
// each other, so the interpreter ends the whole run there instead.
#pragma once

#include "script/script.h"

struct ScriptRun;

// A jump to `target` while field procedures run: when the target is the
// entry of a named procedure of the running module, false when that name is
// already running (the run then ends), else the name is pushed. True when
// no field procedure runs or the target is no procedure's entry.
bool enter_control_proc(ScriptRun* run, int target);
// A RETURN while field procedures run: the innermost name goes. Nothing
// when the guard is empty or absent.
void leave_control_proc(ScriptRun* run);
