// The viewer dialog "DIALOG_VIEW". Its messages carry the caption
// "Quenloft"; the viewer never writes the run file.
#include "view_dialog.h"

#include "file_dialog.h"
#include "merge_dialogs.h"
#include "packer_resources.h"
#include "run_file_contents.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

constexpr UINT directory_list_attributes = DDL_DRIVES | DDL_DIRECTORY | DDL_EXCLUSIVE;
constexpr size_t text_size = 256;
constexpr char caption[] = "Quenloft";

void warn(HWND dialog, const std::string& text) { MessageBox(dialog, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION); }

std::string selected_text(HWND dialog, int list)
{
    LRESULT at = SendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0);
    if (at < 0)
        return {};
    char text[text_size] = "";
    LRESULT length = SendDlgItemMessage(dialog, list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0);
    if (length < 0 || static_cast<size_t>(length) >= sizeof text)
        return {};
    SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WPARAM>(at), pointer_to_lparam(text));
    return text;
}

bool has_selection(HWND dialog, int list) { return SendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0) >= 0; }

// The run files of the current directory in 201, the directories and
// drives in 203, the current directory in 202.
void list_directory(HWND dialog)
{
    char directories[] = "*.*";
    DlgDirList(dialog, directories, IDC_VIEW_DIRECTORIES, IDC_VIEW_DIRECTORY, directory_list_attributes);
    char run_files[] = "*.ZNR";
    DlgDirList(dialog, run_files, IDC_VIEW_FILES, 0, 0);
}

// Lists the members of the run file, every slot up to the slots allocated
// (slots beyond those in use give empty names); false when it cannot be read.
bool show_run_file(HWND dialog, const std::string& full_name)
{
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    RunFileContents contents;
    bool is_read = read_run_file_contents(full_name.c_str(), &contents);
    if (is_read) {
        SetDlgItemText(dialog, IDC_VIEW_VERSION, run_file_version_text(contents.header()));
        for (WORD i = 0; i < contents.header().entries_allocated; ++i)
            SendDlgItemMessage(dialog, IDC_VIEW_MEMBERS, LB_ADDSTRING, 0, pointer_to_lparam(contents.entry(i).name));
        SetDlgItemText(dialog, IDC_VIEW_FULL_NAME, full_name.c_str());
    }
    SetCursor(previous);
    return is_read;
}

void on_view(HWND dialog)
{
    std::string file = selected_text(dialog, IDC_VIEW_FILES);
    if (file.empty()) {
        MessageBeep(0);
        warn(dialog, "No file selected for Viewing!");
        return;
    }
    char directory[text_size] = "";
    GetDlgItemText(dialog, IDC_VIEW_DIRECTORY, directory, sizeof directory);
    std::string prefix = directory;
    if (!prefix.empty() && prefix.back() != '\\')
        prefix += '\\';
    std::string full_name = prefix + file;
    SendDlgItemMessage(dialog, IDC_VIEW_MEMBERS, LB_RESETCONTENT, 0, 0);
    // The failure clears what an earlier view showed, so Save never takes a
    // member of one file from another.
    SetDlgItemText(dialog, IDC_VIEW_VERSION, "");
    SetDlgItemText(dialog, IDC_VIEW_FULL_NAME, "");
    if (!show_run_file(dialog, full_name))
        warn(dialog, "File '" + full_name + "' could not be opened for viewing!");
}

void on_save(HWND dialog)
{
    if (!has_selection(dialog, IDC_VIEW_MEMBERS)) {
        MessageBeep(0);
        warn(dialog, "No content selected for Saving!");
        return;
    }
    std::string member = selected_text(dialog, IDC_VIEW_MEMBERS);
    // The target is only chosen here: it is written when the member is whole.
    char target[FILE_DIALOG_NAME_SIZE] = "";
    if (run_file_dialog(dialog, "Select File", OF_PARSE, "*.*", target) <= 0)
        return;
    char run_file[text_size] = "";
    GetDlgItemText(dialog, IDC_VIEW_FULL_NAME, run_file, sizeof run_file);
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    int saved = extract_run_file_member(run_file, member.c_str(), target);
    SetCursor(previous);
    if (!saved)
        MessageBox(dialog, ("The .ZNR file Content '" + member + "' could not be saved!").c_str(), caption,
                   MB_OK | MB_ICONSTOP);
}

BOOL on_command(HWND dialog, WPARAM id, LPARAM lparam)
{
    WORD code = HIWORD(lparam);
    switch (id) {
    case IDC_VIEW_DIRECTORIES:
        if (code == LBN_DBLCLK && change_to_chosen_directory(dialog, IDC_VIEW_DIRECTORIES))
            list_directory(dialog);
        return TRUE;
    case IDC_VIEW_FILES:
        if (code == LBN_DBLCLK)
            on_view(dialog);
        return TRUE;
    case IDC_VIEW_SHOW: on_view(dialog); return TRUE;
    case IDC_VIEW_SAVE: on_save(dialog); return TRUE;
    case IDC_VIEW_OK:
    case IDCANCEL: EndDialog(dialog, 1); return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL CALLBACK VIEWDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: list_directory(dialog); return TRUE;
    case WM_COMMAND: return on_command(dialog, wparam, lparam);
    }
    return FALSE;
}
