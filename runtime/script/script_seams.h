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
// After each instruction in debug mode.
void debugger_step(ScriptRun* run);

// The debugger link around whole runs, in debug mode only. A call that
// arrives while a debugged script runs may be queued instead of run: true
// when the queue took it.
bool debugger_queue_call(HWND form_window, int object_index, WORD event, const char* text1, const char* text2,
                         const char* procedure_name, int own_script);
void debugger_run_begins(ScriptRun* run);
void debugger_run_ends(ScriptRun* run);
// Before and after a statement that leaves the debugged code for a while
// (CHAIN, MODALPOPUP, POPUP, POPIN, a call of another module).
void debugger_leaves_code(ScriptRun* run);
void debugger_returns_to_code(ScriptRun* run);
