// The frame's window procedure. Its three child edit controls are made by
// the start (the source, the status line and the margin); the frame lays
// them out, keeps the status line and the margin read-only and tears them
// down when it is destroyed.
#include "editor_window.h"

#include "compiler_strings.h"
#include "declaration_dialogs.h"
#include "editor_compile.h"
#include "editor_files.h"
#include "editor_menu.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_selection.h"
#include "editor_settings.h"
#include "compiler_text.h"
#include "editor_state.h"
#include "error_list.h"
#include "file_commands.h"
#include "breakpoints.h"
#include "debug_session.h"
#include "debug_sources.h"
#include "load_modules_dialog.h"
#include "print_source.h"
#include "read_only_edits.h"
#include "search.h"
#include "search_dialogs.h"
#include "source_insertion.h"
#include "syntax_help.h"
#include "system_library.h"
#include "watch_dialogs.h"

namespace {

constexpr char help_file[] = "ZENDREL.HLP";
constexpr DWORD help_context = 4;

// Runs inside CreateWindow, before start_editor has made the three controls, so there is no source
// to fill yet. A file named on the command line is therefore only opened here; its loading is
// posted and happens once messages are dispatched.
void on_create(HWND hwnd)
{
    g_editor.frame = hwnd;
    g_editor.accelerators = LoadAccelerators(g_editor.instance, application_name());
    g_editor.is_case_sensitive = false;
    g_editor.search_box = g_editor.syntax_box = g_editor.compile_box = 0;
    g_editor.error_records = 0;
    g_editor.error_count = g_editor.next_error = 0;
    g_editor.search_text[0] = g_editor.replace_text[0] = 0;
    int file = open_command_line_file(hwnd);
    if (file > 0) {
        copy_text(g_editor.current_name, editor_name_size, g_editor.pending_name);
        open_when_ready(hwnd, static_cast<HFILE>(file));
    }
    SetFocus(g_editor.source);
}

void on_size(int width, int height)
{
    int u = g_editor.unit, status = status_height();
    if (g_editor.source)
        MoveWindow(g_editor.source, u, 0, width - u, height - status, TRUE);
    if (g_editor.status)
        MoveWindow(g_editor.status, 0, height - status, width, status, TRUE);
    if (g_editor.margin)
        MoveWindow(g_editor.margin, 0, 0, u, height - status, TRUE);
    if (g_editor.debug.is_debugging)
        g_editor.visible_lines = visible_line_count(g_editor.source);
}

// The source takes the focus when the frame is activated; taking it when
// the frame loses the activation would take the activation back from the
// box or program that is getting it.
void on_activate(HWND hwnd, bool is_active)
{
    if (is_active) {
        SetFocus(g_editor.source);
        post_if_runtime_gone(hwnd);
    }
    // Runs on losing the activation as well as on gaining it. It only posts its question, so no
    // message box opens in the middle of the activation change.
    check_file_changed(hwnd);
}

// Both questions come before DestroyWindow, since WM_DESTROY tears the editor down without asking;
// a refusal of either keeps the frame open.
void close_frame(HWND hwnd)
{
    if (!may_close_while_debugging(hwnd))
        return;
    if (confirm_discard_changes(hwnd))
        DestroyWindow(hwnd);
}

// The order matters: discard_error_list writes to the status line, and the read-only handling is
// removed while both controls still exist; only then are the windows destroyed. The handles are
// tested because start_editor also destroys a frame whose controls were only partly made.
void on_destroy()
{
    discard_error_list();
    remove_read_only_edit(ReadOnlyEdit::Status);
    remove_read_only_edit(ReadOnlyEdit::Margin);
    if (g_editor.source)
        DestroyWindow(g_editor.source);
    g_editor.source = 0;
    // The source control keeps its text in this block, so the block may go only after the window.
    if (g_editor.source_block)
        GlobalFree(g_editor.source_block);
    g_editor.source_block = 0;
    for (HWND* control : {&g_editor.status, &g_editor.margin}) {
        if (*control)
            DestroyWindow(*control);
        *control = 0;
    }
    if (g_editor.syntax_box)
        DestroyWindow(g_editor.syntax_box);
    free_system_library(g_editor.system_library);
    g_editor.system_library = 0;
    g_editor.frame = 0;
    PostQuitMessage(0);
}

void on_source_notification(WORD code)
{
    switch (code) {
    case EN_CHANGE: g_editor.is_modified = true; return;
    case EN_ERRSPACE:
        MessageBeep(0);
        if (!g_editor.is_loading) {
            editor_message(CompilerString::InsufficientMemory, MB_ICONEXCLAMATION);
            return;
        }
        // The text did not fit while it was being loaded. The name is dropped and the source
        // emptied, so a later Save asks for a name instead of writing an incomplete text over the
        // file.
        g_editor.is_loading = false;
        editor_message(CompilerString::FileTooLarge, MB_ICONEXCLAMATION, {text_argument(g_editor.pending_name)});
        g_editor.current_name[0] = 0;
        SetWindowText(g_editor.source, "");
        show_file_caption();
        return;
    }
}

// No help viewer answers here: a help file that cannot be shown is told,
// where nothing at all happened.
void show_help(HWND frame)
{
    if (!WinHelp(frame, help_file, HELP_CONTEXT, help_context))
        editor_message(CompilerString::HelpNotAvailable, MB_ICONEXCLAMATION, {text_argument(help_file)});
}

// The window class to look for comes from a string resource. When no such window exists, or it is
// hidden, the command does nothing.
void show_zendrel_window()
{
    char name[256];
    load_string_resource(name, CompilerString::ZendrelName);
    HWND zendrel = FindWindow(name, nullptr);
    if (zendrel && IsWindowVisible(zendrel)) {
        ShowWindow(zendrel, SW_SHOWNORMAL);
        BringWindowToTop(zendrel);
    }
}

void send_to_source(UINT message) { SendMessage(g_editor.source, message, 0, 0); }

// Command 360: the session's full stop under the hourglass.
void end_stopped_session(HWND hwnd)
{
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    end_debug_session(hwnd, SessionEnd::full_stop);
    SetCursor(old);
    g_editor.debug.is_stop_asked = false;
    SetFocus(g_editor.source);
}

void on_command(HWND hwnd, UINT id, LPARAM lparam)
{
    // These two get each command first; a true result means the id was theirs. An id that the
    // switch does not list either is ignored.
    if (run_declaration_generator(hwnd, id) || run_syntax_command(hwnd, id))
        return;
    switch (id) {
    case IDM_NEW: new_file(hwnd); return;
    case IDM_OPEN: open_file(hwnd, lparam); return;
    case IDM_SAVE: save_file(hwnd); return;
    case IDM_SAVE_AS: save_file_as(hwnd); return;
    case IDM_COMPILE_OTHER: compile_other_file(hwnd); return;
    case IDM_ZENDREL: show_zendrel_window(); return;
    case IDM_EXIT: close_frame(hwnd); return;
    case IDM_UNDO: send_to_source(WM_UNDO); return;
    case IDM_CUT: send_to_source(WM_CUT); return;
    case IDM_COPY: send_to_source(WM_COPY); return;
    case IDM_PASTE: paste_into_source(hwnd); return;
    case IDM_CLEAR: send_to_source(WM_CLEAR); return;
    case IDM_COMPILE: compile_file(hwnd, lparam); return;
    case IDM_COMPILE_MODE: choose_compile_mode(hwnd); return;
    case IDM_ABOUT: DialogBox(g_editor.instance, "AboutBox", hwnd, ABOUT); return;
    case IDM_HELP: show_help(hwnd); return;
    case IDM_PRINT: print_source(hwnd); return;
    case IDM_FIND: open_find_dialog(); return;
    case IDM_FIND_NEXT: find_text(true); return;
    case IDM_FIND_PRIOR: find_text(false); return;
    case IDM_REPLACE: open_replace_dialog(); return;
    case IDM_ERROR: show_next_error(); return;
    case IDC_SOURCE: on_source_notification(HIWORD(lparam)); return;
    case IDM_OPEN_NAMED: open_named_file(hwnd, lparam); return;
    case IDM_WATCH: run_watch_dialog(hwnd); return;
    case IDM_QUICK_WATCH: run_quick_watch(hwnd); return;
    case IDM_MODIFY_VARIABLE: run_modify_variable(hwnd); return;
    case IDM_LOAD_ZNX: load_znx_file(hwnd); return;
    case IDM_TRACE_STEP:
    case IDM_GO: run_debug_command(hwnd, id); return;
    case IDM_STOP_DEBUGGING: stop_debugging(hwnd); return;
    case IDM_OPEN_INC: open_module_file(hwnd); return;
    case IDM_BREAKPOINT: edit_breakpoints(hwnd); return;
    case IDM_BEGIN_DEBUGGING: begin_debugging(hwnd); return;
    case IDM_END_DEBUGGING: end_stopped_session(hwnd); return;
    }
}

// A key that reaches the frame ends a search's shown selection: the caret
// goes to its end and the source has the focus again.
LRESULT on_key_down()
{
    // show_next_error leaves the focus on the frame with the error's character selected, so the
    // next key arrives here. That key is not passed on to the source, where it could replace the
    // selection.
    collapse_selection_to_end();
    SetFocus(g_editor.source);
    return 1;
}

} // namespace

// A case that is handled returns directly; what falls out of the switch goes to DefWindowProc.
// WM_CLOSE must not get there, because the default is to destroy the window without asking.
LRESULT CALLBACK CODEWELLWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_CREATE: on_create(hwnd); return 0;
    case WM_SIZE: on_size(LOWORD(lparam), HIWORD(lparam)); return 0;
    case WM_ACTIVATE: on_activate(hwnd, wparam != WA_INACTIVE); return 0;
    case file_changed_message: ask_reload_changed_file(hwnd, static_cast<DWORD>(lparam)); return 0;
    case runtime_gone_message: end_session_if_runtime_gone(hwnd); return 0;
    case WM_CLOSE: close_frame(hwnd); return 0;
    // A result of 0 refuses the end of the Windows session when the user does not let the changes
    // go.
    case WM_QUERYENDSESSION: return confirm_discard_changes(hwnd) ? 1 : 0;
    // Both settings live in WIN.INI, so they are read again here and a change takes effect without
    // a restart.
    case WM_WININICHANGE: apply_fixed_font_setting(); apply_tab_stops_setting(); return 0;
    case WM_KEYDOWN: return on_key_down();
    case WM_INITMENUPOPUP: enable_popup_items(static_cast<HMENU>(wparam), LOWORD(lparam)); return 0;
    case WM_COMMAND:
        // Tested before on_command, as debug notifications share WM_COMMAND with the menu and the
        // controls. The handler's result is returned, so a sender gets its answer.
        if (is_debug_notification(wparam))
            return on_debug_notification(hwnd, wparam, lparam);
        on_command(hwnd, wparam, lparam);
        return 0;
    case WM_DESTROY: on_destroy(); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

ATOM register_main_class(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.style = 0;
    wc.lpfnWndProc = CODEWELLWNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, application_name());
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = application_name();
    wc.lpszClassName = application_name();
    return RegisterClass(&wc);
}

// Escape sends IDCANCEL, so it closes the box just as the OK button does. on_command ignores the
// result 1.
BOOL CALLBACK ABOUT(HWND dialog, UINT message, WPARAM wparam, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (wparam == IDOK || wparam == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
