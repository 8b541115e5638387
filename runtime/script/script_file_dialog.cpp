// The file dialog of scripts and native handlers: the open-file dialog run
// with the options of a mode, the current drive and directory kept around
// it, and the name it leaves as the mode asks.
#include "script/script_services.h"

#include "file_dialog.h"
#include "shell/shell.h"
#include "win/kernel_files.h"

#include <cstring>

namespace {

// The dialog's options of each mode; any other mode is that of
// FILE_DIALOG_MUST_OPEN.
FileDialogFlags options_of_mode(int mode)
{
    switch (mode) {
    case FILE_DIALOG_ANY_NAME: return 0;
    case FILE_DIALOG_MUST_OPEN_OR_EMPTY: return OPEN_MUST_OPEN | OPEN_EMPTY_ALLOWED;
    case FILE_DIALOG_ANY_NAME_OR_EMPTY: return OPEN_EMPTY_ALLOWED;
    }
    return OPEN_MUST_OPEN;
}

// Mode bits: a name typed for a file that does not exist is kept (1), OK on
// an empty field gives a single CR (2).
constexpr int keeps_missing_name = 1;
constexpr int empty_name_as_cr = 2;

// The dialog's result for a file that did not open.
constexpr int file_not_opened = -1;

void copy_name(char* to, const char* from)
{
    size_t length = strnlen(from, FILE_DIALOG_NAME_SIZE - 1);
    std::memmove(to, from, length);
    to[length] = '\0';
}

} // namespace

int script_file_dialog(HWND window, const char* title, char* name, const char* patterns, int mode)
{
    char chosen[FILE_DIALOG_NAME_SIZE];
    copy_name(chosen, name);
    int result = 0;
    {
        CurrentDirectoryKeeper kept;
        result = run_file_dialog(window, title, OF_EXIST | options_of_mode(mode), patterns, chosen);
    }
    bool is_cancelled = result == 0;
    name[0] = '\0';
    if (result > 0)
        copy_name(name, chosen);
    if (!is_cancelled && chosen[0] == '\0' && (mode & empty_name_as_cr))
        std::strcpy(name, "\r");
    if (result == file_not_opened && chosen[0] != '\0' && (mode & keeps_missing_name))
        copy_name(name, chosen);
    return result;
}
