// File Open and the file loaders.
#include "shell/file_loaders.h"

#include "form_window_words.h"
#include "forms/forms.h"
#include "file_dialog.h"
#include "shell/runtime_state.h"

#include "win/kernel_memory.h"
#include "win/user.h"

#include <cstring>

// The array holds 79 characters and a NUL; open_application_file refuses longer paths.
char current_form_file_name[80] = {};

namespace {

// The filter of the open-file dialog and its option bits.
constexpr const char* form_file_filter = "*.ZNL";
constexpr DWORD open_dialog_options = 0x194000;
constexpr char END_OF_FILE = 26;

// What `read` makes of a member or file (opened at its start, with its
// length); 0 when it cannot be opened.
template <typename Result>
Result read_member(const char* name, Result (*read)(HFILE, LONG))
{
    // The reader's return type sets Result, so one open, read and close sequence serves both
    // handles and DWORD values. The file is closed whatever the reader returns.
    LONG offset = 0, length = 0;
    HFILE file = open_member_file(name, &offset, &length);
    if (!file)
        return 0;
    Result result = read(file, length);
    _lclose(file);
    return result;
}

} // namespace

void get_current_form_file_name(char* buffer, size_t size)
{
    if (size == 0)
        return;
    // strncpy writes no NUL when the name fills the space, so the last byte is set separately.
    std::strncpy(buffer, current_form_file_name, size - 1);
    buffer[size - 1] = '\0';
}

int handle_file_command(HWND main_window, WORD command, LPARAM)
{
    if (command != 11)
        return 0;
    char chosen[DOS_MAX_PATH] = {};
    if (run_open_file_dialog(main_window, form_file_filter, open_dialog_options, chosen, sizeof chosen) <= 0)
        return 0;
    return open_application_file(chosen);
}

int open_application_file(const char* chosen)
{
    size_t length = std::strlen(chosen);
    // The length is checked before either global name is written, so a refused path leaves both as
    // they were.
    if (length == 0 || length >= sizeof current_form_file_name)
        return 0;
    std::memcpy(current_form_file_name, chosen, length + 1);
    std::memcpy(application_file_name, chosen, length + 1);
    // The last letter alone decides: a path ending in R or r is a run file and is loaded first.
    // Afterwards the application name ends in L, so APP.ZNR becomes APP.ZNL, while
    // current_form_file_name keeps the chosen path.
    if (application_file_name[length - 1] != 'R' && application_file_name[length - 1] != 'r')
        return 1;
    char run_file[DOS_MAX_PATH];
    std::memcpy(run_file, chosen, length + 1);
    if (!load_run_file(run_file, sizeof run_file))
        return 0;
    application_file_name[length - 1] = 'L';
    return 1;
}

HGLOBAL load_form(const char* name) { return load_form_file(name); }
HGLOBAL new_empty_form() { return new_form_record(); }

void detach_form_record(HWND form_window)
{
    if (HGLOBAL record = form_window_record(form_window))
        free_form_record(record);
    // The word is cleared once the record is freed, so the window no longer refers to it. The
    // pressed word gets -1 because 0 is a valid object index.
    SetWindowWord(form_window, FORM_WORD_RECORD, 0);
    SetWindowWord(form_window, FORM_WORD_PRESSED, static_cast<WORD>(-1));
}

HGLOBAL load_text_file(const char* name)
{
    DWORD length = 0;
    HGLOBAL text = read_file_to_handle(name, &length);
    if (auto* p = static_cast<char*>(GlobalLock(text))) {
        // Trailing end-of-file marks and NULs are overwritten with NULs in place: A, B, 26, 0
        // shrinks from length 4 to 2. The first byte is never changed, and a failed read skips the
        // block because its lock is null.
        while (length > 1 && (p[length - 1] == END_OF_FILE || p[length - 1] == '\0'))
            p[--length] = '\0';
        GlobalUnlock(text);
    }
    return text;
}

HGLOBAL load_metafile_picture(const char* name) { return read_member(name, read_metafile_picture); }
DWORD load_bitmap_file(const char* name) { return read_member(name, read_bitmap_file); }
