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
// returned, innermost last, by their entry index and the index of the call.
// Runs nest as the calls of the program's one thread do, so each run's part
// of the chain lies above the parts of the runs below it and goes when it
// closes. A call of another module's procedure is a run of its own, and so
// is a run started by an event inside a wait: neither is a call of what
// waits. The module's slots are the same whoever calls, though: a run looks
// for the procedures it calls in the runs of the same module below it as
// well, those that called it through other modules and those that wait
// while an event runs it. Only an event procedure that starts again while
// its run below waits in it, as a timer's does when its ticks come during a
// delay, may run: both hold the same return marker in its slot.
//
// Labels belong to the whole module, so a procedure may leave by a GOTO and
// never return; it is not running then, and calling it again is sound. A
// procedure found in the chain again counts as running only when each call
// above it was made from within the procedure below it, up to the new call.
//
// The checks are inline: the translated code makes one at every call.
#pragma once

#include "script/interpreter.h"

#include <string>
#include <vector>

// The runs that are open, innermost last (open_call_chain and
// close_call_chain keep it).
extern std::vector<const ScriptRun*> open_runs;

struct CalledProcedure {
    int entry;      // the procedure's entry index
    int call_site;  // the index of the JUMP that called it; -1 the run's start
};
// The open runs' called procedures, innermost last.
extern std::vector<CalledProcedure> called_procedures;

// The name of the procedure whose entry is `entry` in the module's table of
// named entries; empty when none starts there.
std::string procedure_name_at(HGLOBAL events, int entry);

// The run begins: its part of the chain starts at the top (open_script_run
// calls it).
inline void open_call_chain(ScriptRun* run)
{
    run->chain_base = called_procedures.size();
    open_runs.push_back(run);
}
// The run leaves: whatever it left open goes (close_script_run calls it).
void close_call_chain(ScriptRun* run);

// A call, from the instruction `call_site`, of the procedure found in the
// chain at `found`: true, with the call entered, when that procedure is not
// running any more (it left by a GOTO); false, and nothing entered, when it
// is.
bool enter_again(ScriptRun* run, size_t found, int entry, int call_site);

// Whether a call from `call_site` (-1 the run's own start) of the procedure
// at `entry` of the run's module would overwrite its slots while it runs in
// a run of the same module below this one.
bool runs_below(const ScriptRun* run, int entry, int call_site);

// A call of the procedure at `entry` of the run's module from the
// instruction `call_site` (-1 for the run's own start) enters the chain;
// false, and nothing entered, when that procedure is still running in the
// run.
inline bool try_enter_called_procedure(ScriptRun* run, int entry, int call_site)
{
    for (size_t i = run->chain_base; i < called_procedures.size(); ++i)
        if (called_procedures[i].entry == entry)
            return enter_again(run, i, entry, call_site);
    if (open_runs.size() > 1 && runs_below(run, entry, call_site))
        return false;
    called_procedures.push_back({entry, call_site});
    return true;
}
// The fault of a call that try_enter_called_procedure refused; false.
bool refuse_called_procedure(ScriptRun* run, int entry);
// A RETURN: the innermost procedure of the run leaves the chain.
inline void leave_called_procedure(ScriptRun* run)
{
    if (called_procedures.size() > run->chain_base)
        called_procedures.pop_back();
}
