// The editor's start. The main window's handle lives in the program's
// instance data, where a second start finds it (GetInstanceData) and brings
// the window forward instead of opening another editor.
#include "editor_start.h"

#include "compiler_strings.h"
#include "editor_compile.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_settings.h"
#include "compiler_text.h"
#include "editor_state.h"
#include "editor_window.h"
#include "read_only_edits.h"
#include "system_library.h"

#include "display/display_control.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char fixed_font_key[] = "FixedFont";
// The source-text block given to the source control as its instance.
constexpr DWORD source_block_size = 1024;
constexpr WPARAM status_text_limit = 120;
constexpr DWORD source_style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                               ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
constexpr DWORD status_style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD margin_style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL;

bool bring_previous_editor_forward(HINSTANCE previous)
{
    // The previous instance's variable lands in this instance's own.
    if (GetInstanceData(previous, reinterpret_cast<BYTE*>(&g_editor.frame), sizeof g_editor.frame) !=
        sizeof g_editor.frame)
        return false;
    HWND frame = g_editor.frame;
    g_editor.frame = 0;
    if (frame && IsWindowVisible(frame)) {
        ShowWindow(frame, SW_SHOWNORMAL);
        BringWindowToTop(frame);
    }
    return true;
}

HWND create_edit(HWND frame, DWORD style, int x, int y, int width, int height, int id, HINSTANCE instance)
{
    return CreateWindow("Edit", "", style, x, y, width, height, frame, static_cast<HMENU>(id), instance, nullptr);
}

// The source, the status line and the margin; false when one is missing.
bool create_controls(HWND frame, HINSTANCE instance)
{
    g_editor.unit = HIWORD(GetDialogBaseUnits());
    g_editor.source_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, source_block_size);
    if (!g_editor.source_block)
        return false;
    RECT client{};
    GetClientRect(frame, &client);
    int u = g_editor.unit, status = status_height();
    g_editor.source = create_edit(frame, source_style, u, 0, client.right - u, client.bottom - status, IDC_SOURCE,
                                  static_cast<HINSTANCE>(g_editor.source_block));
    g_editor.status = create_edit(frame, status_style, 0, client.bottom - status, client.right, status, IDC_STATUS,
                                  instance);
    g_editor.margin = create_edit(frame, margin_style, 0, 0, u, client.bottom - 4 * status, IDC_MARGIN, instance);
    if (!g_editor.source || !g_editor.status || !g_editor.margin)
        return false;
    install_read_only_edit(ReadOnlyEdit::Status, g_editor.status);
    install_read_only_edit(ReadOnlyEdit::Margin, g_editor.margin);
    // The source may hold what the control can: its text has a block of
    // its own.
    SendMessage(g_editor.source, EM_LIMITTEXT, 0, 0);
    return true;
}

// Without a screen no one answers a box, and the editor is about to end:
// the text goes to standard error instead.
void show_missing_library()
{
    char name[256];
    load_string_resource(name, CompilerString::SystemLibraryName);
    char caption[256];
    load_string_resource(caption, CompilerString::CompilerCaption);
    if (std::strcmp(platform::display_backend_name(), "headless") == 0) {
        char text[editor_message_size];
        format_editor_text(text, sizeof text, CompilerString::SystemLibraryMissing, {text_argument(name)});
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return;
    }
    editor_message_captioned(CompilerString::SystemLibraryMissing, MB_ICONHAND | MB_TASKMODAL, {text_argument(name)},
                             caption, 0);
}

} // namespace

HWND start_editor(HINSTANCE instance, HINSTANCE system_library, const char* command_line_name, int show)
{
    g_editor = EditorState{};
    g_editor.instance = instance;
    g_editor.system_library = system_library;
    copy_text(g_editor.pending_name, editor_name_size, command_line_name);
    WNDCLASS registered{};
    const char* class_name = application_name();
    if (!GetClassInfo(instance, class_name, &registered) && !register_main_class(instance)) {
        free_system_library(system_library);
        return 0;
    }
    g_editor.is_fixed_font = codewell_setting(fixed_font_key) != 0;
    read_compile_mode();
    char caption[256];
    load_string_resource(caption, CompilerString::UntitledCaption);
    HWND frame = CreateWindow(class_name, caption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, 0, 0, instance, nullptr);
    if (!frame) {
        free_system_library(g_editor.system_library);
        return 0;
    }
    if (!create_controls(frame, instance)) {
        // Destroying the frame frees the library.
        DestroyWindow(frame);
        MSG quit;
        PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
        return 0;
    }
    // The frame's WM_SIZE came while it was created, before its controls
    // were there: the margin would keep its short first height.
    RECT client{};
    GetClientRect(frame, &client);
    SendMessage(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    apply_tab_stops_setting();
    apply_fixed_font_setting();
    SendMessage(g_editor.status, EM_LIMITTEXT, status_text_limit, 0);
    ShowWindow(frame, show);
    UpdateWindow(frame);
    return frame;
}

void dispatch_editor_message(MSG* message)
{
    for (HWND box : {g_editor.search_box, g_editor.syntax_box})
        if (box && IsDialogMessage(box, message))
            return;
    if (g_editor.frame && g_editor.accelerators &&
        TranslateAccelerator(g_editor.frame, g_editor.accelerators, message))
        return;
    TranslateMessage(message);
    DispatchMessage(message);
}

int run_editor(HINSTANCE instance, HINSTANCE previous, const char* command_line_name, int show)
{
    if (previous && bring_previous_editor_forward(previous))
        return 0;
    HINSTANCE library = bind_system_library(instance);
    if (!library) {
        show_missing_library();
        return 1;
    }
    if (!start_editor(instance, library, command_line_name, show))
        return 1;
    MSG message;
    while (GetMessage(&message, 0, 0, 0))
        dispatch_editor_message(&message);
    return static_cast<int>(message.wParam);
}
