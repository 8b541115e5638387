// What the script engine answers for what this build does not have: the
// Control procedures of fields. While they run, a jump may not enter a
// procedure already running among them; fields have no Control procedures
// in this build, so none is ever running.
#pragma once

struct ScriptRun;

// A jump to `target` while field Control procedures run: false when it would
// enter a procedure already running among them (the run then ends). Answers
// true.
bool enter_control_proc(ScriptRun* run, int target);
// A RETURN while field Control procedures run. Does nothing.
void leave_control_proc(ScriptRun* run);
