// The open-file dialog's procedure and entry, with the points in which the
// runtime's, CODEWELL's and PACKSMITH's boxes differ taken from the chosen
// variant.
#include "file_dialog.h"

#include <windows.h>

#include <cstring>

namespace {

// Runs one modal box for choosing a file. run_file_dialog copies the caller's name, patterns and
// options into s_dialog, and DialogBox then drives DLGFNOPEN, whose handlers work on that state
// until end_dialog closes the box. OK re-lists the files for a directory or a pattern; for a file
// name it checks the name, opens the file and returns the path through s_dialog.name. s_variant
// settles where the programs' boxes differ, so it is to be chosen before a box runs.
constexpr LPARAM SELECT_ALL = MAKELPARAM(0, 0x7FFF);
constexpr int BUTTON_TEXT_SIZE = 32;
constexpr char TRACE_FILE[] = "Codewell.trc";
constexpr char SCRIPT_FILTER[] = "*.ZNS";
constexpr char INCLUDE_FILTER[] = "*.INC";
constexpr char TRACE_FILTER[] = "*.TRC";

int load_string(HINSTANCE instance, UINT id, char* buffer, int size) { return LoadString(instance, id, buffer, size); }

} // namespace

// The runtime's strings 29 "Save" and 23 "Open" (resources/zendrel).
const FileDialogVariant runtime_file_dialog = {"DlgOpenBox", load_string, 29, 23, 0, false, 1, true, false, false};
// CODEWELL's strings 64 "&Save", 65 "&Open" and 66 "&Compile", given by its
// own loader of its one string table.
const FileDialogVariant codewell_file_dialog = {"DLGOPENBOX", load_string, 64, 65, 66, true, 0, false, true, false};
// With its text ids at 0 the OK button keeps the template's text whatever the options say.
const FileDialogVariant packsmith_file_dialog = {"DLGOPENBOX", load_string, 0, 0, 0, true, 1, false, false, true};

namespace {

// The state of the one dialog that may run.
struct FileDialogState {
    bool is_running;
    // Set by end_dialog alone, so it stays false when DialogBox could not make the box.
    bool has_ended;
    FileDialogFlags options;
    // Borrowed, not copied: the caller's string has to last until DialogBox returns.
    const char* title;
    // Holds the starting name first and the chosen path at the end.
    char name[FILE_DIALOG_NAME_SIZE];
    // Once the box is set up this holds the pattern part without its directory; it also supplies
    // the extension for a typed name.
    char patterns[FILE_DIALOG_NAME_SIZE];
};
FileDialogState s_dialog{};
FileDialogVariant s_variant = runtime_file_dialog;
HINSTANCE s_instance = 0;

// Cuts to size - 1 characters and terminates; null counts as empty. The size has to be at least 1,
// since 0 would wrap to a huge length.
void copy_text(char* to, const char* from, size_t size)
{
    size_t length = from ? strnlen(from, size - 1) : 0;
    std::memcpy(to, from ? from : "", length);
    to[length] = '\0';
}

// Ends of the box go through here, because run_file_dialog reports a box that closed without
// has_ended as cancelled.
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

// OK is enabled exactly while the field holds a name, unless the options
// keep it enabled.
void enable_ok_by_name(HWND dialog)
{
    if (!(s_dialog.options & OPEN_EMPTY_ALLOWED))
        EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLength(GetDlgItem(dialog, IDC_FILE_NAME)) > 0);
}

void put_button_text(HWND dialog, HINSTANCE instance, UINT string_id)
{
    char text[BUTTON_TEXT_SIZE];
    // An id of 0 or a text that does not load leaves the button as it is.
    if (string_id && s_variant.load_text(instance, string_id, text, sizeof text) > 0)
        SetDlgItemText(dialog, IDOK, text);
}

void choose_button_text(HWND dialog, HINSTANCE instance)
{
    const struct {
        FileDialogFlags option;
        UINT text;
    } texts[] = {{OPEN_SAVE_BUTTON, s_variant.save_text},
                 {OPEN_OPEN_BUTTON, s_variant.open_text},
                 {OPEN_COMPILE_BUTTON, s_variant.compile_text}};
    // With both the Save and the Open option set, CODEWELL's box stops at "&Save", while the
    // runtime's writes "Save" and then "Open" over it.
    for (const auto& t : texts) {
        if (!(s_dialog.options & t.option))
            continue;
        put_button_text(dialog, instance, t.text);
        if (s_variant.is_first_text_chosen)
            return;
    }
}

// Sets the box's right edge to the left edge of the marker control.
void cut_at(HWND dialog, int marker_id)
{
    HWND marker = GetDlgItem(dialog, marker_id);
    if (!marker)
        return;
    RECT box{};
    RECT at{};
    GetWindowRect(dialog, &box);
    GetWindowRect(marker, &at);
    // Both rectangles are in screen coordinates, so the difference is the new width: a box at 100
    // with its marker at 420 becomes 320 wide. Its height and position stay.
    SetWindowPos(dialog, 0, 0, 0, at.left - box.left, box.bottom - box.top, SWP_NOMOVE | SWP_NOZORDER);
}

bool can_read(const char* name)
{
    HFILE file = _lopen(name, OF_READ);
    if (file == HFILE_ERROR)
        return false;
    _lclose(file);
    return true;
}

// "options>>": widened to the end marker while the box ends before it,
// narrowed again once it reaches it; the filter choices set from the
// filter and the name.
void toggle_filter_options(HWND dialog)
{
    RECT box{}, end{};
    GetWindowRect(dialog, &box);
    GetWindowRect(GetDlgItem(dialog, IDC_DIALOG_END), &end);
    // Cutting at a marker puts the right edge exactly on it, which makes the comparison alternate.
    // With the end marker at 640, a box ending at 420 is widened to 640; the next time 640 is not
    // greater than 640, so it is narrowed.
    cut_at(dialog, end.left > box.right ? IDC_DIALOG_END : IDC_DIALOG_CUT);
    // Tested at each toggle, as the name has no path and the current directory changes while the
    // user browses.
    bool is_trace_offered = (s_dialog.options & OPEN_OPEN_BUTTON) && can_read(TRACE_FILE);
    EnableWindow(GetDlgItem(dialog, IDC_FILTER_SCRIPT), TRUE);
    EnableWindow(GetDlgItem(dialog, IDC_FILTER_INCLUDE), TRUE);
    EnableWindow(GetDlgItem(dialog, IDC_FILTER_TRACE), is_trace_offered);
    char name[FILE_DIALOG_NAME_SIZE] = "";
    GetDlgItemText(dialog, IDC_FILE_NAME, name, sizeof name);
    // The whole pattern text is compared, ignoring case, so "*.ZNS;*.INC" checks neither choice.
    CheckDlgButton(dialog, IDC_FILTER_SCRIPT, lstrcmpi(s_dialog.patterns, SCRIPT_FILTER) == 0);
    CheckDlgButton(dialog, IDC_FILTER_INCLUDE, lstrcmpi(s_dialog.patterns, INCLUDE_FILTER) == 0);
    CheckDlgButton(dialog, IDC_FILTER_TRACE,
                   (s_dialog.options & OPEN_OPEN_BUTTON) && lstrcmpi(name, TRACE_FILE) == 0);
}

void choose_filter(HWND dialog, const char* filter)
{
    // The new filter also becomes the source of the default extension: after "*.INC" a typed
    // "part" is taken as "PART.INC".
    list_files(dialog, filter, s_dialog.patterns);
    SetDlgItemText(dialog, IDC_FILE_NAME, s_dialog.patterns);
}

void choose_trace_file(HWND dialog)
{
    list_files(dialog, TRACE_FILTER, s_dialog.patterns);
    // A start index of -1 searches the list from its top.
    SendDlgItemMessage(dialog, IDC_FILE_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1), pointer_to_lparam(TRACE_FILE));
    SetDlgItemText(dialog, IDC_FILE_NAME, TRACE_FILE);
    SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
    SendDlgItemMessage(dialog, IDC_FILE_NAME, EM_SETSEL, 0, SELECT_ALL);
}

BOOL on_init_dialog(HWND dialog)
{
    HINSTANCE instance = GetWindowWord(dialog, GWW_HINSTANCE);
    if (s_dialog.title && *s_dialog.title)
        SetWindowText(dialog, s_dialog.title);
    choose_button_text(dialog, instance);
    if (s_variant.has_filter_options && (s_dialog.options & OPEN_OPTIONS_DISABLED))
        EnableWindow(GetDlgItem(dialog, IDC_DIALOG_OPTIONS), FALSE);
    // The box starts narrow, and toggle_filter_options widens it later. A template without this
    // marker keeps its size.
    cut_at(dialog, IDC_DIALOG_CUT);
    char pattern_part[FILE_DIALOG_NAME_SIZE];
    // The result goes to a separate buffer, as the input is s_dialog.patterns itself. From
    // "C:\SRC\*.ZNS" the directory becomes current and "*.ZNS" is kept.
    list_files(dialog, s_dialog.patterns, pattern_part);
    copy_text(s_dialog.patterns, pattern_part, sizeof s_dialog.patterns);
    if (s_dialog.name[0]) {
        SetDlgItemText(dialog, IDC_FILE_NAME, s_dialog.name);
        SendDlgItemMessage(dialog, IDC_FILE_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           pointer_to_lparam(s_dialog.name));
    } else {
        show_patterns(dialog);
    }
    // The start of the selection is packed in the low word and its end in the high word.
    SendDlgItemMessage(dialog, IDC_FILE_NAME, EM_SETSEL, 0, SELECT_ALL);
    return TRUE;
}

// PACKSMITH's refusal: the message, and the box stays.
void refuse_file(HWND dialog)
{
    MessageBox(dialog, "Could not open file", "Quenloft", MB_OK | MB_ICONEXCLAMATION);
}

bool has_script_extension(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    const char* part = std::strrchr(name, '\\');
    // A dot in a directory name does not count: in "DIR.ZNS\PART" the last dot comes before the
    // last backslash, so the answer is false.
    return dot && (!part || dot > part) && lstrcmpi(dot, ".ZNS") == 0;
}

// OK: an empty field ends the dialog, a directory or a pattern re-lists the
// files, a file name ends it once the file opens with the caller's style.
void on_ok(HWND dialog)
{
    char name[FILE_DIALOG_NAME_SIZE] = "";
    GetDlgItemText(dialog, IDC_FILE_NAME, name, sizeof name);
    if (!name[0]) {
        s_dialog.name[0] = '\0';
        // A variant result of 0 reads as Cancel and leaves the caller's name alone; with 1 the
        // caller receives an empty name.
        end_dialog(dialog, s_variant.empty_name_result);
        return;
    }
    // This has to precede the extension tests below, since it rewrites the name in upper case and
    // adds the default extension.
    if (!take_typed_name(dialog, name, s_dialog.patterns)) {
        show_patterns(dialog);
        return;
    }
    if ((s_dialog.options & OPEN_COMPILE_BUTTON) && s_variant.compile_text && !has_script_extension(name)) {
        MessageBeep(0);
        return;
    }
    // The length counts from the first dot and includes it, so "PART.TEXT" with its five
    // characters is refused.
    if (s_variant.keeps_box_on_failure && !lacks_short_extension(name)) {
        refuse_file(dialog);
        return;
    }
    char full_path[FILE_DIALOG_NAME_SIZE];
    copy_text(full_path, name, sizeof full_path);
    if (s_variant.checks_parse) {
        OFSTRUCT parsed{};
        if (OpenFile(name, &parsed, OF_PARSE) == HFILE_ERROR) {
            MessageBeep(0);
            return;
        }
        // OpenFile reports its path in the OEM character set, while the controls and callers use
        // ANSI.
        OemToAnsi(parsed.szPathName, full_path);
    }
    OFSTRUCT opened{};
    // With a style that leaves the file open, the result is a handle that passes to the caller,
    // who has to close it.
    HFILE result = OpenFile(full_path, &opened, LOWORD(s_dialog.options));
    if (result != HFILE_ERROR) {
        OemToAnsi(opened.szPathName, s_dialog.name);
        // A name only parsed gives OpenFile's 0, which would read as Cancel.
        end_dialog(dialog, LOWORD(s_dialog.options) == OF_PARSE ? 1 : result);
    } else if (s_dialog.options & OPEN_MUST_OPEN) {
        MessageBeep(0);
    } else if (s_variant.keeps_box_on_failure) {
        refuse_file(dialog);
    } else {
        // The result -1 is not 0, so run_file_dialog still copies this path out and the caller
        // learns which name failed.
        copy_text(s_dialog.name, full_path, sizeof s_dialog.name);
        end_dialog(dialog, -1);
    }
}

BOOL on_command(HWND dialog, WPARAM id, LPARAM lparam)
{
    // The notification code is in the high word of lparam here, and wparam holds just the
    // control's id.
    WORD code = HIWORD(lparam);
    switch (id) {
    case IDOK:
        // A double click in a list posts IDOK whatever the button's state, so a disabled OK has to
        // be refused here.
        if (IsWindowEnabled(GetDlgItem(dialog, IDOK)))
            on_ok(dialog);
        return TRUE;
    case IDCANCEL: end_dialog(dialog, 0); return TRUE;
    case IDC_FILE_NAME:
        if (code == EN_CHANGE)
            enable_ok_by_name(dialog);
        return TRUE;
    case IDC_FILE_LIST:
    case IDC_DIRECTORY_LIST:
        // The first click of a double click has already put the selection into the field, so the
        // posted IDOK finds the name there.
        if (code == LBN_SELCHANGE)
            put_list_selection(dialog, static_cast<int>(id));
        else if (code == LBN_DBLCLK)
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    // The controls below belong to the filter options; a variant without them leaves their ids
    // unhandled.
    if (!s_variant.has_filter_options)
        return FALSE;
    switch (id) {
    case IDC_DIALOG_OPTIONS: toggle_filter_options(dialog); return TRUE;
    case IDC_FILTER_SCRIPT: choose_filter(dialog, SCRIPT_FILTER); return TRUE;
    case IDC_FILTER_INCLUDE: choose_filter(dialog, INCLUDE_FILTER); return TRUE;
    case IDC_FILTER_TRACE: choose_trace_file(dialog); return TRUE;
    }
    return FALSE;
}

} // namespace

void set_file_dialog_variant(const FileDialogVariant& variant, HINSTANCE instance)
{
    s_variant = variant;
    s_instance = instance;
}

BOOL CALLBACK DLGFNOPEN(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: return on_init_dialog(dialog);
    case WM_COMMAND: return on_command(dialog, wparam, lparam);
    }
    // FALSE leaves the message to the dialog manager's own handling.
    return FALSE;
}

int run_file_dialog(HWND owner, const char* title, FileDialogFlags options, const char* patterns, char* name, WORD*)
{
    // This test precedes the reset below, which would wipe the state of a running box. The 0
    // returned looks like Cancel, and the name is untouched.
    if (s_dialog.is_running || !patterns || !name)
        return 0;
    s_dialog = {};
    s_dialog.is_running = true;
    s_dialog.options = options;
    s_dialog.title = title;
    copy_text(s_dialog.name, name, sizeof s_dialog.name);
    copy_text(s_dialog.patterns, patterns, sizeof s_dialog.patterns);
    HINSTANCE instance = owner ? GetWindowWord(owner, GWW_HINSTANCE) : s_instance ? s_instance : GetModuleHandle(nullptr);
    FARPROC proc = MakeProcInstance(to_farproc(&DLGFNOPEN), instance);
    int result = DialogBox(instance, s_variant.template_name, owner, proc_cast<DLGPROC>(proc));
    // The procedure's instance has to live as long as the box, so it is freed only after DialogBox
    // returns.
    FreeProcInstance(proc);
    s_dialog.is_running = false;
    // DialogBox gives -1 when it fails, and on_ok gives -1 for a file that did not open; has_ended
    // tells the two apart.
    if (!s_dialog.has_ended || result == 0)
        return 0;
    copy_text(name, s_dialog.name, FILE_DIALOG_NAME_SIZE);
    return result;
}

int run_open_file_dialog(HWND owner, const char* filter, FileDialogFlags options, char* name, size_t name_size)
{
    if (!name || name_size == 0)
        return 0;
    // run_file_dialog writes up to 128 bytes, so it gets a buffer of that size and the caller's
    // may be smaller. A path that does not fit is cut: 13 bytes keep 12 characters.
    char chosen[FILE_DIALOG_NAME_SIZE];
    copy_text(chosen, name, sizeof chosen);
    int result = run_file_dialog(owner, nullptr, options, filter, chosen);
    if (result != 0)
        copy_text(name, chosen, name_size);
    return result;
}
