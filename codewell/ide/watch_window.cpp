// The watch window (see watch_window.h). Painting only validates and asks
// for a refresh: the edit control draws the text, so a refresh never
// invalidates the window itself and painting cannot loop.
#include "watch_window.h"

#include "compiler_strings.h"
#include "debug_session.h"
#include "editor_state.h"
#include "module_table.h"
#include "read_only_edits.h"
#include "watch_values.h"

#include <cstdio>
#include <string>

namespace {

// Shows the watches as text in an edit control that covers a single window. A paint posts
// watch_refresh_message, whose handler rebuilds the whole text from the current scope. The handles
// and flags are shared statics that on_destroy resets, so a zero s_window lets open_watch_window
// create the window anew.
constexpr int watch_edit_id = 1;
// The edit control's text lives in a block of its own, as the source's.
constexpr DWORD edit_block_size = 1024;
constexpr size_t max_watch_text = 16383;
constexpr DWORD edit_style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                             ES_AUTOHSCROLL;

HWND s_window = 0;
HWND s_edit = 0;
HGLOBAL s_edit_block = 0;
bool s_is_class_registered = false;
// Set by WM_CREATE and cleared at the window's end; while it is false a paint posts no refresh.
bool s_may_refresh = false;
bool s_is_asked = false;

bool register_watch_class()
{
    if (s_is_class_registered)
        return true;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WATCHWNDPROC;
    wc.hInstance = g_editor.instance;
    wc.hIcon = LoadIcon(g_editor.instance, "WATCHICO");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = watch_window_class;
    // A failed registration leaves the flag false, so the next opening tries again.
    s_is_class_registered = RegisterClass(&wc) != 0;
    return s_is_class_registered;
}

std::string watch_text()
{
    std::string text;
    WatchScope scope = current_watch_scope();
    const ModuleDebugTables* tables = scope.tables;
    // The length is tested before a line is added, so the last line may run past the limit; the
    // resize below then cuts it, perhaps in mid-line.
    for (int i = 0; tables && i < tables->watch_count && text.size() < max_watch_text; ++i) {
        WatchEntry entry;
        char value[value_text_size];
        if (!read_watch(*tables, i, &entry))
            continue;
        format_watch_value(scope, i, value);
        text += entry.text;
        text += " = ";
        text += value;
        text += "\r\n";
    }
    if (text.size() > max_watch_text)
        text.resize(max_watch_text);
    return text;
}

void on_size(int width, int height)
{
    // The window can be sized before its edit control exists.
    if (s_edit)
        MoveWindow(s_edit, 0, 0, width, height, TRUE);
}

void on_paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    // The pair draws nothing but clears the update region; without it the system would keep
    // sending WM_PAINT.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    if (s_may_refresh)
        PostMessage(hwnd, watch_refresh_message, 0, 0);
}

void on_destroy()
{
    // The order matters: the edit control is unhooked while it still exists, and it is destroyed
    // before the block that holds its text is freed.
    remove_read_only_edit(ReadOnlyEdit::Watch);
    if (s_edit)
        DestroyWindow(s_edit);
    if (s_edit_block)
        GlobalFree(s_edit_block);
    s_edit = 0;
    s_edit_block = 0;
    s_may_refresh = false;
    s_window = 0;
    s_is_asked = false;
}

// The window at (0, 0), two thirds as wide and high as the frame's client.
HWND create_watch_window()
{
    RECT client{};
    GetClientRect(g_editor.frame, &client);
    std::string caption(compiler_string(CompilerString::WatchCaption));
    // A client area of 900 by 600 gives a window of 600 by 400.
    HWND window = CreateWindow(watch_window_class, caption.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, client.right * 2 / 3,
                               client.bottom * 2 / 3, g_editor.frame, 0, g_editor.instance, nullptr);
    if (!window)
        return 0;
    s_window = window;
    s_edit_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, edit_block_size);
    RECT inside{};
    GetClientRect(window, &inside);
    // The block's handle is passed as the instance, which is where the edit control takes its text
    // memory from.
    if (s_edit_block)
        s_edit = CreateWindow("Edit", "", edit_style, 0, 0, inside.right, inside.bottom, window,
                              static_cast<HMENU>(watch_edit_id), static_cast<HINSTANCE>(s_edit_block), nullptr);
    if (!s_edit) {
        // This sends WM_DESTROY, and on_destroy frees the block and clears the statics. It also
        // calls remove_read_only_edit, although nothing was installed yet.
        DestroyWindow(window);
        return 0;
    }
    // A limit of 0 means the largest the control supports, not an empty text.
    SendMessage(s_edit, EM_LIMITTEXT, 0, 0);
    install_read_only_edit(ReadOnlyEdit::Watch, s_edit);
    return window;
}

} // namespace

WatchScope current_watch_scope()
{
    const DebugState& d = g_editor.debug;
    // A vanished runtime's block may still be mapped here: it is no longer
    // read nor written.
    bool is_live = d.is_debugging && !is_runtime_gone();
    // With no variables block has_blocks fails, so the watches all read as not in context.
    return {current_debug_tables(), is_live ? d.variables_block : HGLOBAL{0}, d.stopped_instruction,
            is_live && d.is_runtime_in_script};
}

void open_watch_window()
{
    if (s_window) {
        SendMessage(s_window, watch_refresh_message, 0, 0);
        return;
    }
    if (!register_watch_class() || !create_watch_window())
        return;
    ShowWindow(s_window, SW_SHOWNORMAL);
    // Paints at once, which posts the first refresh; the text appears when the message loop next
    // runs.
    UpdateWindow(s_window);
}

void refresh_watch_window()
{
    const ModuleDebugTables* tables = current_debug_tables();
    // Leaving here keeps the text that the window already shows.
    if (!s_window || !s_edit || !tables || !tables->watches)
        return;
    SetWindowText(s_edit, watch_text().c_str());
}

void destroy_watch_window()
{
    if (s_window)
        DestroyWindow(s_window);
}

HWND watch_window() { return s_window; }
bool is_watch_window_asked() { return s_is_asked; }
void set_watch_window_asked() { s_is_asked = true; }

LRESULT CALLBACK WATCHWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_CREATE: s_may_refresh = true; return 0;
    case WM_SIZE: on_size(LOWORD(lparam), HIWORD(lparam)); return 0;
    case WM_PAINT: on_paint(hwnd); return 0;
    case watch_refresh_message: refresh_watch_window(); return 0;
    case WM_ACTIVATE:
        if (wparam != WA_INACTIVE)
            post_if_runtime_gone(g_editor.frame);
        // Goes on to DefWindowProc, which gives the activated window the focus.
        break;
    case WM_DESTROY: on_destroy(); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}
