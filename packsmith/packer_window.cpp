// PACKSMITH's main window "PackSmith - .ZNR Files Organizer" and its
// commands: the merge dialog for packing and for the skeleton generator,
// merging from a list file, the About box, the viewer and the help.
#include "packer_window.h"

#include "cstart_generator.h"
#include "file_dialog.h"
#include "merge_dialogs.h"
#include "packer_messages.h"
#include "packer_resources.h"
#include "progress_dialog.h"
#include "run_file_writer.h"
#include "view_dialog.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr char window_class[] = "PackSmith - .ZNR Files Organizer";
constexpr char help_file[] = "Zendrel.hlp";
constexpr DWORD help_context = 6;

std::string s_command_line_name;

// After the merge dialog's OK: the run file (merge modes) or the skeleton.
void run_merge(HWND hwnd, int mode, const std::string& list_file = {})
{
    if (!run_merge_dialog(hwnd, mode, list_file))
        return;
    if (mode == MERGE_FOR_GENERATOR)
        generate_cstart("", pack_file_count);
    else
        write_run_file(run_file_path_of(chosen_main_file).c_str(), "", "", 0, 0);
    free_pack_file_list();
}

void merge_from_chosen_list_file(HWND hwnd)
{
    char name[FILE_DIALOG_NAME_SIZE] = "";
    if (run_file_dialog(hwnd, "Select LST file", OF_EXIST | OPEN_MUST_OPEN | OPEN_OPTIONS_DISABLED, "*.LST", name) > 0)
        run_merge(hwnd, MERGE_FROM_LIST, name);
}

// No help viewer answers here: a help file that cannot be shown is told,
// where nothing at all happened.
void show_help(HWND hwnd)
{
    if (!WinHelp(hwnd, help_file, HELP_CONTEXT, help_context))
        show_error_with_name(PackerMessage::HelpNotAvailable, help_file);
}

void on_command(HWND hwnd, WPARAM id)
{
    HINSTANCE instance = GetWindowWord(hwnd, GWW_HINSTANCE);
    switch (id) {
    case IDM_MERGE_FILES: run_merge(hwnd, MERGE_FILES); return;
    case IDM_SKELETON: run_merge(hwnd, MERGE_FOR_GENERATOR); return;
    case IDM_EXIT: DestroyWindow(hwnd); return;
    case IDM_ABOUT: DialogBox(instance, "About", hwnd, ABOUTDLGPROC); return;
    case IDM_MERGE_LIST_FILE: merge_from_list_file(s_command_line_name.c_str()); return;
    case IDM_MERGE_FROM_LIST: merge_from_chosen_list_file(hwnd); return;
    case IDM_VIEW: DialogBox(instance, "DIALOG_VIEW", hwnd, VIEWDLGPROC); return;
    case IDM_HELP: show_help(hwnd); return;
    }
}

} // namespace

LRESULT CALLBACK MERGEWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_COMMAND: on_command(hwnd, wparam); return 0;
    case WM_DESTROY:
        set_progress_owner(0);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

HWND create_packer_window(HINSTANCE instance, const std::string& command_line_name)
{
    s_command_line_name = command_line_name;
    WNDCLASS wc{};
    if (!GetClassInfo(instance, window_class, &wc)) {
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = MERGEWNDPROC;
        wc.hInstance = instance;
        wc.hIcon = LoadIcon(instance, "Packsmith");
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszMenuName = "Packsmith";
        wc.lpszClassName = window_class;
        if (!RegisterClass(&wc))
            return 0;
    }
    HWND window = CreateWindow(window_class, window_class, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, instance, nullptr);
    set_progress_owner(window);
    return window;
}
