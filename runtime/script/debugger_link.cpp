// The debugger link's state and the steps of a debugged run: entering,
// starting, the stop after each instruction, leaving debugged code and
// ending. Every step runs only in debug mode; the debugger's answers come
// back through the main window, which posts them to the waiting window.
#include "script/debugger_link.h"

#include "script/interpreter.h"
#include "script/script_invocation.h"
#include "shell/shell.h"
#include "windows.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD module_name_bytes = 128;

HGLOBAL s_line_table = 0;
WORD s_step_mode = 0;
int s_script_running = 0;
bool s_replay = false;
int s_depth = 0;
HWND s_waiting_window = 0;
bool s_modal_popup_wait = false;

// The opcodes that store into a variable (the debugger then refreshes its
// watches).
constexpr BYTE store_opcodes[] = {6, 7, 8, 9, 10, 20, 23, 27, 28, 29, 30};

bool is_store(BYTE opcode)
{
    return std::find(std::begin(store_opcodes), std::end(store_opcodes), opcode) != std::end(store_opcodes);
}

void post_to_debugger(WPARAM id, LPARAM lparam)
{
    if (debugger_window)
        PostMessage(debugger_window, WM_COMMAND, id, lparam);
}

// Names the run's module in the shared block and asks the debugger for the
// module's line table (0: no stops).
HGLOBAL ask_line_table(const ScriptRun* run, WPARAM id)
{
    if (!debugger_window || !module_name_block)
        return 0;
    if (char* name = static_cast<char*>(GlobalLock(module_name_block))) {
        std::memset(name, 0, module_name_bytes);
        std::strncpy(name, run->module_name.c_str(), module_name_bytes - 1);
        GlobalUnlock(module_name_block);
    }
    LRESULT answer =
        SendMessage(debugger_window, WM_COMMAND, id, MAKELPARAM(module_name_block, run->variables_block));
    return static_cast<HGLOBAL>(answer);
}

// The line entry of the instruction, false when the table has none for it.
bool line_entry_of(int index, LineEntry* entry)
{
    if (index < 0 || GlobalSize(s_line_table) < (static_cast<DWORD>(index) + 1) * sizeof(LineEntry))
        return false;
    const auto* table = static_cast<const BYTE*>(GlobalLock(s_line_table));
    if (!table)
        return false;
    std::memcpy(entry, table + static_cast<size_t>(index) * sizeof(LineEntry), sizeof *entry);
    GlobalUnlock(s_line_table);
    return true;
}

// Message loop until `resume` arrives for the waiting window.
void wait_for(UINT resume)
{
    HWND waiting = s_waiting_window;
    MSG message;
    while (debug_mode) {
        if (!GetMessage(&message, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (message.message == resume && message.hwnd == waiting)
            return;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

// The queued calls, with the line table of the held run kept around them.
void replay_queue()
{
    HGLOBAL kept = s_line_table;
    run_queued_scripts();
    s_line_table = kept;
}

} // namespace

void reset_debugger_link()
{
    s_line_table = 0;
    s_script_running = 0;
    s_replay = false;
    s_depth = 0;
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
        s_line_table = 0;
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
    while (take_debug_event(&call)) {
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
        s_line_table = ask_line_table(run, debugger_run_starts);
        if (s_step_mode == 0)
            s_step_mode = debug_step_every_statement;
    }
    s_script_running = 1;
}

void debugger_step(ScriptRun* run)
{
    if (!s_line_table || run->index == -1)
        return;
    BYTE mask = s_step_mode == debug_step_every_statement ? line_statement_mark
                : s_step_mode == debug_step_to_breakpoint ? line_breakpoint
                                                            : 0;
    LineEntry entry;
    if (!line_entry_of(run->executed, &entry) || !(entry.flags & mask))
        return;
    if (is_store(run->code[run->executed].opcode))
        SendMessage(debugger_window, WM_COMMAND, debugger_variable_stored, 0);
    post_to_debugger(debugger_stopped_at,
                     MAKELPARAM(static_cast<WORD>(entry.line), static_cast<WORD>(run->executed)));
    s_waiting_window = run->window;
    wait_for_go_ahead();
}

void debugger_leaves_code(ScriptRun* run)
{
    s_waiting_window = run->window;
    post_to_debugger(debugger_leaves_debugged_code, 0);
    wait_for_continue();
}

int debugger_hands_over(ScriptRun* run, bool modal_popup)
{
    debugger_leaves_code(run);
    replay_queue();
    int saved = s_depth;
    s_depth = 0;
    s_modal_popup_wait = modal_popup;
    return saved;
}

void debugger_takes_back(ScriptRun* run, int saved_depth, bool modal_popup)
{
    s_depth = saved_depth;
    if (modal_popup) {
        s_modal_popup_wait = false;
        s_script_running = 1;
        post_to_debugger(debugger_modal_popup_closed, 0);
    }
    s_line_table = ask_line_table(run, debugger_module_resumes);
}

void debugger_run_ends(ScriptRun* run, bool replay)
{
    WORD status = s_line_table ? 0 : s_modal_popup_wait ? 2 : 1;
    if (!s_line_table)
        debugger_leaves_code(run);
    if (debug_queue_count() > 0 && !replay)
        replay_queue();
    WORD index = 0;
    if (!replay && s_depth == 1) {
        s_script_running = 0;
        s_step_mode = 0;
        index = static_cast<WORD>(run->executed);
    }
    post_to_debugger(debugger_run_ended, MAKELPARAM(status, index));
}

void debugger_run_closed()
{
    s_depth = std::max(0, s_depth - 1);
}
