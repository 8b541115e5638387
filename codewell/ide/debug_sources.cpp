// The debugged module's sources in the editor (see debug_sources.h).
#include "debug_sources.h"

#include "breakpoints.h"
#include "compiler_strings.h"
#include "compiler_text.h"
#include "debug_message.h"
#include "debug_tables.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "module_table.h"

#include <cstring>
#include <string>

namespace {

// Lets the user pick one of the debugged module's source files in a modal dialog and loads it into
// the editor. The dialog fills its list from the module's file names, each selection is copied to
// s_chosen, and OK passes that name to open_source_file. There the name becomes a path, and the
// frame's IDM_OPEN gets the path in g_editor.pending_name and the open handle in lParam, under the
// marker 0xFFFF.
constexpr WORD ready_file_marker = 0xFFFF;
char s_chosen[source_file_name_bytes] = "";

BOOL on_init_dialog(HWND dialog)
{
    std::string first;
    source_file_name(0, &first);
    size_t cut = first.find_last_of('\\');
    SetDlgItemText(dialog, IDC_MODULE_DIRECTORY, cut == std::string::npos ? "" : first.substr(0, cut).c_str());
    HWND files = GetDlgItem(dialog, IDC_MODULE_FILES);
    SendMessage(files, WM_SETREDRAW, FALSE, 0);
    std::string name;
    for (int i = 0; source_file_name(i, &name) == 1; ++i)
        SendMessage(files, CB_ADDSTRING, 0, pointer_to_lparam(name.c_str()));
    SendMessage(files, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(files, nullptr, TRUE);
    // The buffer outlives the dialog, so an old choice must go: OK with nothing selected then
    // opens nothing.
    s_chosen[0] = 0;
    return TRUE;
}

void take_choice(HWND dialog)
{
    LRESULT index = SendDlgItemMessage(dialog, IDC_MODULE_FILES, CB_GETCURSEL, 0, 0);
    LRESULT length = index == CB_ERR ? CB_ERR : SendDlgItemMessage(dialog, IDC_MODULE_FILES, CB_GETLBTEXTLEN, index, 0);
    // The length leaves out the NUL, so at most 127 characters fit the 128 bytes; a longer name
    // leaves the earlier choice standing.
    if (length == CB_ERR || length >= static_cast<LRESULT>(sizeof s_chosen))
        return;
    SendDlgItemMessage(dialog, IDC_MODULE_FILES, CB_GETLBTEXT, static_cast<WPARAM>(index), pointer_to_lparam(s_chosen));
}

} // namespace

std::string located_source_file(const char* name)
{
    // With the module "C:\APP\MAIN.ZNX", "UTIL.INC" becomes "C:\APP\UTIL.INC"; the cut keeps the
    // separator, so "C:MAIN.ZNX" gives "C:UTIL.INC".
    std::string module = g_editor.debug.module_file;
    size_t cut = module.find_last_of("\\/:");
    if (std::strpbrk(name, "\\/:") || cut == std::string::npos)
        return name;
    return module.substr(0, cut + 1) + name;
}

int open_source_file(HWND frame, const char* name)
{
    std::string located = located_source_file(name);
    const char* path = located.c_str();
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        debug_string_message(frame, static_cast<int>(CompilerString::DebugCannotOpen), path, DebugMessageKind::warning);
        return 0;
    }
    copy_text(g_editor.pending_name, sizeof g_editor.pending_name, path);
    // Looked up by the name as given, not the located path; an unlisted name counts as index 0,
    // the main source.
    int index = source_file_index(name);
    g_editor.debug.shown_source_file = index == no_source_file ? 0 : index;
    SendMessage(frame, WM_COMMAND, IDM_OPEN, MAKELPARAM(static_cast<WORD>(file), ready_file_marker));
    return 1;
}

BOOL CALLBACK OPENMODULEPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_INITDIALOG)
        return on_init_dialog(dialog);
    if (message != WM_COMMAND)
        return FALSE;
    switch (wparam) {
    case IDC_MODULE_FILES:
        // A double click only selects; the dialog waits for OK.
        if (HIWORD(lparam) == CBN_SELCHANGE || HIWORD(lparam) == CBN_DBLCLK)
            take_choice(dialog);
        return TRUE;
    case IDOK:
        if (s_chosen[0])
            open_source_file(g_editor.frame, s_chosen);
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}

void open_module_file(HWND frame)
{
    if (g_editor.debug.is_debugging && current_debug_tables())
        DialogBox(g_editor.instance, "OPENMODULEDLG", frame, OPENMODULEPROC);
}
