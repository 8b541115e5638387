// The runtime's side of the debugger link. Under "/D" the debugger program
// drives the runtime with window messages: the runtime tells it where a run
// starts, stops and ends, and waits in nested message loops for its
// go-ahead. Calls of scripts that arrive while a debugged script is held go
// into a ring queue and run once the held script has ended.
#pragma once

#include "script/script.h"

#include "runtime_messages.h"
#include "win/types.h"
#include "win/user.h"

#include <cstddef>

struct ScriptRun;

// What the interpreter tells the link, in debug mode only.
// After each instruction: the stop at a statement or breakpoint.
void debugger_step(ScriptRun* run);
// True when no stop can come, so that the interpreter may run the module's
// translated code and skip debugger_step: outside debug mode, without a line
// table, or in go mode while the line table has no breakpoint. The debugger
// sets breakpoints while the runtime waits for it or runs a message loop, so
// the table is looked through each time the link takes it back after a
// wait, and again at most every 100 ms. False too when the session may end
// (session_goes_on, interpreter.h), which the instruction loop answers.
bool code_runs_free();
// A call that arrives while a debugged script runs is queued instead of run
// (refused when the queue is full); a replayed call runs.
enum class DebugAdmission { run, replay, queued, refused };
DebugAdmission debugger_admit_call(HWND form_window, int object_index, WORD event, const char* text1,
                                   const char* text2, const char* procedure_name, int own_script);
// Around a run that was admitted: its start, its end (before its blocks are
// closed) and, for every admitted call however it ended, the close. The end
// of a replayed call, or of a call of another module inside a held run
// (`nested`), is a nested one: it leaves the step mode as it is.
void debugger_run_begins(ScriptRun* run);
void debugger_run_ends(ScriptRun* run, bool nested);
void debugger_run_closed();
// After POPUP, POPIN and the popup built-ins: the script left debugged code
// and waits for the debugger's Continue.
void debugger_leaves_code(ScriptRun* run);
// After a call of another module inside a held run: the caller's module
// takes its line table back (260).
void debugger_back_from_module(ScriptRun* run);
// Before CHAIN and MODALPOPUP: as above, then the queued calls run and the
// nested code runs at depth 0. What was saved goes back to
// debugger_takes_back after MODALPOPUP's wait: the depth, and the step
// mode, which the nested run's end clears (the caller goes on stepping as
// it did before).
struct DebugHandOver {
    int depth = 0;
    WORD step_mode = 0;
};
DebugHandOver debugger_hands_over(ScriptRun* run, bool modal_popup);
void debugger_takes_back(ScriptRun* run, const DebugHandOver& saved, bool modal_popup);

// The debugger's step modes (the high word of WM_DEBUG_STEP's lParam).
inline constexpr WORD debug_step_every_statement = 356;
inline constexpr WORD debug_step_to_breakpoint = 357;

// One waiting call of a script, kept in a ring of 200. The ring is the
// runtime's own and never shared, so the texts are kept whole: a replayed
// call runs with the arguments it would have had without the debugger.
inline constexpr size_t debug_queue_text_bytes = 256;
#pragma pack(push, 1)
struct DebugQueueEntry {
    HWND form_window;  // 0 marks a taken entry
    WORD object_index;
    WORD event;
    char text1[debug_queue_text_bytes];
    char text2[debug_queue_text_bytes];
    char procedure_name[debug_queue_text_bytes];  // empty for none
    WORD own_script;
};
#pragma pack(pop)
static_assert(sizeof(DebugQueueEntry) == 6 + 3 * debug_queue_text_bytes + 2);

inline constexpr int debug_queue_capacity = 200;

// The queue (made and freed by create_debug_queue and free_debug_queue, see
// script.h). queue_debug_event refuses (0) without a ring, and with the
// error box when 200 calls wait. take_debug_event gives the oldest waiting
// call (0 when none waits).
int queue_debug_event(const DebugQueueEntry& call);
int take_debug_event(DebugQueueEntry* call);
int debug_queue_count();
// The call's fields as a queue entry; a text longer than 255 characters
// (which no script value is) keeps its first 255.
DebugQueueEntry make_debug_queue_entry(HWND form_window, int object_index, WORD event, const char* text1,
                                       const char* text2, const char* procedure_name, int own_script);

// Runs the waiting calls, oldest first, until none waits.
void run_queued_scripts();


// Message loops that dispatch everything until WM_DEBUG_RESUME_STEP,
// respectively WM_DEBUG_RESUME_CONTINUE, arrives for the waiting window.
// They end early when the program quits or debugging ends.
void wait_for_go_ahead();
void wait_for_continue();
