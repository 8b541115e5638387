// Asking for file names and loading files as object values.
#include "shell/action_commands.h"

#include "shell/dos_services.h"
#include "shell/file_loaders.h"
#include "forms/forms.h"
#include "shell/open_file_dialog.h"
#include "win/kernel_files.h"
#include "win/kernel_text.h"

#include <cstring>

namespace {

// The open-file dialog's flags of each mode: the low word is the OpenFile
// style with which the dialog opens the chosen file, the high word its
// options.
constexpr DWORD dialog_flags[] = {0x194000, 0x141001, 0x394000, 0x194000};

constexpr WORD text_data = 1;
constexpr WORD bitmap_data = 2;
constexpr WORD metafile_data = 3;

bool is_plain_name(const char* name)
{
    return std::strchr(name, ' ') != nullptr || (std::strchr(name, '*') == nullptr && std::strchr(name, '?') == nullptr);
}

int check_plain_name(int mode, char* name)
{
    OFSTRUCT file{};
    switch (mode) {
    case PROMPT_LOAD: return resolve_member_name(name, ACTION_TEXT_SIZE);
    case PROMPT_SAVE_AS: return OpenFile(name, &file, OF_CREATE | OF_WRITE);
    case PROMPT_EXECUTE: return OpenFile(name, &file, OF_EXIST);
    }
    return 1;
}

// The current drive and directory, kept around the dialog, which changes
// them while the user browses.
struct CurrentDirectory {
    char path[72];
    CurrentDirectory()
    {
        int drive = get_current_drive();
        path[0] = static_cast<char>('A' + drive);
        path[1] = ':';
        path[2] = '\\';
        get_current_directory(drive, path + 3);
    }
    ~CurrentDirectory() { change_drive_and_directory(path); }
};

bool ends_with(const char* name, const char* ending)
{
    size_t length = std::strlen(name);
    return length > 4 && lstrcmpi(name + length - 4, ending) == 0;
}

} // namespace

int prompt_file_name(HWND form_window, int mode, char* name)
{
    if (mode < PROMPT_LOAD || mode > PROMPT_EXECUTE)
        return 0;
    if (is_plain_name(name))
        return check_plain_name(mode, name);
    CurrentDirectory kept;
    char chosen[ACTION_TEXT_SIZE];
    std::memcpy(chosen, name, std::strlen(name) + 1);
    int result = run_open_file_dialog(form_window, name, dialog_flags[mode], chosen, sizeof chosen);
    if (result > 0)
        std::memcpy(name, chosen, strnlen(chosen, ACTION_TEXT_SIZE - 1) + 1);
    return result;
}

DWORD load_object_file(HWND, const char* file_name, WORD kind, WORD* data_kind)
{
    if (file_name[0] == '\0')
        return 0;
    char name[ACTION_TEXT_SIZE];
    size_t length = strnlen(file_name, ACTION_TEXT_SIZE - 5);
    std::memcpy(name, file_name, length);
    name[length] = '\0';
    if (!has_file_extension(name))
        std::memcpy(name + length, ".TXT", 5);
    bool is_picture_file = ends_with(name, ".WMF") || ends_with(name, ".BMP") || ends_with(name, ".PCX");
    if (is_picture_file && !is_picture_kind(kind))
        return 0;
    if (ends_with(name, ".WMF")) {
        *data_kind = metafile_data;
        return load_metafile_picture(name);
    }
    if (ends_with(name, ".BMP")) {
        *data_kind = bitmap_data;
        return load_bitmap_file(name);
    }
    if (ends_with(name, ".PCX")) {
        *data_kind = bitmap_data;
        return load_pcx_file(name);
    }
    *data_kind = text_data;
    return load_text_file(name);
}
