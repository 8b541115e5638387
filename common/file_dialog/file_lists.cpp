// The routines of the open-file dialog that work on names and lists: the
// listing of files and directories, the default extension, the wildcard
// and extension tests, the change of drive and directory, and the reading
// of a typed or a chosen name (CODEWELL's module-load dialog reads its
// names alike).
#include "file_dialog.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

constexpr UINT DIRECTORY_LIST_ATTRIBUTES = DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY;
constexpr size_t SHORT_EXTENSION_LENGTH = 4;

bool is_separator(char c) { return c == '\\' || c == '/'; }

void copy_text(char* to, const char* from, size_t size)
{
    size_t length = from ? strnlen(from, size - 1) : 0;
    std::memcpy(to, from ? from : "", length);
    to[length] = '\0';
}

// The name after its last directory separator or drive colon.
char* file_part(char* name)
{
    char* part = name;
    for (char* c = name; *c; ++c) {
        if (is_separator(*c) || *c == ':')
            part = c + 1;
    }
    return part;
}

int drive_of_letter(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a' + 1;
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A' + 1;
    return 0;
}

} // namespace

int has_wildcards(const char* name) { return std::strpbrk(name, "*?") != nullptr ? 1 : 0; }

int lacks_short_extension(const char* name)
{
    const char* dot = std::strchr(name, '.');
    return !dot || std::strlen(dot) <= SHORT_EXTENSION_LENGTH ? 1 : 0;
}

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
    DlgDirList(dialog, path, IDC_DIRECTORY_LIST, IDC_CURRENT_DIRECTORY, DIRECTORY_LIST_ATTRIBUTES);

    HWND files = GetDlgItem(dialog, IDC_FILE_LIST);
    SendMessage(files, LB_RESETCONTENT, 0, 0);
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

int change_drive_and_directory(LPCSTR path)
{
    if (path[0] != '\0' && path[1] == ':') {
        int drive = drive_of_letter(path[0]);
        unsigned drive_count = 0;
        unsigned current = 0;
        if (drive != 0)
            _dos_setdrive(static_cast<unsigned>(drive), &drive_count);
        _dos_getdrive(&current);
        if (drive == 0 || current != static_cast<unsigned>(drive))
            return 0;
        path += 2;
        if (path[0] == '\0')
            return 1;
    }
    // The path is ANSI (a typed name, a script's text), DOS's OEM.
    std::string oem(std::strlen(path) + 1, '\0');
    AnsiToOem(path, oem.data());
    return _dos_chdir(oem.c_str()) == 0 ? 1 : 0;
}

bool take_typed_name(HWND dialog, char* name, char* patterns)
{
    size_t length = strnlen(name, FILE_DIALOG_NAME_SIZE - 1);
    name[length] = '\0';
    if (length > 1 && is_separator(name[length - 1]))
        name[length - 1] = '\0';
    if (change_drive_and_directory(name))
        copy_text(name, patterns, FILE_DIALOG_NAME_SIZE);
    if (has_wildcards(name)) {
        list_files(dialog, name, patterns);
        return false;
    }
    // A name that names a file as written keeps its letters: host names may
    // differ in case alone, and the name upper-cased would find another
    // spelling first. A new file's name is upper-cased, not the directories
    // typed before it, which would lead to a directory of the same name in
    // other letters.
    OFSTRUCT as_written{};
    if (OpenFile(name, &as_written, OF_EXIST) == HFILE_ERROR)
        AnsiUpper(file_part(name));
    add_default_extension(name, patterns);
    return true;
}

void put_list_selection(HWND dialog, int list_id)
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
