// The module-load dialog (see load_modules_dialog.h). Its name field, file
// lists and directory text are the open-file dialog's, and its Add reads a
// typed name as that dialog's OK does; list 602 holds full module names,
// upper-cased, the main module first, which cannot be deleted.
#include "load_modules_dialog.h"

#include "editor_resources.h"
#include "editor_state.h"
#include "file_dialog.h"
#include "module_list.h"
#include "module_table.h"

#include <windows.h>

#include <string>

namespace {

constexpr char module_pattern[] = "*.ZNX";
constexpr LPARAM select_all = MAKELPARAM(0, 0x7FFF);
// A session compacts its table when at least this many records lie free.
constexpr int compaction_slack = 10;

// The one dialog that may run: the patterns of its file list and the entry
// of the module list last selected (-1 none).
char s_patterns[FILE_DIALOG_NAME_SIZE] = "";
int s_selected = -1;

bool is_in_session() { return g_editor.debug.is_debugging; }

LRESULT send_loaded(HWND dialog, UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return SendDlgItemMessage(dialog, IDC_LOADED_FILES, message, wparam, lparam);
}

std::string loaded_entry(HWND dialog, int index, bool* is_read = nullptr)
{
    LRESULT length = send_loaded(dialog, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    std::string text(length >= 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    LRESULT got = length >= 0 ? send_loaded(dialog, LB_GETTEXT, static_cast<WPARAM>(index), pointer_to_lparam(text.data()))
                              : LB_ERR;
    if (is_read)
        *is_read = got != LB_ERR;
    text.resize(got == LB_ERR ? 0 : static_cast<size_t>(got));
    return text;
}

int loaded_entry_count(HWND dialog)
{
    LRESULT count = send_loaded(dialog, LB_GETCOUNT);
    return count > 0 ? static_cast<int>(count) : 0;
}

void enable_add_by_name(HWND dialog)
{
    EnableWindow(GetDlgItem(dialog, IDC_LOAD_ADD), GetWindowTextLength(GetDlgItem(dialog, IDC_FILE_NAME)) > 0);
}

void show_patterns(HWND dialog)
{
    SetDlgItemText(dialog, IDC_FILE_NAME, s_patterns);
    SendDlgItemMessage(dialog, IDC_FILE_NAME, EM_SETSEL, 0, select_all);
}

BOOL on_init_dialog(HWND dialog)
{
    s_selected = -1;
    EnableWindow(GetDlgItem(dialog, IDC_LOAD_DELETE), FALSE);
    list_files(dialog, module_pattern, s_patterns);
    show_patterns(dialog);
    enable_add_by_name(dialog);
    list_loaded_modules(dialog);
    return TRUE;
}

// Add: a directory or a pattern re-lists the files; a module file that
// exists is listed by its full name unless it is listed already (a beep).
void add_typed_module(HWND dialog)
{
    char name[FILE_DIALOG_NAME_SIZE] = "";
    GetDlgItemText(dialog, IDC_FILE_NAME, name, sizeof name);
    if (!name[0])
        return;
    if (!take_typed_name(dialog, name, s_patterns)) {
        show_patterns(dialog);
        return;
    }
    OFSTRUCT found{};
    if (OpenFile(name, &found, OF_EXIST) == HFILE_ERROR) {
        MessageBeep(0);
        return;
    }
    char full_path[sizeof found.szPathName];
    OemToAnsi(found.szPathName, full_path);
    AnsiUpper(full_path);
    if (is_module_in_load_list(dialog, full_path)) {
        MessageBeep(0);
        return;
    }
    send_loaded(dialog, LB_ADDSTRING, 0, pointer_to_lparam(full_path));
}

void delete_selected_module(HWND dialog)
{
    if (s_selected <= 0 || s_selected >= loaded_entry_count(dialog)) {
        MessageBeep(0);
        return;
    }
    send_loaded(dialog, LB_DELETESTRING, static_cast<WPARAM>(s_selected));
    s_selected = -1;
    EnableWindow(GetDlgItem(dialog, IDC_LOAD_DELETE), FALSE);
}

void on_ok(HWND dialog)
{
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    if (is_in_session())
        apply_loaded_modules(dialog);
    else
        store_module_list(dialog);
    SetCursor(old);
    EndDialog(dialog, 1);
}

BOOL on_command(HWND dialog, WPARAM id, WORD code)
{
    switch (id) {
    case IDC_FILE_NAME:
        if (code == EN_CHANGE)
            enable_add_by_name(dialog);
        return TRUE;
    case IDC_FILE_LIST:
    case IDC_DIRECTORY_LIST:
        if (code == LBN_SELCHANGE)
            put_list_selection(dialog, static_cast<int>(id));
        else if (code == LBN_DBLCLK)
            add_typed_module(dialog);
        return TRUE;
    case IDC_LOADED_FILES:
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            s_selected = static_cast<int>(send_loaded(dialog, LB_GETCURSEL));
            EnableWindow(GetDlgItem(dialog, IDC_LOAD_DELETE), TRUE);
        }
        return TRUE;
    case IDC_LOAD_ADD: add_typed_module(dialog); return TRUE;
    case IDC_LOAD_DELETE: delete_selected_module(dialog); return TRUE;
    case IDOK: on_ok(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL CALLBACK LOADZNXFILEPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: return on_init_dialog(dialog);
    case WM_COMMAND: return on_command(dialog, wparam, HIWORD(lparam));
    }
    return FALSE;
}

int is_module_in_load_list(HWND dialog, const char* path)
{
    for (int i = 0, count = loaded_entry_count(dialog); i < count; ++i) {
        bool is_read = false;
        std::string entry = loaded_entry(dialog, i, &is_read);
        if (!is_read || lstrcmpi(entry.c_str(), path) == 0)
            return 1;
    }
    return 0;
}

void list_loaded_modules(HWND dialog)
{
    send_loaded(dialog, LB_RESETCONTENT);
    if (is_in_session()) {
        for (int i = 0; i < module_table_size(); ++i) {
            if (const DebuggedModuleRecord* record = debugged_module(i))
                send_loaded(dialog, LB_ADDSTRING, 0, pointer_to_lparam(record->name.c_str()));
        }
        return;
    }
    for (int i = 0; i < module_list_count(); ++i)
        send_loaded(dialog, LB_ADDSTRING, 0, pointer_to_lparam(module_list_entry(i).c_str()));
}

bool store_module_list(HWND dialog)
{
    if (!create_module_list(dialog))
        return false;
    for (int i = 0, count = loaded_entry_count(dialog); i < count; ++i) {
        if (!add_module_list_entry(dialog, loaded_entry(dialog, i).c_str()))
            return false;
    }
    return true;
}

int apply_loaded_modules(HWND dialog)
{
    clear_module_marks();
    int loaded = 0;
    for (int i = 0, count = loaded_entry_count(dialog); i < count; ++i)
        loaded += take_listed_module(dialog, loaded_entry(dialog, i)) ? 1 : 0;
    unload_unmarked_modules();
    if (loaded + compaction_slack < module_table_size())
        compact_module_table();
    return loaded;
}

int run_load_modules_dialog(HWND owner)
{
    return DialogBox(g_editor.instance, "LOADFILEDLG", owner, LOADZNXFILEPROC);
}

void load_znx_file(HWND frame)
{
    if (is_in_session()) {
        // The tables belong to their records, and unloading or compacting
        // keeps the current module by its name (the main one when the
        // current one goes), so nothing is saved before or looked up after.
        if (!g_editor.debug.is_runtime_in_script)
            run_load_modules_dialog(frame);
        return;
    }
    if (!has_module_list()) {
        std::string module = g_editor.current_name;
        if (module.empty())
            return;
        module.back() = 'X';
        if (!create_module_list(frame) || !add_module_list_entry(frame, module.c_str())) {
            free_module_list();
            return;
        }
    }
    run_load_modules_dialog(frame);
}
