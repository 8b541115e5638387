// The "ZneTst" class and TSTWNDPROC: the creation of a form window's words
// and state, its close (which the close event of the "Main" object may
// refuse), the debugger's say over closing a top-level form, and the
// release of everything a form window holds when it is destroyed, and of
// the runtime's script state when the last one goes. Every other message,
// and every system command but the close, is a form event.
#include "shell/form_window.h"

#include "shell/file_loaders.h"
#include "shell/form_events.h"
#include "shell/form_frame.h"
#include "shell/form_window_parts.h"
#include "data/data_access.h"
#include "forms/forms.h"
#include "shell/mdi_forms.h"
#include "shell/runtime_state.h"
#include "script/script.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/mdi.h"
#include "win/modules.h"
#include "win/user.h"

#include <cstring>

int open_window_count = 0;
WORD zoom_enabled = 1;
RECT origin_rect = {};
HWND active_mdi_client = 0;

namespace {

ATOM s_form_class = 0;

// The closing zoom: steps to the centre, then out.
constexpr int CLOSE_ZOOM_IN_STEPS = 40;
constexpr int CLOSE_ZOOM_OUT_STEPS = 30;

// The record handle the creator passes: a pointer to a word that holds it,
// for an MDI child in the lParam of its MDICREATESTRUCT.
HGLOBAL created_record(HWND hwnd, const CREATESTRUCT* create)
{
    const void* parameter = create->lpCreateParams;
    if (parameter && is_mdi_child(hwnd))
        parameter = lparam_to_pointer(static_cast<const MDICREATESTRUCT*>(parameter)->lParam);
    const auto* record = static_cast<const HGLOBAL*>(parameter);
    return record ? *record : 0;
}

LRESULT on_create(HWND hwnd, const CREATESTRUCT* create)
{
    HGLOBAL state = new_form_state();
    if (!state)
        return -1;
    SetWindowWord(hwnd, FORM_WORD_RECORD, created_record(hwnd, create));
    SetWindowWord(hwnd, FORM_WORD_PRESSED, static_cast<WORD>(-1));
    SetWindowWord(hwnd, FORM_WORD_STATE, state);
    ++open_window_count;
    return 0;
}

// A closed popup gives its caller back: the parent (the caller or the MDI
// client) is shown and enabled again, which ends a modal popup's hold. A
// caller that is a child form is not the popup's parent (its top-level
// window owns the popup), so it is enabled again by itself.
void release_parent(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    HWND caller = get_caller_window(hwnd);
    if (caller && caller != parent && IsWindow(caller) && !IsWindowEnabled(caller))
        EnableWindow(caller, TRUE);
    if (!parent)
        return;
    if (!IsWindowVisible(parent))
        ShowWindow(parent, SW_SHOW);
    if (!IsWindowEnabled(parent))
        EnableWindow(parent, TRUE);
}

LRESULT on_close_command(HWND hwnd, WPARAM wparam, LPARAM lparam)
{
    set_close_refused(hwnd, 0);
    raise_main_event(hwnd, MainEvent::Close);
    if (get_close_refused(hwnd))
        return 0;
    if (hwnd != start_form_window)
        release_parent(hwnd);
    return default_form_proc(hwnd, WM_SYSCOMMAND, wparam, lparam);
}

// Under the debugger a top-level form is closed by the debugger's decision.
LRESULT on_close(HWND hwnd)
{
    if (debug_mode && !GetParent(hwnd) && post_to_debugger(debugger_close_request, 0))
        return 1;
    return default_form_proc(hwnd, WM_CLOSE, 0, 0);
}

// The closing zoom from the window back to the object that opened it.
void zoom_back_to_caller(HWND hwnd, HWND caller)
{
    RECT from{};
    GetWindowRect(hwnd, &from);
    RECT to{};
    get_zoom_rect(hwnd, &to);
    draw_screen_zoom(from, client_to_screen(caller, to), CLOSE_ZOOM_IN_STEPS, CLOSE_ZOOM_OUT_STEPS);
}

// A window that goes while others stay gives its caller back.
void leave_caller(HWND hwnd, DWORD style)
{
    HWND caller = get_caller_window(hwnd);
    end_form_dde_links(hwnd);
    detach_form_record(hwnd);
    bool is_child = (style & WS_CHILD) != 0;
    if (HWND parent = GetParent(hwnd); parent && !is_child)
        BringWindowToTop(parent);
    if (!caller || is_child || hwnd == start_form_window || !IsWindow(caller))
        return;
    LockedBlock<FormWindowState> state(form_state_block(hwnd));
    bool zoom_back = state && !state->no_zoom_back;
    if (zoom_back)
        zoom_back_to_caller(hwnd, caller);
    PostMessage(caller, WM_POPUP_CLOSED, 0, 0);
}

void on_destroy(HWND hwnd)
{
    if (!form_state_block(hwnd))
        return;
    raise_main_event(hwnd, MainEvent::Destroy);
    --open_window_count;
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    bool is_last = open_window_count == 0;
    if (is_last) {
        terminate_all_dde_conversations();
        free_handle_registry();
        free_script_modules();
        unload_graphics_server();
    }
    kill_window_timers(hwnd);
    if (debug_mode && script_running()) {
        post_to_debugger(debugger_run_ended, 0);
        clear_script_running();
    }
    release_form_modules(hwnd);
    if (!is_last)
        leave_caller(hwnd, style);
    else {
        dbf_close_all();
        dbf_close_all_indexes();
        free_global_vars();
        close_all_script_files();
        detach_form_record(hwnd);
    }
    release_form_state(hwnd);
    if (is_last)
        DestroyWindow(main_window);
    if (hwnd == start_form_window)
        start_form_window = 0;
}

} // namespace

ATOM register_form_class(HINSTANCE instance)
{
    if (s_form_class)
        return s_form_class;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TSTWNDPROC;
    wc.cbWndExtra = FORM_WINDOW_EXTRA_BYTES;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = FORM_WINDOW_CLASS;
    s_form_class = RegisterClass(&wc);
    return s_form_class;
}

LRESULT CALLBACK TSTWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_CREATE: return on_create(hwnd, static_cast<const CREATESTRUCT*>(lparam_to_pointer(lparam)));
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) != SC_CLOSE)
            break;
        return on_close_command(hwnd, wparam, lparam);
    case WM_CLOSE: return on_close(hwnd);
    case WM_DESTROY: on_destroy(hwnd); return 0;
    case WM_CHAIN_FORM: load_form_into_window(hwnd, static_cast<HGLOBAL>(wparam)); return 0;
    }
    return form_window_event(hwnd, message, wparam, lparam);
}
