// The debug session (see debug_session.h): its beginning and end, the
// start of the runtime and the commands sent to it.
//
// States: idle -> 257 -> debugging with the runtime to be started -> the
// runtime started -> in a script from 253 (held at statements, one 252 per
// stop) -> the outer 258 -> outside scripts -> ... -> 360 -> idle. A stop
// asked inside a script lets the runtime run the script to its end and
// ends the session at its 258; outside a script it ends it at once.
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
#include "module_list.h"
#include "module_table.h"
#include "read_only_edits.h"
#include "runtime_path_dialog.h"
#include "watch_window.h"

#include <string>

namespace {

// Runs a debug session over g_editor.debug, the state that the functions here share with the
// notification code. begin_debugging loads the tables and leaves the runtime to be started; the
// first run_debug_command after it launches the program, and later ones send it step messages
// while a script is held. Because the runtime is a separate program that can vanish, its window is
// checked before use. end_debug_session takes the state back to idle, also after a failed launch.
constexpr char settings_section[] = "Codewell";
constexpr char runtime_key[] = "Zendrel";
// The leading space separates it from the form file's name, to which it is appended directly.
constexpr char debug_argument[] = " /D";
constexpr char runtime_main_class[] = "ZendrelRT";
constexpr char runtime_form_class[] = "ZneTst";
constexpr size_t longest_command_line = 167;
constexpr DWORD watch_work_bytes = 16384;
// The runtime's main window's messages: a step or go, and the Continue.
constexpr UINT WM_DEBUG_STEP = WM_USER + 150;
constexpr UINT WM_DEBUG_CONTINUE = WM_USER + 153;
// Goes in the low word of WM_DEBUG_STEP's lparam, beside the command in the high word; an ordinary
// step sends 0 there.
constexpr WORD drop_line_table = 1;
// WM_COMMAND to the runtime's main window: the session is over.
constexpr WPARAM debugging_over = 252;

DebugState& state() { return g_editor.debug; }

void forget_runtime_windows()
{
    state().runtime_main = 0;
    state().runtime_form = 0;
}

// The windows of the runtime's classes that belong to the program started
// as `instance`: its main window and its first form window.
struct RuntimeWindows {
    HINSTANCE instance;
    HWND main;
    HWND form;
};

// Keeps the first window of each class and returns TRUE even after a match, so that the
// enumeration reaches both. The instance test passes over windows of the same classes that belong
// to another running copy.
BOOL CALLBACK find_runtime_window(HWND window, LPARAM lparam) noexcept
{
    auto* found = static_cast<RuntimeWindows*>(lparam_to_pointer(lparam));
    if (GetWindowWord(window, GWW_HINSTANCE) != found->instance)
        return TRUE;
    char name[32] = "";
    GetClassName(window, name, sizeof name);
    if (!found->main && lstrcmpi(name, runtime_main_class) == 0)
        found->main = window;
    else if (!found->form && lstrcmpi(name, runtime_form_class) == 0)
        found->form = window;
    return TRUE;
}

void find_runtime_windows(HINSTANCE instance)
{
    RuntimeWindows found{instance, 0, 0};
    EnumWindows(find_runtime_window, pointer_to_lparam(&found));
    state().runtime_main = found.main;
    state().runtime_form = found.form;
}

// Clearing is_runtime_to_start makes later commands go to the running program instead of launching
// it again. File 0 is a real source file, so -1 is the mark that matches none.
void reset_stop_marks()
{
    state().is_runtime_to_start = false;
    state().stopped_line = 0;
    state().mark_line = 0;
    state().mark_file = -1;
}

// Takes the failure codes of launch_program: -2, -1, and 0 for lack of memory.
void tell_start_failure(HWND frame, int result)
{
    CompilerString text = result == -2   ? CompilerString::CannotExecuteRuntime
                          : result == -1 ? CompilerString::RuntimeNotFound
                                         : CompilerString::NotEnoughMemory;
    debug_string_message(frame, static_cast<int>(text), nullptr, DebugMessageKind::warning);
}

void start_runtime(HWND frame)
{
    DebugState& d = state();
    if (g_editor.search_box)
        PostMessage(g_editor.search_box, WM_COMMAND, IDCANCEL, 0);
    char path[runtime_path_bytes] = "";
    GetProfileString(settings_section, runtime_key, "", path, sizeof path);
    std::string arguments = std::string(d.form_file) + debug_argument;
    // With no path in the profile the result is -1, as for a program not found, so both cases lead
    // to the path dialog.
    int result = path[0] ? launch_program(path, arguments.c_str(), SW_SHOWNORMAL) : -1;
    if (result == -1 && ask_runtime_path(frame, path)) {
        result = launch_program(path, arguments.c_str(), SW_SHOWNORMAL);
        // A path is stored only once it has launched the program; a wrong choice leaves the
        // profile as it was.
        if (result > 0)
            WriteProfileString(settings_section, runtime_key, path);
    }
    if (result > 0) {
        d.runtime_instance = static_cast<HINSTANCE>(result);
        reset_stop_marks();
        find_runtime_windows(d.runtime_instance);
        return;
    }
    tell_start_failure(frame, result);
    end_debug_session(frame, SessionEnd::failed_start);
    d.is_debugging = false;
    d.is_runtime_to_start = true;
    // end_debug_session drops the window handles only on a full stop, so a failed start clears
    // them here.
    forget_runtime_windows();
    SetFocus(g_editor.source);
}

// The main module current again and its first source shown, as when the
// session began.
void show_main_source(HWND frame)
{
    restore_module_tables(0);
    if (const DebuggedModuleRecord* main = debugged_module(0))
        copy_text(state().module_file, sizeof state().module_file, main->name.c_str());
    std::string first;
    // A source already in the editor is not opened again.
    if (source_file_name(0, &first) == 1 &&
        lstrcmpi(located_source_file(first.c_str()).c_str(), g_editor.current_name) != 0)
        open_source_file(frame, first.c_str());
    state().shown_source_file = 0;
}

} // namespace

// The stored handle outlives the window when the runtime closes by itself, hence the IsWindow
// test; 0 means there is nothing to send to.
HWND live_runtime_window()
{
    HWND main = state().runtime_main;
    return main && IsWindow(main) ? main : 0;
}

// Before the launch there is no window either, so a session whose runtime is still to be started
// does not count as gone.
bool is_runtime_gone()
{
    const DebugState& d = state();
    return d.is_debugging && !d.is_runtime_to_start && !live_runtime_window();
}

// Returns true only if the runtime vanished inside a script, which tells run_debug_command to drop
// its command. The flag is read first because ending a session clears it.
bool end_session_if_runtime_gone(HWND frame)
{
    if (!is_runtime_gone())
        return false;
    bool was_in_script = state().is_runtime_in_script;
    SendMessage(frame, WM_COMMAND, IDM_END_DEBUGGING, 0);
    if (was_in_script)
        tell_script_terminated();
    return was_in_script;
}

void post_if_runtime_gone(HWND frame)
{
    if (is_runtime_gone())
        PostMessage(frame, runtime_gone_message, 0, 0);
}

// Returns the instance handle (above 31) on success, -1 when the file or path is not found, 0 when
// memory is short and -2 for other failures, an overlong command included. For example, WinExec's
// 2 becomes -1, its 11 becomes -2, and 33 is returned unchanged.
int launch_program(const char* path, const char* arguments, int show)
{
    std::string command = path ? path : "";
    if (arguments && arguments[0])
        command += std::string(" ") + arguments;
    if (command.size() > longest_command_line)
        return -2;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    UINT result = WinExec(command.c_str(), static_cast<UINT>(show));
    SetCursor(old);
    if (result > 31)
        return static_cast<int>(result);
    if (result == 2 || result == 3)
        return -1;
    return result == 0 ? 0 : -2;
}

void begin_debugging(HWND frame)
{
    DebugState& d = state();
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    create_module_table();
    LoadedDebugInfo info;
    // Failures up to the allocation below free the tables and leave is_debugging unset, which is
    // how run_debug_command learns that no session began.
    if (!load_debug_info(frame, g_editor.current_name, &info)) {
        free_all_debug_tables();
        SetCursor(old);
        return;
    }
    copy_text(d.module_file, sizeof d.module_file, info.module_file.c_str());
    copy_text(d.form_file, sizeof d.form_file, info.form_file.c_str());
    d.shown_source_file = info.shown_source_file;
    // Only the tables are moved out of info; its file names are needed again at the end.
    int main = add_debugged_module(info.module_file, std::move(info.tables));
    d.watch_work = main < 0 ? 0 : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, watch_work_bytes);
    if (!d.watch_work) {
        free_all_debug_tables();
        SetCursor(old);
        return;
    }
    restore_module_tables(main);
    d.is_debugging = true;
    d.is_runtime_to_start = true;
    d.is_runtime_in_script = false;
    d.current_line_table = 0;
    install_read_only_edit(ReadOnlyEdit::Source, g_editor.source);
    scroll_source_to(0);
    build_margin_marks(false);
    if (has_module_list()) {
        load_listed_modules(frame);
        // Loading the listed modules can leave another one current, so the main module's tables
        // and names are put back.
        restore_module_tables(main);
        copy_text(d.module_file, sizeof d.module_file, info.module_file.c_str());
        copy_text(d.form_file, sizeof d.form_file, info.form_file.c_str());
    }
    SetCursor(old);
}

void run_debug_command(HWND frame, UINT command)
{
    DebugState& d = state();
    // A runtime gone while outside a script has told its script's end
    // already: the command goes on to begin a new session.
    if (end_session_if_runtime_gone(frame))
        return;
    if (!d.is_debugging) {
        forget_runtime_windows();
        // SendMessage returns after the command is handled, so the test that follows sees its
        // outcome.
        SendMessage(frame, WM_COMMAND, IDM_BEGIN_DEBUGGING, 0);
        if (!d.is_debugging)
            return;
    }
    // The first command only launches the runtime; the command itself is not passed on.
    if (d.is_runtime_to_start) {
        start_runtime(frame);
        return;
    }
    // Outside a script no statement is held, so there is nothing to step from.
    if (!d.is_runtime_in_script)
        return;
    SendMessage(live_runtime_window(), WM_DEBUG_STEP, 0, MAKELPARAM(0, command));
}

// Inside a script, a Go without the line table lets it run on, and on_script_ended then asks for
// the end of the session. The flag is set before the send because modules entered meanwhile must
// already be refused a line table.
void stop_debugging(HWND frame)
{
    DebugState& d = state();
    d.is_stop_asked = true;
    HWND runtime = live_runtime_window();
    if (d.is_runtime_in_script && runtime)
        SendMessage(runtime, WM_DEBUG_STEP, 0, MAKELPARAM(drop_line_table, IDM_GO));
    else
        PostMessage(frame, WM_COMMAND, IDM_END_DEBUGGING, 0);
}

void continue_runtime()
{
    if (HWND runtime = live_runtime_window())
        SendMessage(runtime, WM_DEBUG_CONTINUE, 0, 0);
}

void end_debug_session(HWND frame, SessionEnd kind)
{
    DebugState& d = state();
    // Showing the main source needs the module tables, so this comes before they are freed.
    if (module_table_size() > 0) {
        show_main_source(frame);
        build_margin_marks(false);
        scroll_source_to(0);
    }
    // The margin control keeps its blank marks; the text behind them goes.
    free_margin_marks();
    if (kind == SessionEnd::full_stop)
        destroy_watch_window();
    d.is_debugging = false;
    d.is_runtime_to_start = true;
    d.is_runtime_in_script = false;
    d.is_back_from_form_call = false;
    d.current_line_table = 0;
    d.stopped_line = 0;
    // These two handles came from the runtime's notifications and are only forgotten, whereas
    // watch_work was allocated here and is freed.
    d.variables_block = 0;
    d.name_block = 0;
    free_all_debug_tables();
    if (d.watch_work)
        GlobalFree(d.watch_work);
    d.watch_work = 0;
    remove_read_only_edit(ReadOnlyEdit::Source);
    if (kind == SessionEnd::full_stop) {
        // The messages are posted, so the editor does not wait for the runtime to handle them. A
        // form window with a parent is closed through that parent.
        if (HWND runtime = live_runtime_window()) {
            PostMessage(runtime, WM_COMMAND, debugging_over, 0);
            HWND form = d.runtime_form;
            if (form && IsWindow(form)) {
                HWND parent = GetParent(form);
                PostMessage(parent ? parent : form, WM_CLOSE, 0, 0);
            }
        }
        forget_runtime_windows();
    }
}

// Refuses only while a live runtime is inside a script. Otherwise a true result means that any
// session has already been ended in full, not merely that it could be.
bool may_close_while_debugging(HWND frame)
{
    DebugState& d = state();
    if (!d.is_debugging)
        return true;
    if (d.is_runtime_in_script && live_runtime_window()) {
        MessageBeep(0);
        char caption[256];
        load_string_resource(caption, CompilerString::DebuggerCaption);
        editor_message_captioned(CompilerString::StopDebuggingFirst, MB_OK, {}, caption);
        return false;
    }
    end_debug_session(frame, SessionEnd::full_stop);
    return true;
}
