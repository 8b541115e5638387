// What the interpreter needs from pieces of their own: built-in functions
// (the dispatcher), DLL calls, the guard of field control procedures and the
// debugger. Those not built yet answer "not available" or do nothing until
// their piece lands; then their body calls that piece, and the interpreter
// stays as it is.
#pragma once

#include "script/interpreter.h"

// Executes a built-in function (builtin_dispatch.cpp); false with the reason
// in run->fault when it cannot run.
bool call_builtin_function(ScriptRun* run, WORD code);
// Calls the DLL procedure of the module's procedure table; false with the
// reason in run->fault when it cannot.
bool call_dll_procedure(ScriptRun* run, WORD procedure);
// A jump to `target` while field control procedures run: false when it would
// enter a procedure already running among them (the run then ends).
bool enter_control_proc(ScriptRun* run, int target);
// A RETURN while field control procedures run.
void leave_control_proc(ScriptRun* run);
// The debugger link (debugger_link.cpp), in debug mode only.
// After each instruction: the stop at a statement or breakpoint.
void debugger_step(ScriptRun* run);
// A call that arrives while a debugged script runs is queued instead of run
// (refused when the queue is full); a replayed call runs.
enum class DebugAdmission { run, replay, queued, refused };
DebugAdmission debugger_admit_call(HWND form_window, int object_index, WORD event, const char* text1,
                                   const char* text2, const char* procedure_name, int own_script);
// Around a run that was admitted: its start, its end (before its blocks are
// closed) and, for every admitted call however it ended, the close.
void debugger_run_begins(ScriptRun* run);
void debugger_run_ends(ScriptRun* run, bool replay);
void debugger_run_closed();
// After POPUP, POPIN and the popup built-ins: the script left debugged code
// and waits for the debugger's Continue.
void debugger_leaves_code(ScriptRun* run);
// Before CHAIN, MODALPOPUP and a call of another module: as above, then the
// queued calls run and the nested code runs at depth 0. The saved depth goes
// back to debugger_takes_back after MODALPOPUP's wait or the module call.
int debugger_hands_over(ScriptRun* run, bool modal_popup);
void debugger_takes_back(ScriptRun* run, int saved_depth, bool modal_popup);
