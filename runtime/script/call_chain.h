// The chain of procedure calls of the running scripts.
//
// A procedure keeps its parameters and its return point in static slots of
// the module, so a procedure that is called again before it has returned
// (A calls B, B calls A) overwrites its own return point and, at its end,
// returns into the middle of its caller, which may loop for ever. The
// compiler refuses a procedure that calls itself by name; a call through
// other procedures is caught here, when it happens: the run ends with a
// fault naming the procedure, before the call overwrites anything.
//
// The chain holds, for every run that is open, the procedure it started
// with and the procedures of its module that it called and that have not
// returned, innermost last. A call of another module's procedure is a run of
// its own (calls that go back and forth between modules without end stop at
// the nesting limit of such calls), and so is a run started by an event
// inside a wait: neither is a call of what waits.
#pragma once

#include "win/types.h"

#include <string>

struct ScriptRun;

// The name of the procedure whose entry is `entry` in the module's table of
// named entries; empty when none starts there.
std::string procedure_name_at(HGLOBAL events, int entry);

// The run begins: its chain starts above the chain of the runs open below it
// (open_script_run calls it).
void open_call_chain(ScriptRun* run);
// The run leaves: whatever it left open goes (close_script_run calls it).
void close_call_chain(ScriptRun* run);

// Whether the procedure at `entry` of the run's module is still running in
// this chain (a call of it would be refused).
bool is_called_procedure_running(const ScriptRun* run, int entry);
// A call of the procedure at `entry` of the run's module (the run's own
// start included); false, with the fault in run->fault, when that procedure
// is still running in this chain.
bool enter_called_procedure(ScriptRun* run, int entry);
// A RETURN: the innermost procedure of the run leaves the chain.
void leave_called_procedure(ScriptRun* run);
