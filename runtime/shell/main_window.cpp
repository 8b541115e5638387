// The main window's procedure, its set-up and the shutdown after the loop
// (see main_window.h). While an application runs the main window is hidden:
// forms are windows of their own, and the main window only carries the
// message loop and the debugger's messages. With no application open it
// shows its File menu.
#include "shell/main_window.h"

#include "runtime_messages.h"
#include "shell/file_loaders.h"
#include "shell/form_window.h"
#include "shell/gdi_cache.h"
#include "forms/forms.h"
#include "shell/intl_settings.h"
#include "shell/runtime_state.h"
#include "shell/shell_resources.h"
#include "controls/controls.h"
#include "data/data_access.h"
#include "script/script.h"

#include "win/gdi.h"
#include "win/modules.h"
#include "win/user.h"
#include "znldll.h"

namespace {

// LoadLibrary results below this are load errors.
constexpr UINT first_module_handle = 32;

bool is_module(HINSTANCE module) { return module >= first_module_handle; }

void on_create(HWND hwnd)
{
    init_runtime(hwnd);
    append_system_menu_item(hwnd, IDM_ABOUT, "About...");
}

void on_destroy()
{
    unload_graphics_server();
    free_run_file_directory();
    free_input_box_fonts();
    PostQuitMessage(runtime_exit_status);
}

void on_command(HWND hwnd, WPARAM id, LPARAM lparam)
{
    switch (id) {
    case IDM_FILE_OPEN:
        if (handle_file_command(hwnd, static_cast<WORD>(id), lparam))
            open_start_form(hwnd);
        return;
    case IDM_FILE_EXIT: DestroyWindow(hwnd); return;
    case IDM_OPEN_START_FORM: open_start_form(hwnd); return;
    case IDM_DEBUG_BEGINS: attach_debugger(); return;
    case IDM_DEBUG_ENDS: end_debugging(); return;
    }
}

// The debugger's step and continue go on to the form window whose script
// waits, as WM_DEBUG_RESUME_STEP and WM_DEBUG_RESUME_CONTINUE, or to the
// start form while none has been recorded. Outside debug mode they come from
// no debugger and resume nothing.
void resume_waiting_script(UINT message)
{
    if (!debug_mode)
        return;
    HWND waiting = interpreter_waiting_window();
    PostMessage(waiting ? waiting : start_form_window, message, 0, 0);
}

void on_debug_step(WORD drop, WORD step_mode)
{
    if (!debug_mode)
        return;
    set_interpreter_step_mode(step_mode, drop != 0);
    resume_waiting_script(WM_DEBUG_RESUME_STEP);
}

} // namespace

int register_main_window_class(HINSTANCE instance, LPCSTR class_name, LPCSTR resource_name)
{
    // Like the runtime's other classes it is registered once a process: a
    // runtime started again in the same process finds it in place.
    WNDCLASS wc{};
    if (GetClassInfo(instance, class_name, &wc) && wc.lpfnWndProc == MainWndProc && wc.hInstance == instance)
        return 1;
    wc = WNDCLASS{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, resource_name);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = resource_name;
    wc.lpszClassName = class_name;
    return RegisterClass(&wc) ? 1 : 0;
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_CREATE: on_create(hwnd); break;
    case WM_DESTROY: on_destroy(); return 0;
    case WM_SYSCOMMAND:
        if (wparam != IDM_ABOUT)
            break;
        show_about_box(hwnd);
        return 0;
    case WM_COMMAND: on_command(hwnd, wparam, lparam); return 0;
    // The session is not this program's to end: ending the session ends only
    // this runtime.
    case WM_EXIT_WINDOWS: DestroyWindow(hwnd); return 0;
    case WM_DEBUG_STEP: on_debug_step(LOWORD(lparam), HIWORD(lparam)); return 0;
    case WM_DEBUG_CONTINUE: resume_waiting_script(WM_DEBUG_RESUME_CONTINUE); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

void init_runtime(HWND)
{
    create_runtime_heaps();
    read_screen_resolution();
    read_intl_separators();
    if (is_module(kctl_library))
        return;
    kctl_library = LoadLibrary("KCTL.DLL");
    if (is_module(kctl_library))
        init_custom_controls();
}

void shutdown_runtime()
{
    free_gdi_cache();
    znldll::release_task_resources();
    exit_custom_controls();
    if (is_module(kctl_library)) {
        FreeLibrary(kctl_library);
        kctl_library = 0;
    }
    destroy_runtime_heaps();
}
