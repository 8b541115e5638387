// The calls on a dialog's controls by id, dialog units, and the directory
// lists of DlgDirList and DlgDirSelect.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/dos_path.h"
#include "user/dialog_state.h"
#include "win/controls.h"
#include "win/gdi.h"
#include "win/kernel_files.h"
#include "win/kernel_system.h"
#include "win/kernel_text.h"
#include "win/user.h"

using namespace platform;

namespace {

// Fills a list box or combo box with a directory listing and names the
// current directory in the static; see DlgDirList.
int dir_list(HWND dialog, LPSTR path, int id_list, int id_static, UINT attributes, UINT reset, UINT dir)
{
    std::string file_pattern = path && *path ? path : "*.*";
    // A path that ends in a directory lists that directory and makes it current.
    size_t cut = file_pattern.find_last_of("\\:");
    std::string pattern = cut == std::string::npos ? file_pattern : file_pattern.substr(cut + 1);
    if (cut != std::string::npos) {
        std::string directory = file_pattern.substr(0, cut + 1);
        if (directory.size() >= 2 && directory[1] == ':') {
            unsigned drives = 0;
            _dos_setdrive(static_cast<unsigned>(std::toupper(static_cast<unsigned char>(directory[0])) - 'A' + 1),
                          &drives);
        }
        if (directory.size() > 1 && directory.back() == '\\' && directory[directory.size() - 2] != ':')
            directory.pop_back();
        // The path is ANSI, as every text of a dialog; _dos_chdir would
        // take it for OEM and miss a directory with accented letters.
        if (!(directory.size() == 2 && directory[1] == ':') && change_directory(directory) != 0)
            return FALSE;
    }
    if (pattern.empty())
        pattern = "*.*";
    if (id_list) {
        SendDlgItemMessage(dialog, id_list, reset, 0, 0);
        if (SendDlgItemMessage(dialog, id_list, dir, attributes & ~static_cast<UINT>(DDL_POSTMSGS),
                               pointer_to_lparam(pattern.c_str())) < 0)
            return FALSE;
    }
    if (id_static) {
        // The whole current directory, however long: callers build the
        // paths of the listed files from this text (_dos_getcurdir keeps
        // DOS's 64 bytes and gives nothing for a longer directory).
        int drive = current_drive();
        // Lower case by the Windows character set, as the directory is
        // ANSI: an accented capital shows as its small letter too.
        std::string shown = std::string(1, static_cast<char>('a' + drive)) + ":" + current_directory(drive);
        AnsiLower(shown.data());
        SetDlgItemText(dialog, id_static, shown.c_str());
    }
    if (path)
        std::strcpy(path, pattern.c_str());
    return TRUE;
}

// Turns a listed entry into a path: "[name]" a directory, "[-x-]" a drive.
BOOL entry_to_path(const std::string& entry, LPSTR path)
{
    BOOL is_directory = FALSE;
    std::string out = entry;
    if (entry.size() == 5 && entry.compare(0, 2, "[-") == 0 && entry.compare(3, 2, "-]") == 0) {
        out = std::string(1, entry[2]) + ":";
        is_directory = TRUE;
    } else if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
        out = entry.substr(1, entry.size() - 2) + "\\";
        is_directory = TRUE;
    }
    if (path)
        std::strcpy(path, out.c_str());
    return is_directory;
}

BOOL dir_select(HWND dialog, LPSTR path, int id, UINT get_selection, UINT get_text, UINT get_length)
{
    LRESULT selection = SendDlgItemMessage(dialog, id, get_selection, 0, 0);
    if (selection < 0)
        return FALSE;
    LRESULT length = SendDlgItemMessage(dialog, id, get_length, static_cast<WPARAM>(selection), 0);
    if (length < 0 || length > 255)
        return FALSE;
    char text[256] = {};
    SendDlgItemMessage(dialog, id, get_text, static_cast<WPARAM>(selection), pointer_to_lparam(text));
    return entry_to_path(text, path);
}

} // namespace

HWND WINAPI GetDlgItem(HWND dialog, int id)
{
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgCtrlID(c) == static_cast<WORD>(id))
            return c;
    return 0;
}

void WINAPI SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    if (HWND c = GetDlgItem(dialog, id))
        SetWindowText(c, text);
}

int WINAPI GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return GetWindowText(c, buffer, size);
}

void WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed)
{
    char text[16];
    if (is_signed)
        std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(value));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    SetDlgItemText(dialog, id, text);
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed)
{
    if (translated)
        *translated = FALSE;
    char text[64];
    if (!GetDlgItem(dialog, id))
        return 0;
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool is_negative = is_signed && *p == '-';
    if (is_negative)
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p++ - '0');
        if (value > 0xFFFF)
            return 0;
    }
    while (*p == ' ')
        ++p;
    if (*p)
        return 0;
    if (is_negative)
        value = -value;
    if (is_signed ? (value < -32768 || value > 32767) : value > 0xFFFF)
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

LRESULT WINAPI SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, message, wparam, lparam) : 0;
}

void WINAPI CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

void WINAPI CheckRadioButton(HWND dialog, int first, int last, int check)
{
    for (int id = first; id <= last; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? 1 : 0, 0);
}

LONG WINAPI GetDialogBaseUnits() { return font_base_units(0); }

void WINAPI MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogState* d = dialog_state(dialog);
    if (!d || !rect)
        return;
    SetRect(rect, MulDiv(rect->left, d->base_x, 4), MulDiv(rect->top, d->base_y, 8),
            MulDiv(rect->right, d->base_x, 4), MulDiv(rect->bottom, d->base_y, 8));
}

int WINAPI DlgDirList(HWND dialog, LPSTR path, int id_list, int id_static, UINT attributes)
{
    return dir_list(dialog, path, id_list, id_static, attributes, LB_RESETCONTENT, LB_DIR);
}

BOOL WINAPI DlgDirSelect(HWND dialog, LPSTR path, int id_list)
{
    return dir_select(dialog, path, id_list, LB_GETCURSEL, LB_GETTEXT, LB_GETTEXTLEN);
}

int WINAPI DlgDirListComboBox(HWND dialog, LPSTR path, int id_combo, int id_static, UINT attributes)
{
    return dir_list(dialog, path, id_combo, id_static, attributes, CB_RESETCONTENT, CB_DIR);
}

BOOL WINAPI DlgDirSelectComboBox(HWND dialog, LPSTR path, int id_combo)
{
    return dir_select(dialog, path, id_combo, CB_GETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN);
}
