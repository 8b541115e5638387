// The merge dialog, ScriptGen and About. The dialogs' own messages carry
// the caption "Quenloft" with the warning icon ("Out of Memory" the stop
// icon).
#include "merge_dialogs.h"

#include "cstart_generator.h"
#include "file_dialog.h"
#include "list_file.h"
#include "packer_messages.h"
#include "packer_resources.h"
#include "run_file_writer.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// DDL_EXCLUSIVE keeps ordinary files out of the directory list, so that each entry is something
// change_to_chosen_directory can move to.
constexpr UINT directory_list_attributes = DDL_DRIVES | DDL_DIRECTORY | DDL_EXCLUSIVE;
// Holds 255 characters and the terminating zero.
constexpr size_t text_size = 256;
// The first pattern is the one the dialog starts with, so reordering this list changes the files
// shown on opening.
constexpr const char* file_types[] = {"*.ZNL", "*.ZNX", "*.TXT", "*.ICO", "*.BMP", "*.WMF", "*.PCX", "*.QRY", "*.*"};

// A dialog procedure gets no state of its own here, so run_merge_dialog stores the mode and the
// list file before it opens the dialog, and on_init_merge reads them. One merge dialog at a time
// is assumed.
int s_mode = MERGE_FILES;
std::string s_list_file;
// Lets ScriptGen read the selected list of the merge dialog beneath it. Set in on_init_merge and
// cleared once the dialog has ended.
HWND s_merge_dialog = 0;
// Follows the drop-down and close-up notifications of the type combo box; on_ok reads it to tell
// what OK means.
bool s_is_type_list_down = false;

void warn(HWND dialog, const char* text) { MessageBox(dialog, text, "Quenloft", MB_OK | MB_ICONEXCLAMATION); }

// Gives an empty string for a bad index (the list box answers with a negative length) and for a
// text of 256 characters or more. The length is asked first because LB_GETTEXT knows nothing of
// the buffer's size.
std::string item_text(HWND dialog, int list, int index)
{
    char text[text_size] = "";
    LRESULT length = SendDlgItemMessage(dialog, list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0 || static_cast<size_t>(length) >= sizeof text)
        return {};
    SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WPARAM>(index), pointer_to_lparam(text));
    return text;
}

int item_count(HWND dialog, int list) { return static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0)); }

void append_item(HWND dialog, int list, const std::string& text)
{
    SendDlgItemMessage(dialog, list, LB_ADDSTRING, 0, pointer_to_lparam(text.c_str()));
}

// A list of full names is far narrower than a long path: its horizontal
// extent follows its widest entry, so the bar scrolls every name into view
// (and goes away when the long names are gone).
void fit_horizontal_extent(HWND dialog, int list)
{
    // The list draws its texts this far from its left edge; as much again
    // keeps the last character clear of the right one.
    constexpr int text_margins = 2 * 2;
    HWND control = GetDlgItem(dialog, list);
    HDC dc = GetDC(control);
    if (!dc)
        return;
    // A fresh DC has the system font. Measuring with the control's own font gives the widths the
    // list really draws; a control without one uses the system font anyway.
    auto font = static_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
    HGDIOBJ old_font = font ? SelectObject(dc, font) : 0;
    int widest = 0;
    for (int i = 0; i < item_count(dialog, list); ++i) {
        std::string text = item_text(dialog, list, i);
        widest = std::max<int>(widest, LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()))));
    }
    // The list's font must not stay selected in a DC that is given back.
    if (old_font)
        SelectObject(dc, old_font);
    ReleaseDC(control, dc);
    // With a widest text of 300 pixels the extent becomes 304. An empty list gets 4.
    SendMessage(control, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + text_margins), 0);
}

std::string file_part(const std::string& path)
{
    // The colon counts as a separator for names relative to a drive: both "C:\A\B.ZNL" and
    // "C:B.ZNL" give "B.ZNL".
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Compares from the last dot to the end, ignoring case, so the extension is passed with its dot. A
// dot in a directory name does no harm: "C:\V1.0\README" compares ".0\README" and does not match.
bool has_extension(const std::string& path, const char* extension)
{
    size_t dot = path.find_last_of('.');
    return dot != std::string::npos && lstrcmpi(path.c_str() + dot, extension) == 0;
}

// Compares file names without their directories, ignoring case: "D:\B\MAIN.ZNL" counts as present
// when "C:\A\MAIN.ZNL" is listed.
bool is_in_selected_list(HWND dialog, const std::string& path)
{
    std::string name = file_part(path);
    for (int i = 0; i < item_count(dialog, IDC_MERGE_SELECTED); ++i)
        if (lstrcmpi(file_part(item_text(dialog, IDC_MERGE_SELECTED, i)).c_str(), name.c_str()) == 0)
            return true;
    return false;
}

bool file_exists(const std::string& path)
{
    OFSTRUCT of{};
    // OF_EXIST closes the file again after opening it, so no handle is left to release.
    return OpenFile(path.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

// The files of the pattern in list 105, all selected.
void list_type_files(HWND dialog, const char* pattern)
{
    // LB_DIR appends to what is there, so the old files must go first.
    SendDlgItemMessage(dialog, IDC_MERGE_FILES, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(dialog, IDC_MERGE_FILES, LB_DIR, 0, pointer_to_lparam(pattern));
    // Index -1 addresses all entries of a multiple-selection list.
    SendDlgItemMessage(dialog, IDC_MERGE_FILES, LB_SETSEL, TRUE, -1);
}

std::string current_pattern(HWND dialog)
{
    char pattern[text_size] = "";
    GetDlgItemText(dialog, IDC_MERGE_TYPE, pattern, sizeof pattern);
    return pattern;
}

void list_directories(HWND dialog)
{
    // A writable array, not a literal, because DlgDirList may change the string it is given.
    char here[] = "*.*";
    // Besides filling the list this writes the current directory into IDC_MERGE_DIRECTORY, which
    // on_add later reads back as the prefix of its names.
    DlgDirList(dialog, here, IDC_MERGE_DIRECTORIES, IDC_MERGE_DIRECTORY, directory_list_attributes);
}

// To be called after every change of the selection in the selected list, as the button follows it
// only through this call.
void enable_remove(HWND dialog)
{
    EnableWindow(GetDlgItem(dialog, IDC_MERGE_REMOVE),
                 SendDlgItemMessage(dialog, IDC_MERGE_SELECTED, LB_GETSELCOUNT, 0, 0) > 0);
}

void preload_list_file(HWND dialog)
{
    SetWindowText(dialog, "Merge files from List");
    SetDlgItemText(dialog, IDC_MERGE_LIST_LABEL, "Output Filename :");
    // A lowered copy for display; s_list_file keeps its case for loading and for the message.
    std::string lower = s_list_file;
    AnsiLower(lower.data());
    SetDlgItemText(dialog, IDC_MERGE_LIST_NAME, lower.c_str());
    ListFileError error = ListFileError::None;
    HGLOBAL list = load_list_file(s_list_file.c_str(), &error);
    // The dialog still opens after the message, with an empty selected list that can be filled by
    // hand.
    if (!list) {
        show_error_with_name(PackerMessage::InputMissing, s_list_file.c_str());
        return;
    }
    ListCursor cursor;
    std::string line;
    while (next_list_line(list, &cursor, &line))
        if (is_list_entry(line))
            append_item(dialog, IDC_MERGE_SELECTED, line);
    // The loaded list belongs to this function; the cursor must not be used after this.
    GlobalFree(list);
    fit_horizontal_extent(dialog, IDC_MERGE_SELECTED);
}

BOOL on_init_merge(HWND dialog)
{
    s_merge_dialog = dialog;
    // An earlier dialog may have ended with its list dropped down.
    s_is_type_list_down = false;
    if (s_mode == MERGE_FROM_LIST)
        preload_list_file(dialog);
    EnableWindow(GetDlgItem(dialog, IDC_MERGE_REMOVE), FALSE);
    for (const char* type : file_types)
        SendDlgItemMessage(dialog, IDC_MERGE_TYPE, CB_ADDSTRING, 0, pointer_to_lparam(type));
    SendDlgItemMessage(dialog, IDC_MERGE_TYPE, CB_SETCURSEL, 0, 0);
    CheckDlgButton(dialog, IDC_MERGE_AUTO_MODULE, 1);
    list_directories(dialog);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the files of the first type are listed explicitly.
    list_type_files(dialog, file_types[0]);
    return TRUE;
}

void on_directory_chosen(HWND dialog)
{
    if (!change_to_chosen_directory(dialog, IDC_MERGE_DIRECTORIES))
        return;
    // Both lists show the current directory, so they are refilled only after the change has
    // succeeded. The file list keeps the type in force.
    list_directories(dialog);
    std::string pattern = current_pattern(dialog);
    if (!pattern.empty())
        list_type_files(dialog, pattern.c_str());
}

void on_select_all(HWND dialog)
{
    if (item_count(dialog, IDC_MERGE_FILES) == 0) {
        MessageBeep(0);
        warn(dialog, "No files avaliable to Select!");
        return;
    }
    SendDlgItemMessage(dialog, IDC_MERGE_FILES, LB_SETSEL, TRUE, -1);
}

// Adds one full name to the selected list: false when it is refused.
bool add_full_name(HWND dialog, const std::string& full)
{
    // A name is never cut to fit its 128-byte slot of the pack list.
    if (full.size() >= PACK_LIST_SLOT) {
        warn(dialog, ("The name " + full + " is longer than 127 characters: it is not added").c_str());
        return false;
    }
    append_item(dialog, IDC_MERGE_SELECTED, full);
    return true;
}

// Turns each selected file into a full upper-case name and appends it unless its file name is
// already listed. With the automatic option on, a .ZNL file also brings its .ZNX module along.
void on_add(HWND dialog)
{
    int selected = static_cast<int>(SendDlgItemMessage(dialog, IDC_MERGE_FILES, LB_GETSELCOUNT, 0, 0));
    if (selected <= 0) {
        warn(dialog, "No files avaliable to Add!");
        return;
    }
    // LB_GETSELITEMS fills 16-bit indexes here; the element type must match that or the indexes
    // are misread.
    std::vector<int16_t> indexes(static_cast<size_t>(selected));
    if (SendDlgItemMessage(dialog, IDC_MERGE_FILES, LB_GETSELITEMS, static_cast<WPARAM>(selected),
                           pointer_to_lparam(indexes.data())) != selected) {
        MessageBox(dialog, "Out of Memory", "Quenloft", MB_OK | MB_ICONSTOP);
        return;
    }
    char directory[text_size] = "";
    GetDlgItemText(dialog, IDC_MERGE_DIRECTORY, directory, sizeof directory);
    std::string prefix = directory;
    // A root such as "C:\" already ends in a backslash, while "C:\FORMS" needs one before the file
    // name.
    if (!prefix.empty() && prefix.back() != '\\')
        prefix += '\\';
    bool has_told_duplicates = false;
    for (int16_t index : indexes) {
        std::string full = prefix + item_text(dialog, IDC_MERGE_FILES, index);
        AnsiUpper(full.data());
        if (is_in_selected_list(dialog, full)) {
            // One warning per Add, however many duplicates are met. A duplicate still goes on to
            // the module step, so adding a form again can bring in a module that was not listed; a
            // name refused for its length skips that step.
            if (!has_told_duplicates)
                warn(dialog, "Ignoring file(s) that have already been added for .ZNR generation!");
            has_told_duplicates = true;
        } else if (!add_full_name(dialog, full)) {
            continue;
        }
        if (IsDlgButtonChecked(dialog, IDC_MERGE_AUTO_MODULE) && has_extension(full, ".ZNL")) {
            // The extension check guarantees four characters to cut: "C:\FORMS\MAIN.ZNL" gives
            // "C:\FORMS\MAIN.ZNX". A module that does not exist is passed over silently.
            std::string module = full.substr(0, full.size() - 4) + ".ZNX";
            if (file_exists(module) && !is_in_selected_list(dialog, module))
                add_full_name(dialog, module);
        }
    }
    fit_horizontal_extent(dialog, IDC_MERGE_SELECTED);
}

void on_remove(HWND dialog)
{
    // Runs from the end because a deletion moves the later entries down: with 2 and 3 selected,
    // deleting 2 first would turn 3 into 2 and it would be missed.
    for (int i = item_count(dialog, IDC_MERGE_SELECTED) - 1; i >= 0; --i)
        if (SendDlgItemMessage(dialog, IDC_MERGE_SELECTED, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            SendDlgItemMessage(dialog, IDC_MERGE_SELECTED, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    fit_horizontal_extent(dialog, IDC_MERGE_SELECTED);
    // Deleting the entries removed the selection, so the button is disabled again.
    enable_remove(dialog);
}

// The pack list from list 207, the main file first.
bool build_pack_list(HWND dialog)
{
    std::vector<std::string> files;
    for (int i = 0; i < item_count(dialog, IDC_MERGE_SELECTED); ++i)
        files.push_back(item_text(dialog, IDC_MERGE_SELECTED, i));
    auto main = std::find_if(files.begin(), files.end(),
                             [](const std::string& f) { return lstrcmpi(f.c_str(), chosen_main_file.c_str()) == 0; });
    if (main != files.end())
        std::rotate(files.begin(), main, main + 1);
    free_pack_file_list();
    // GHND zeroes the block, which ends each copied name and leaves one empty slot after the last
    // file. Three files take four slots.
    pack_file_list = GlobalAlloc(GHND, (files.size() + 1) * PACK_LIST_SLOT);
    auto* slots = static_cast<char*>(GlobalLock(pack_file_list));
    if (!slots)
        return false;
    for (size_t i = 0; i < files.size(); ++i)
        std::memcpy(slots + i * PACK_LIST_SLOT, files[i].c_str(), std::min(files[i].size(), PACK_LIST_SLOT - 1));
    GlobalUnlock(pack_file_list);
    pack_file_count = static_cast<int>(files.size());
    return true;
}

// Checks that a form is selected, lets ScriptGen set chosen_main_file and save_format, and only
// then builds the pack list, which needs the main file to put it first.
void on_ok(HWND dialog)
{
    // While the type list is dropped down, OK only applies the typed type.
    if (s_is_type_list_down) {
        list_type_files(dialog, current_pattern(dialog).c_str());
        return;
    }
    bool has_form = false;
    for (int i = 0; i < item_count(dialog, IDC_MERGE_SELECTED) && !has_form; ++i)
        has_form = has_extension(item_text(dialog, IDC_MERGE_SELECTED, i), ".ZNL");
    if (!has_form) {
        warn(dialog, "No .ZNL file present in the files selected!\rAtleast one .ZNL file needs to be present and "
                     "selected as the main file.");
        return;
    }
    HINSTANCE instance = GetWindowWord(dialog, GWW_HINSTANCE);
    // Cancel gives 0 and a dialog that cannot be created gives -1; either way the merge dialog
    // stays open with its selection.
    if (DialogBox(instance, "ScriptGen", dialog, GENRUNDLGPROC) <= 0)
        return;
    // A pack list that cannot be allocated ends the dialog like Cancel, so the caller does not
    // start packing.
    EndDialog(dialog, build_pack_list(dialog) ? 1 : 0);
}

BOOL on_merge_command(HWND dialog, WPARAM id, LPARAM lparam)
{
    // The id arrives in wparam and the notification code in the high word of lparam.
    WORD code = HIWORD(lparam);
    switch (id) {
    case IDOK: on_ok(dialog); return TRUE;
    case IDCANCEL:
        free_pack_file_list();
        EndDialog(dialog, 0);
        return TRUE;
    case IDC_MERGE_TYPE:
        if (code == CBN_DROPDOWN)
            s_is_type_list_down = true;
        else if (code == CBN_CLOSEUP)
            s_is_type_list_down = false;
        else if (code == CBN_SELCHANGE) {
            char pattern[text_size] = "";
            // At CBN_SELCHANGE the edit field still shows the previous text, so the new pattern is
            // taken from the list by its index and not through current_pattern.
            LRESULT at = SendDlgItemMessage(dialog, IDC_MERGE_TYPE, CB_GETCURSEL, 0, 0);
            SendDlgItemMessage(dialog, IDC_MERGE_TYPE, CB_GETLBTEXT, static_cast<WPARAM>(at), pointer_to_lparam(pattern));
            list_type_files(dialog, pattern);
        }
        return TRUE;
    case IDC_MERGE_DIRECTORIES:
        if (code == LBN_DBLCLK)
            on_directory_chosen(dialog);
        return TRUE;
    case IDC_MERGE_SELECT_ALL: on_select_all(dialog); return TRUE;
    case IDC_MERGE_DESELECT_ALL: SendDlgItemMessage(dialog, IDC_MERGE_FILES, LB_SETSEL, FALSE, -1); return TRUE;
    case IDC_MERGE_ADD: on_add(dialog); return TRUE;
    case IDC_MERGE_REMOVE: on_remove(dialog); return TRUE;
    case IDC_MERGE_SELECTED:
        if (code == LBN_SELCHANGE)
            enable_remove(dialog);
        return TRUE;
    }
    return FALSE;
}

BOOL on_init_generate(HWND dialog)
{
    // The merge dialog owns this one and is still open, so its list can be read directly. on_ok
    // has made sure that it holds at least one .ZNL file.
    for (int i = 0; i < item_count(s_merge_dialog, IDC_MERGE_SELECTED); ++i) {
        std::string entry = item_text(s_merge_dialog, IDC_MERGE_SELECTED, i);
        if (has_extension(entry, ".ZNL"))
            SendDlgItemMessage(dialog, IDC_GEN_FORMS, LB_ADDSTRING, 0, pointer_to_lparam(entry.c_str()));
    }
    fit_horizontal_extent(dialog, IDC_GEN_FORMS);
    SendDlgItemMessage(dialog, IDC_GEN_FORMS, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the name of the first form is shown here. It is read
    // back from this list, which stays right even if the list sorts its entries.
    SetDlgItemText(dialog, IDC_GEN_MAIN_FILE, item_text(dialog, IDC_GEN_FORMS, 0).c_str());
    CheckRadioButton(dialog, IDC_GEN_RUN_FILE_ONLY, IDC_GEN_BOTH, IDC_GEN_BOTH);
    return TRUE;
}

void on_generate(HWND dialog)
{
    int at = static_cast<int>(SendDlgItemMessage(dialog, IDC_GEN_FORMS, LB_GETCURSEL, 0, 0));
    // The entry is kept exactly as listed, because build_pack_list looks for it by its full name.
    // Without a selection the first form is taken.
    chosen_main_file = item_text(dialog, IDC_GEN_FORMS, at < 0 ? 0 : at);
    save_format = IsDlgButtonChecked(dialog, IDC_GEN_RUN_FILE_ONLY)    ? SAVE_RUN_FILE
                  : IsDlgButtonChecked(dialog, IDC_GEN_LIST_FILE_ONLY) ? SAVE_LIST_FILE
                                                                       : SAVE_BOTH;
    EndDialog(dialog, 1);
}

} // namespace

bool change_to_chosen_directory(HWND dialog, int list)
{
    char entry[text_size] = "";
    DlgDirSelect(dialog, entry, list);
    // DlgDirSelect gives a subdirectory as "SUB\", which becomes "SUB". A single character is left
    // alone, so that a bare "\" still means the root.
    size_t length = strnlen(entry, sizeof entry - 1);
    if (length > 1 && (entry[length - 1] == '\\' || entry[length - 1] == '/'))
        entry[length - 1] = '\0';
    return change_drive_and_directory(entry) != 0;
}

// "C:\FORMS\MAIN.ZNL" gives "C:\FORMS\MAIN.ZNR", "MAIN" gives "MAIN.ZNR", and ".ZNL" gives
// ".ZNL.ZNR" as its only dot comes first.
std::string run_file_path_of(const std::string& main_file)
{
    size_t dot = main_file.find_last_of('.');
    return (dot == std::string::npos || dot == 0 ? main_file : main_file.substr(0, dot)) + ".ZNR";
}

int run_merge_dialog(HWND owner, int mode, const std::string& list_file)
{
    s_mode = mode;
    s_list_file = list_file;
    // Cleared so that a cancelled run leaves no main file from an earlier one.
    chosen_main_file.clear();
    HINSTANCE instance = owner ? GetWindowWord(owner, GWW_HINSTANCE) : GetModuleHandle(nullptr);
    // Returns only when the dialog has ended; WM_INITDIALOG comes during this call, so the state
    // above must be set before it.
    int result = DialogBox(instance, "PackSmith", owner, MERGEDLGPROC);
    s_merge_dialog = 0;
    return result > 0 ? 1 : 0;
}

BOOL CALLBACK MERGEDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: return on_init_merge(dialog);
    case WM_COMMAND: return on_merge_command(dialog, wparam, lparam);
    }
    // FALSE leaves the message to the dialog manager's default handling.
    return FALSE;
}

BOOL CALLBACK GENRUNDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: return on_init_generate(dialog);
    case WM_COMMAND:
        switch (wparam) {
        case IDC_GEN_GENERATE: on_generate(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case IDC_GEN_FORMS:
            if (HIWORD(lparam) == LBN_SELCHANGE) {
                int at = static_cast<int>(SendDlgItemMessage(dialog, IDC_GEN_FORMS, LB_GETCURSEL, 0, 0));
                SetDlgItemText(dialog, IDC_GEN_MAIN_FILE, item_text(dialog, IDC_GEN_FORMS, at).c_str());
            }
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

BOOL CALLBACK ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM) noexcept
{
    if (message == WM_INITDIALOG)
        return TRUE;
    // Esc and the system menu's Close arrive as IDCANCEL, so both ids must end the box.
    if (message == WM_COMMAND && (wparam == IDOK || wparam == IDCANCEL)) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}
