// The runtime's notifications to the frame during a session (see
// debug_session.h): a module entered, a stop, a script's end, and the
// requests to show the kept message, to continue and to stop. What the
// runtime hands over is checked before use; a notification whose values do
// not hold is ignored.
#include "debug_session.h"

#include "breakpoints.h"
#include "compiler_strings.h"
#include "compiler_text.h"
#include "debug_message.h"
#include "debug_sources.h"
#include "debug_tables.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "margin_marks.h"
#include "module_table.h"
#include "watch_window.h"

#include <cstring>
#include <string>

namespace {

// The runtime's module-name block: a NUL-terminated name in 128 bytes.
constexpr DWORD module_name_block_bytes = 128;
// A stop in another file is shown this many lines below the top.
constexpr int lines_above_stop = 3;

DebugState& state() { return g_editor.debug; }

// The module name of the runtime's block; false when the block cannot be
// read or holds no NUL within its 128 bytes.
bool read_module_name(HGLOBAL block, std::string* name)
{
    if (!block || GlobalSize(block) < module_name_block_bytes)
        return false;
    const auto* text = static_cast<const char*>(GlobalLock(block));
    if (!text)
        return false;
    const void* end = std::memchr(text, 0, module_name_block_bytes);
    if (end)
        name->assign(text, static_cast<const char*>(end));
    GlobalUnlock(block);
    return end != nullptr;
}

LRESULT on_module_entered(HWND frame, LPARAM lparam)
{
    DebugState& d = state();
    HGLOBAL name_block = LOWORD(lparam);
    std::string name;
    if (!read_module_name(name_block, &name))
        return 0;
    d.is_runtime_in_script = true;
    d.name_block = name_block;
    d.variables_block = HIWORD(lparam);
    int index = find_debugged_module(name);
    if (index < 0) {
        format_editor_text(d.kept_message, sizeof d.kept_message, CompilerString::InformationNotLoaded,
                           {text_argument(name.c_str())});
        d.current_line_table = 0;
        return 0;
    }
    restore_module_tables(index);
    if (lstrcmpi(name.c_str(), d.module_file) != 0) {
        copy_text(d.module_file, sizeof d.module_file, name.c_str());
        std::string source = with_module_extension(name, "ZNS");
        if (!source.empty())
            open_source_file(frame, source.c_str());
        refresh_watch_window();
    }
    // After Stop Debugging the script runs to its end without stopping: a
    // module it enters, or goes back to, gets no line table.
    d.current_line_table = d.is_stop_asked ? 0 : current_debug_tables()->line_table;
    return static_cast<LRESULT>(d.current_line_table);
}

// The line-table entry of an instruction of the current module; false when
// there is no such entry or its file is not in the file table.
bool read_stop(int instruction, LineEntry* entry)
{
    const ModuleDebugTables* tables = current_debug_tables();
    if (!tables || tables->line_table != state().current_line_table)
        return false;
    DWORD count = GlobalSize(tables->line_table) / sizeof(LineEntry);
    if (instruction < 0 || static_cast<DWORD>(instruction) >= count || instruction >= tables->instruction_count)
        return false;
    const auto* entries = static_cast<const LineEntry*>(GlobalLock(tables->line_table));
    if (!entries)
        return false;
    *entry = entries[instruction];
    GlobalUnlock(tables->line_table);
    return entry->source_file < tables->source_file_count;
}

// Whether a stop shows the SUB or FUNCTION line of one of the module's
// procedures, as the stop of a call statement does: it takes the line of
// the procedure's entry, where no statement stands.
bool shows_procedure_head(const LineEntry& stop)
{
    const ModuleDebugTables* tables = current_debug_tables();
    const auto* procedures = static_cast<const ProcedureRecord*>(GlobalLock(tables->procedures));
    if (!procedures)
        return false;
    bool is_head = false;
    for (int i = 0; i < tables->procedure_count && !is_head; ++i) {
        LineEntry entry{};
        is_head = procedures[i].library_text == 0 && read_stop(procedures[i].entry, &entry) &&
                  entry.line == stop.line && entry.source_file == stop.source_file;
    }
    GlobalUnlock(tables->procedures);
    return is_head;
}

void on_stopped(HWND frame, LPARAM lparam)
{
    DebugState& d = state();
    LineEntry entry{};
    if (!d.current_line_table || !read_stop(HIWORD(lparam), &entry))
        return;
    BringWindowToTop(frame);
    d.stopped_instruction = HIWORD(lparam);
    d.stopped_line = entry.line;
    if (entry.source_file != d.shown_source_file) {
        std::string name;
        source_file_name(entry.source_file, &name);
        if (!open_source_file(frame, name.c_str())) {
            // The user was told that the file cannot be opened: the stop's
            // line is no line of the source still shown.
            d.stopped_line = 0;
            refresh_margin_marks(-1);
            return;
        }
        bool is_below = entry.line > g_editor.visible_lines;
        refresh_margin_marks(is_below ? entry.line - 1 - lines_above_stop : -1);
        // A call that enters the file stops at the procedure's head: the
        // runtime steps once more, so that the stop shows at its first
        // statement. Any other stop there (a function's first statement, the
        // statement after a return, a breakpoint) shows what runs next.
        if (shows_procedure_head(entry))
            SendMessage(frame, WM_COMMAND, IDM_TRACE_STEP, 0);
    }
    show_current_line(source_scroll_position());
    // The runtime tells of a store only when the stop falls on one: a Go,
    // or a step over a call, changed variables without a word.
    refresh_watch_window();
}

void on_script_ended(HWND frame, LPARAM lparam)
{
    DebugState& d = state();
    WORD status = LOWORD(lparam) & ~script_ended_by_fault;
    bool is_faulted = (LOWORD(lparam) & script_ended_by_fault) != 0;
    bool is_outermost = HIWORD(lparam) != 0;
    d.is_runtime_in_script = false;
    // A run that ends in another module than the main one shows the main
    // module's source below.
    bool is_in_other_module = is_outermost && current_debugged_module() > 0;
    if (status == 0 && d.shown_source_file != 0 && !is_in_other_module) {
        std::string main;
        if (source_file_name(0, &main) == 1)
            open_source_file(frame, main.c_str());
    }
    d.is_runtime_to_start = false;
    if (is_outermost) {
        if (status == 0 && d.is_back_from_form_call) {
            status = 1;
            d.is_back_from_form_call = false;
        }
        // The main module becomes current, and its source is shown: a 260
        // of the main module that follows names the current module and
        // opens nothing.
        restore_module_tables(0);
        if (const DebuggedModuleRecord* main = debugged_module(0))
            copy_text(d.module_file, sizeof d.module_file, main->name.c_str());
        std::string main_source;
        if (is_in_other_module && source_file_name(0, &main_source) == 1)
            open_source_file(frame, main_source.c_str());
        // No statement is held any more: its mark goes before the box says so.
        d.stopped_line = 0;
        refresh_margin_marks(-1);
        if (!is_faulted)
            tell_script_terminated();
        refresh_watch_window();
        if (d.is_stop_asked && status == 1)
            SendMessage(frame, WM_COMMAND, IDM_END_DEBUGGING, 0);
    } else {
        d.is_runtime_in_script = true;
    }
    d.stopped_line = 0;
}

void on_leaves_code()
{
    char caption[256];
    load_string_resource(caption, CompilerString::DebuggerCaption);
    editor_message_captioned(CompilerString::ScriptsQueueProcessing, MB_OK | MB_ICONINFORMATION, {}, caption);
    continue_runtime();
}

void on_close_asked(HWND frame)
{
    char caption[256];
    load_string_resource(caption, CompilerString::DebuggerCaption);
    if (editor_message_captioned(CompilerString::AskStopDebugging, MB_YESNO | MB_ICONQUESTION, {}, caption) == IDYES)
        PostMessage(frame, WM_COMMAND, IDM_STOP_DEBUGGING, 0);
}

} // namespace

void tell_script_terminated()
{
    char caption[256];
    load_string_resource(caption, CompilerString::DebuggerCaption);
    editor_message_captioned(CompilerString::ScriptTerminated, MB_OK, {}, caption);
}

bool is_debug_notification(WPARAM id)
{
    switch (static_cast<DebugNotification>(id)) {
#define X(name, number) case DebugNotification::name:
        FOR_EACH_DEBUG_NOTIFICATION(X)
#undef X
        return true;
    }
    return false;
}

LRESULT on_debug_notification(HWND frame, WPARAM id, LPARAM lparam)
{
    DebugState& d = state();
    // What a runtime says once the session is over (its form closing, say)
    // concerns no session.
    if (!d.is_debugging)
        return 0;
    switch (static_cast<DebugNotification>(id)) {
    case DebugNotification::module_entered:
    case DebugNotification::module_reentered: return on_module_entered(frame, lparam);
    case DebugNotification::stopped: on_stopped(frame, lparam); return 0;
    case DebugNotification::variable_stored: refresh_watch_window(); return 0;
    case DebugNotification::script_ended: on_script_ended(frame, lparam); return 0;
    case DebugNotification::show_kept_message: debug_message(frame, d.kept_message, DebugMessageKind::warning); return 0;
    case DebugNotification::back_from_form:
        d.is_runtime_in_script = true;
        d.is_back_from_form_call = true;
        return 0;
    case DebugNotification::leaves_code: on_leaves_code(); return 0;
    case DebugNotification::close_asked: on_close_asked(frame); return 0;
    }
    return 0;
}
