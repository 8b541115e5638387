// The open-file dialog: the dialog procedure of "DlgOpenBox", the listing
// of files and directories, and the completion of the chosen name.
#include "shell/open_file_dialog.h"

#include "shell/dos_services.h"
#include "forms/forms.h"
#include "shell/runtime_state.h"
#include "shell/shell_resources.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Runs the modal DlgOpenBox dialog from one static state record. run_file_dialog copies the name
// and patterns into that record, DialogBox sends its messages to DLGFNOPEN, and the OK and Cancel
// handlers leave their result through end_dialog. list_files changes the current directory before
// it fills the lists, so names and patterns typed afterwards are relative to that directory. OK
// re-lists while the field resolves to wildcards; otherwise it tries to open the file and then
// ends the dialog or stays.
constexpr UINT DIRECTORY_LIST_ATTRIBUTES = DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY;
constexpr LPARAM SELECT_ALL = MAKELPARAM(0, 0x7FFF);
constexpr int BUTTON_TEXT_SIZE = 32;

// The state of the one dialog that may run.
struct FileDialogState {
    bool is_running;
    // Tells a result set by end_dialog from DialogBox's own failure value, since both can be -1.
    bool has_ended;
    DWORD options;
    const char* title;
    char name[FILE_DIALOG_NAME_SIZE];
    // Once the lists are filled, the patterns in force without their directory; also the source of
    // the default extension.
    char patterns[FILE_DIALOG_NAME_SIZE];
};
FileDialogState s_dialog{};

// Clips to size - 1 characters and terminates; a null source gives an empty string. The size must
// be at least 1, because size - 1 would wrap at 0.
void copy_text(char* to, const char* from, size_t size)
{
    size_t length = from ? strnlen(from, size - 1) : 0;
    std::memcpy(to, from ? from : "", length);
    to[length] = '\0';
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

void end_dialog(HWND dialog, int result)
{
    s_dialog.has_ended = true;
    EndDialog(dialog, result);
}

// The field after a directory change or a new pattern: empty or the
// patterns, as the options say.
void show_patterns(HWND dialog)
{
    SetDlgItemText(dialog, IDC_FILE_NAME, (s_dialog.options & OPEN_FIELD_EMPTY) ? "" : s_dialog.patterns);
}

void put_button_text(HWND dialog, HINSTANCE instance, UINT string_id)
{
    char text[BUTTON_TEXT_SIZE];
    if (LoadString(instance, string_id, text, sizeof text) > 0)
        SetDlgItemText(dialog, IDOK, text);
}

// Narrows the dialog to the left edge of the marker control.
void cut_at_marker(HWND dialog)
{
    HWND marker = GetDlgItem(dialog, IDC_DIALOG_CUT);
    if (!marker)
        return;
    RECT box{};
    RECT at{};
    GetWindowRect(dialog, &box);
    GetWindowRect(marker, &at);
    // Both rectangles are in screen coordinates, so a dialog at 100 with its marker at 300 becomes
    // 200 wide.
    SetWindowPos(dialog, 0, 0, 0, at.left - box.left, box.bottom - box.top, SWP_NOMOVE | SWP_NOZORDER);
}

BOOL on_init_dialog(HWND dialog)
{
    HINSTANCE instance = GetWindowWord(dialog, GWW_HINSTANCE);
    if (s_dialog.title && *s_dialog.title)
        SetWindowText(dialog, s_dialog.title);
    if (s_dialog.options & OPEN_SAVE_BUTTON)
        put_button_text(dialog, instance, IDS_SAVE_BUTTON);
    if (s_dialog.options & OPEN_OPEN_BUTTON)
        put_button_text(dialog, instance, IDS_OPEN_BUTTON);
    cut_at_marker(dialog);
    char pattern_part[FILE_DIALOG_NAME_SIZE];
    list_files(dialog, s_dialog.patterns, pattern_part);
    copy_text(s_dialog.patterns, pattern_part, sizeof s_dialog.patterns);
    if (s_dialog.name[0]) {
        SetDlgItemText(dialog, IDC_FILE_NAME, s_dialog.name);
        // The search from -1 starts at the top of the list, which list_files has to fill first.
        SendDlgItemMessage(dialog, IDC_FILE_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           pointer_to_lparam(s_dialog.name));
    } else {
        show_patterns(dialog);
    }
    SendDlgItemMessage(dialog, IDC_FILE_NAME, EM_SETSEL, 0, SELECT_ALL);
    return TRUE;
}

// OK: an empty field ends the dialog, a directory or a pattern re-lists the
// files, a file name ends it once the file opens with the caller's style.
void on_ok(HWND dialog)
{
    char name[FILE_DIALOG_NAME_SIZE] = "";
    GetDlgItemText(dialog, IDC_FILE_NAME, name, sizeof name);
    if (!name[0]) {
        s_dialog.name[0] = '\0';
        end_dialog(dialog, 1);
        return;
    }
    size_t length = std::strlen(name);
    if (length > 1 && is_separator(name[length - 1]))
        name[length - 1] = '\0';
    // After a directory change the patterns replace the name, so patterns with a wildcard take the
    // re-listing branch below.
    if (change_drive_and_directory(name))
        copy_text(name, s_dialog.patterns, sizeof name);
    if (has_wildcards(name)) {
        list_files(dialog, name, s_dialog.patterns);
        show_patterns(dialog);
        return;
    }
    AnsiUpper(name);
    add_default_extension(name, s_dialog.patterns);
    OFSTRUCT parsed{};
    // OF_PARSE opens nothing; it only expands the name to a full path in szPathName, or fails on a
    // malformed one.
    if (OpenFile(name, &parsed, OF_PARSE) == HFILE_ERROR) {
        MessageBeep(0);
        return;
    }
    char full_path[FILE_DIALOG_NAME_SIZE];
    OemToAnsi(parsed.szPathName, full_path);
    OFSTRUCT opened{};
    // The result becomes the dialog's result, so with a style that leaves the file open the caller
    // receives the handle and has to close it.
    HFILE result = OpenFile(full_path, &opened, LOWORD(s_dialog.options));
    if (result != HFILE_ERROR) {
        OemToAnsi(opened.szPathName, s_dialog.name);
        end_dialog(dialog, result);
        return;
    }
    if (s_dialog.options & OPEN_MUST_OPEN) {
        MessageBeep(0);
        return;
    }
    // The caller still gets the full path, and -1 lets it tell a named file that did not open from
    // a cancel.
    copy_text(s_dialog.name, full_path, sizeof s_dialog.name);
    end_dialog(dialog, -1);
}

// A list's selection goes into the field: a directory without its trailing
// separator, a drive with a "." after its colon.
void on_list_selection(HWND dialog, int list_id)
{
    char entry[FILE_DIALOG_NAME_SIZE] = "";
    DlgDirSelect(dialog, entry, list_id);
    size_t length = strnlen(entry, sizeof entry - 1);
    entry[length] = '\0';
    if (length > 0 && is_separator(entry[length - 1]))
        entry[length - 1] = '\0';
    else if (length > 0 && entry[length - 1] == ':' && length + 1 < sizeof entry)
        std::memcpy(entry + length, ".", 2);
    SetDlgItemText(dialog, IDC_FILE_NAME, entry);
}

BOOL on_command(HWND dialog, WPARAM id, LPARAM lparam)
{
    WORD code = HIWORD(lparam);
    switch (id) {
    case IDOK:
        // A double-click posts IDOK itself, and a posted command arrives even while the button is
        // disabled.
        if (IsWindowEnabled(GetDlgItem(dialog, IDOK)))
            on_ok(dialog);
        return TRUE;
    case IDCANCEL: end_dialog(dialog, 0); return TRUE;
    case IDC_FILE_NAME:
        if (code == EN_CHANGE && !(s_dialog.options & OPEN_EMPTY_ALLOWED))
            EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLength(GetDlgItem(dialog, IDC_FILE_NAME)) > 0);
        return TRUE;
    case IDC_FILE_LIST:
    case IDC_DIRECTORY_LIST:
        // A double-click posts OK instead of calling on_ok, so the list finishes its notification
        // before on_ok refills it or closes the dialog.
        if (code == LBN_SELCHANGE)
            on_list_selection(dialog, static_cast<int>(id));
        else if (code == LBN_DBLCLK)
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

int has_wildcards(const char* name) { return std::strpbrk(name, "*?") != nullptr ? 1 : 0; }

// With the patterns "*.TXT;*.DOC" the name README becomes README.TXT. Leading "..\" and ".\" parts
// are skipped, so that their dots do not pass for an extension.
void add_default_extension(char* name, const char* patterns)
{
    const char* dot = std::strchr(patterns, '.');
    if (!dot)
        return;
    size_t extension_length = std::strcspn(dot, ";");
    const char* rest = name;
    for (;;) {
        if (rest[0] == '.' && rest[1] == '.' && is_separator(rest[2]))
            rest += 3;
        else if (rest[0] == '.' && is_separator(rest[1]))
            rest += 2;
        else
            break;
    }
    if (std::strchr(rest, '.'))
        return;
    size_t length = strnlen(name, FILE_DIALOG_NAME_SIZE - 1);
    size_t room = FILE_DIALOG_NAME_SIZE - 1 - length;
    size_t added = extension_length < room ? extension_length : room;
    std::memcpy(name + length, dot, added);
    name[length + added] = '\0';
}

// The first pattern alone supplies the directory: "SUB\*.TXT;*.DOC" changes to SUB and lists
// "*.TXT;*.DOC" there.
void list_files(HWND dialog, const char* patterns, char* pattern_part)
{
    std::string all = patterns;
    size_t first_end = all.find(';');
    size_t separator = all.substr(0, first_end).find_last_of("\\/");
    std::string directory = ".";
    std::string pattern_text = all;
    if (separator != std::string::npos) {
        directory = separator == 0 ? all.substr(0, 1) : all.substr(0, separator);
        pattern_text = all.substr(separator + 1);
    }
    // The dialog-list call changes into a path that ends in a separator.
    for (char& c : directory)
        if (c == '/')
            c = '\\';
    if (directory.back() != '\\' && directory.back() != ':')
        directory += '\\';
    char path[FILE_DIALOG_NAME_SIZE];
    copy_text(path, directory.c_str(), sizeof path);
    // Besides listing directories and drives, this makes the path the current directory. It has to
    // come before the LB_DIR calls below, whose patterns are relative to it.
    DlgDirList(dialog, path, IDC_DIRECTORY_LIST, IDC_CURRENT_DIRECTORY, DIRECTORY_LIST_ATTRIBUTES);

    HWND files = GetDlgItem(dialog, IDC_FILE_LIST);
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    // LB_DIR adds to the list once per pattern, so redrawing stays off until the last one is in.
    SendMessage(files, WM_SETREDRAW, FALSE, 0);
    for (size_t at = 0; at < pattern_text.size();) {
        size_t end = pattern_text.find(';', at);
        if (end == std::string::npos)
            end = pattern_text.size();
        std::string one = pattern_text.substr(at, end - at);
        one.erase(0, one.find_first_not_of(' '));
        if (!one.empty())
            SendMessage(files, LB_DIR, 0, pointer_to_lparam(one.c_str()));
        at = end + 1;
    }
    SendMessage(files, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(files, nullptr, TRUE);
    copy_text(pattern_part, pattern_text.c_str(), FILE_DIALOG_NAME_SIZE);
}

BOOL CALLBACK DLGFNOPEN(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: return on_init_dialog(dialog);
    case WM_COMMAND: return on_command(dialog, wparam, lparam);
    }
    return FALSE;
}

int run_file_dialog(HWND owner, const char* title, DWORD options, const char* patterns, char* name)
{
    if (s_dialog.is_running || !patterns || !name)
        return 0;
    s_dialog = {};
    s_dialog.is_running = true;
    s_dialog.options = options;
    s_dialog.title = title;
    copy_text(s_dialog.name, name, sizeof s_dialog.name);
    copy_text(s_dialog.patterns, patterns, sizeof s_dialog.patterns);
    HINSTANCE instance = owner ? GetWindowWord(owner, GWW_HINSTANCE) : runtime_instance;
    // The instance thunk must outlive DialogBox, which calls through it, so it is freed only
    // afterwards.
    FARPROC proc = MakeProcInstance(to_farproc(&DLGFNOPEN), instance);
    int result = DialogBox(instance, "DlgOpenBox", owner, proc_cast<DLGPROC>(proc));
    FreeProcInstance(proc);
    s_dialog.is_running = false;
    // A DialogBox failure leaves has_ended false and a cancel gives 0; in both cases the caller's
    // name stays untouched.
    if (!s_dialog.has_ended || result == 0)
        return 0;
    copy_text(name, s_dialog.name, FILE_DIALOG_NAME_SIZE);
    return result;
}

int run_open_file_dialog(HWND owner, const char* filter, DWORD options, char* name, size_t name_size)
{
    if (!name || name_size == 0)
        return 0;
    // The inner dialog expects 128 bytes, so a local buffer stands between it and a caller's
    // buffer of another size; a longer name is clipped to name_size.
    char chosen[FILE_DIALOG_NAME_SIZE];
    copy_text(chosen, name, sizeof chosen);
    int result = run_file_dialog(owner, nullptr, options, filter, chosen);
    if (result != 0)
        copy_text(name, chosen, name_size);
    return result;
}
