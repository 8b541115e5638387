// The debugger link's state and the steps of a debugged run: the attach,
// entering, starting, the stop after each instruction, leaving debugged
// code, ending, and the end of debugging. Every step runs only in debug
// mode; the debugger's answers come back through the main window, which
// posts them to the waiting window.
//
// Invariants:
// 1. Nothing is posted or sent to a debugger window that no longer exists:
//    the first message that would be finds it gone and ends debugging, as
//    the debugger's own end does. A wait looks for the window twice a second
//    and ends debugging the same way, so a script is never held for a
//    debugger that is not there.
// 2. The depth counts the admitted runs in progress and the calls waiting
//    in the queue. When debugging ends, the waiting calls stay queued until
//    the last run in progress has closed, then run as calls outside debug
//    mode; the queue goes with them.
// 3. The line table is the debugger's shared block. While a run steps it is
//    locked once and read through that lock; the lock is given back before
//    every wait, where the debugger may change or free the table, and taken
//    again at the next step, when the table is looked through for
//    breakpoints.
#include "script/debugger_link.h"

#include "script/interpreter.h"
#include "script/script_invocation.h"
#include "shell/shell.h"
#include "windows.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD module_name_bytes = 128;
// How often a wait looks whether the debugger's window still exists.
constexpr UINT debugger_check_ms = 500;

HGLOBAL s_line_table = 0;
WORD s_step_mode = 0;
int s_script_running = 0;
bool s_replay = false;
int s_depth = 0;
HWND s_waiting_window = 0;
bool s_modal_popup_wait = false;

// The lock on the line table that the stop rule reads (invariant 3), and
// whether a breakpoint was in it when it was last looked through.
struct LineTableView {
    HGLOBAL handle = 0;
    const LineEntry* entries = nullptr;
    DWORD count = 0;
    bool has_breakpoint = false;
    std::chrono::steady_clock::time_point looked_at;
};
LineTableView s_view;
constexpr auto breakpoint_look_interval = std::chrono::milliseconds(100);
// The clock is read only at every 256th question whether code runs free:
// built-ins ask it after each call, and reading it each time would cost
// more than the built-in.
constexpr unsigned clock_question_mask = 0xFF;
unsigned s_free_questions = 0;
// A debugged run that does not stop still takes what other programs send it
// (the debugger's step, go and stop, the layer's questions whether it
// lives) this often; otherwise a debugger that sends while the code runs
// waits until the runtime is taken for hung.
constexpr auto sent_message_interval = std::chrono::milliseconds(100);
std::chrono::steady_clock::time_point s_sent_taken_at;

// Takes the messages sent to the runtime meanwhile, at most every 100 ms and
// only at every 256th call; what was posted stays queued for the next
// message loop. A step, go or stop handled here changes the step mode and
// may drop the line table, so callers read both afterwards; its go-ahead
// waits in the queue and lets the next stop go on at once, as a key pressed
// twice goes to the stop after the next.
void take_sent_messages_now_and_then()
{
    if ((++s_free_questions & clock_question_mask) != 0)
        return;
    auto now = std::chrono::steady_clock::now();
    if (now - s_sent_taken_at < sent_message_interval)
        return;
    s_sent_taken_at = now;
    MSG message;
    PeekMessage(&message, 0, 0, 0, PM_NOREMOVE);
}

void look_for_breakpoints()
{
    s_view.has_breakpoint = std::any_of(s_view.entries, s_view.entries + s_view.count,
                                        [](const LineEntry& e) { return (e.flags & line_breakpoint) != 0; });
    s_view.looked_at = std::chrono::steady_clock::now();
}

void release_line_view()
{
    if (s_view.entries)
        GlobalUnlock(s_view.handle);
    s_view = {};
}

// The view of the current line table; false when there is none to read.
bool hold_line_view()
{
    if (s_view.handle == s_line_table && s_view.entries)
        return true;
    release_line_view();
    if (!s_line_table)
        return false;
    const auto* entries = static_cast<const LineEntry*>(GlobalLock(s_line_table));
    if (!entries)
        return false;
    s_view.handle = s_line_table;
    s_view.entries = entries;
    s_view.count = static_cast<DWORD>(GlobalSize(s_line_table) / sizeof(LineEntry));
    look_for_breakpoints();
    return true;
}

void set_line_table(HGLOBAL table)
{
    s_line_table = table;
    if (s_view.handle != table)
        release_line_view();
}

// The opcodes that store into a variable (the debugger then refreshes its
// watches).
constexpr BYTE store_opcodes[] = {6, 7, 8, 9, 10, 20, 23, 27, 28, 29, 30};

bool is_store(BYTE opcode)
{
    return std::find(std::begin(store_opcodes), std::end(store_opcodes), opcode) != std::end(store_opcodes);
}

// True while the debugger's window exists; when it is gone, debugging ends
// (invariant 1).
bool is_debugger_there()
{
    if (!debug_mode || !debugger_window)
        return false;
    if (IsWindow(debugger_window))
        return true;
    end_debugging();
    return false;
}

LRESULT send_to_debugger(WPARAM id, LPARAM lparam)
{
    return is_debugger_there() ? SendMessage(debugger_window, WM_COMMAND, id, lparam) : 0;
}

// Names the run's module in the shared block and asks the debugger for the
// module's line table (0: no stops).
HGLOBAL ask_line_table(const ScriptRun* run, WPARAM id)
{
    if (!module_name_block || !is_debugger_there())
        return 0;
    if (char* name = static_cast<char*>(GlobalLock(module_name_block))) {
        std::memset(name, 0, module_name_bytes);
        std::strncpy(name, run->module_name.c_str(), module_name_bytes - 1);
        GlobalUnlock(module_name_block);
    }
    return static_cast<HGLOBAL>(send_to_debugger(id, MAKELPARAM(module_name_block, run->variables_block)));
}

// Message loop until `resume` arrives for the waiting window, the program
// quits, or debugging ends (by the debugger, or because its window went).
void wait_for(UINT resume)
{
    release_line_view();
    HWND waiting = s_waiting_window;
    UINT check_timer = SetTimer(0, 0, debugger_check_ms, nullptr);
    MSG message;
    while (debug_mode) {
        if (!GetMessage(&message, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (message.message == resume && message.hwnd == waiting)
            break;
        if (message.message == WM_TIMER && message.hwnd == 0 && message.wParam == check_timer) {
            is_debugger_there();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    if (check_timer)
        KillTimer(0, check_timer);
}

// The queued calls, with the line table of the held run kept around them.
void replay_queue()
{
    HGLOBAL kept = s_line_table;
    run_queued_scripts();
    set_line_table(kept);
}

// After debugging ended: the calls that were waiting run as calls outside
// debug mode, oldest first (invariant 2). They are taken out first, so that
// a new session begun meanwhile starts with an empty queue.
void run_calls_left_over()
{
    std::vector<DebugQueueEntry> calls;
    DebugQueueEntry call;
    while (take_debug_event(&call))
        calls.push_back(call);
    free_debug_queue();
    for (const DebugQueueEntry& c : calls) {
        run_script_procedure(c.form_window, static_cast<int16_t>(c.object_index), c.event, c.text1, c.text2,
                             c.procedure_name[0] ? c.procedure_name : nullptr, c.own_script, nullptr, nullptr);
    }
}

} // namespace

void reset_debugger_link()
{
    set_line_table(0);
    s_step_mode = 0;
    s_script_running = 0;
    s_replay = false;
    s_depth = 0;
    s_waiting_window = 0;
    s_modal_popup_wait = false;
}

DebugAttach attach_debugger()
{
    if (is_debugger_there())
        return DebugAttach::attached;
    HWND debugger = FindWindow("CODEWELL", nullptr);
    if (!debugger)
        return DebugAttach::no_debugger;
    HGLOBAL names = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, module_name_bytes);
    if (!names)
        return DebugAttach::no_memory;
    if (!create_debug_queue()) {
        GlobalFree(names);
        return DebugAttach::no_memory;
    }
    reset_debugger_link();
    debugger_window = debugger;
    module_name_block = names;
    debug_mode = 1;
    return DebugAttach::attached;
}

void end_debugging()
{
    if (!debug_mode)
        return;
    debug_mode = 0;
    set_line_table(0);
    s_step_mode = 0;
    s_script_running = 0;
    s_replay = false;
    s_modal_popup_wait = false;
    s_depth = std::max(0, s_depth - debug_queue_count());
    debugger_window = 0;
    if (module_name_block)
        GlobalFree(module_name_block);
    module_name_block = 0;
    if (s_depth == 0 || debug_queue_count() == 0)
        run_calls_left_over();
}

int post_to_debugger(WPARAM id, LPARAM lparam)
{
    return is_debugger_there() && PostMessage(debugger_window, WM_COMMAND, id, lparam) ? 1 : 0;
}

int script_running()
{
    return s_script_running;
}

void clear_script_running()
{
    s_script_running = 0;
}

void set_interpreter_step_mode(WORD step_mode, BOOL drop)
{
    s_step_mode = step_mode;
    if (drop)
        set_line_table(0);
}

HWND interpreter_waiting_window()
{
    return s_waiting_window;
}

void wait_for_go_ahead()
{
    wait_for(WM_DEBUG_RESUME_STEP);
}

void wait_for_continue()
{
    wait_for(WM_DEBUG_RESUME_CONTINUE);
}

void run_queued_scripts()
{
    DebugQueueEntry call;
    while (debug_mode && take_debug_event(&call)) {
        s_replay = true;
        run_script_procedure(call.form_window, static_cast<int16_t>(call.object_index), call.event, call.text1,
                             call.text2, call.procedure_name[0] ? call.procedure_name : nullptr, call.own_script,
                             nullptr, nullptr);
    }
}

DebugAdmission debugger_admit_call(HWND form_window, int object_index, WORD event, const char* text1,
                                   const char* text2, const char* procedure_name, int own_script)
{
    if (s_replay) {
        s_replay = false;
        return DebugAdmission::replay;
    }
    if (s_depth > 0) {
        DebugQueueEntry entry =
            make_debug_queue_entry(form_window, object_index, event, text1, text2, procedure_name, own_script);
        if (!queue_debug_event(entry))
            return DebugAdmission::refused;
        ++s_depth;
        return DebugAdmission::queued;
    }
    ++s_depth;
    return DebugAdmission::run;
}

void debugger_run_begins(ScriptRun* run)
{
    if (run->variables_block) {
        set_line_table(ask_line_table(run, debugger_run_starts));
        if (s_step_mode == 0)
            s_step_mode = debug_step_every_statement;
    }
    if (debug_mode)
        s_script_running = 1;
}

bool code_runs_free()
{
    if (!session_goes_on())
        return false;
    if (!debug_mode)
        return true;
    take_sent_messages_now_and_then();
    if (!debug_mode || !s_line_table)
        return true;
    if (s_step_mode != debug_step_to_breakpoint)
        return false;
    if (!hold_line_view())
        return true;
    if ((s_free_questions & clock_question_mask) == 0 &&
        std::chrono::steady_clock::now() - s_view.looked_at >= breakpoint_look_interval)
        look_for_breakpoints();
    return !s_view.has_breakpoint;
}

void debugger_step(ScriptRun* run)
{
    take_sent_messages_now_and_then();
    if (!s_line_table || run->index == -1 || !hold_line_view())
        return;
    BYTE mask = s_step_mode == debug_step_every_statement ? line_statement_mark
                : s_step_mode == debug_step_to_breakpoint ? line_breakpoint
                                                            : 0;
    if (run->executed < 0 || static_cast<DWORD>(run->executed) >= s_view.count)
        return;
    const LineEntry entry = s_view.entries[run->executed];
    if (!(entry.flags & mask))
        return;
    if (is_store(run->code[run->executed].opcode))
        send_to_debugger(debugger_variable_stored, 0);
    if (!post_to_debugger(debugger_stopped_at,
                          MAKELPARAM(static_cast<WORD>(entry.line), static_cast<WORD>(run->executed))))
        return;
    s_waiting_window = run->window;
    wait_for_go_ahead();
}

void debugger_leaves_code(ScriptRun* run)
{
    s_waiting_window = run->window;
    if (post_to_debugger(debugger_leaves_debugged_code, 0))
        wait_for_continue();
}

DebugHandOver debugger_hands_over(ScriptRun* run, bool modal_popup)
{
    debugger_leaves_code(run);
    replay_queue();
    DebugHandOver saved{s_depth, s_step_mode};
    s_depth = 0;
    s_modal_popup_wait = modal_popup && debug_mode;
    return saved;
}

void debugger_takes_back(ScriptRun* run, const DebugHandOver& saved, bool modal_popup)
{
    s_depth = saved.depth;
    s_step_mode = saved.step_mode;
    if (modal_popup) {
        s_modal_popup_wait = false;
        s_script_running = 1;
        post_to_debugger(debugger_modal_popup_closed, 0);
    }
    set_line_table(ask_line_table(run, debugger_module_resumes));
}

void debugger_back_from_module(ScriptRun* run)
{
    set_line_table(ask_line_table(run, debugger_module_resumes));
}

void debugger_run_ends(ScriptRun* run, bool nested)
{
    WORD status = s_line_table ? 0 : s_modal_popup_wait ? 2 : 1;
    if (!s_line_table)
        debugger_leaves_code(run);
    release_line_view();
    if (debug_queue_count() > 0 && !nested)
        replay_queue();
    WORD index = 0;
    if (!nested && s_depth == 1) {
        s_script_running = 0;
        s_step_mode = 0;
        index = static_cast<WORD>(run->executed);
    }
    if (!run->fault.empty())
        status |= debugger_run_faulted;
    post_to_debugger(debugger_run_ended, MAKELPARAM(status, index));
}

void debugger_run_closed()
{
    s_depth = std::max(0, s_depth - 1);
    if (!debug_mode && s_depth == 0 && debug_queue_count() > 0)
        run_calls_left_over();
}
