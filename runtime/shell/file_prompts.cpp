// Asking for file names and loading files as object values.
#include "shell/action_commands.h"

#include "shell/dos_services.h"
#include "shell/file_loaders.h"
#include "forms/forms.h"
#include "file_dialog.h"
#include "win/kernel_files.h"
#include "win/kernel_text.h"

#include <cstring>

namespace {

// The open-file dialog's flags of each mode: the low word is the OpenFile
// style with which the dialog opens the chosen file, the high word its
// options. Save As only tests the chosen file (OF_EXIST): the save writes
// a new file beside it and replaces it only once that is complete, so the
// old file is never cut short before the save has succeeded.
constexpr DWORD dialog_flags[] = {0x194000, 0x144000, 0x394000, 0x194000};

constexpr WORD text_data = 1;
constexpr WORD bitmap_data = 2;
constexpr WORD metafile_data = 3;

bool is_plain_name(const char* name)
{
    return std::strchr(name, ' ') != nullptr || (std::strchr(name, '*') == nullptr && std::strchr(name, '?') == nullptr);
}

// 1 when the name is a file that can be made: a valid name in a directory
// that exists; else -1.
int check_name_to_save(const char* name)
{
    OFSTRUCT file{};
    if (OpenFile(name, &file, OF_PARSE) == HFILE_ERROR)
        return -1;
    char* last_separator = std::strrchr(file.szPathName, '\\');
    if (!last_separator)
        return -1;
    // The root keeps its "\".
    last_separator[last_separator == std::strchr(file.szPathName, '\\') ? 1 : 0] = '\0';
    unsigned attributes = 0;
    return _dos_getfileattr(file.szPathName, &attributes) == 0 && (attributes & _A_SUBDIR) ? 1 : -1;
}

int check_plain_name(int mode, char* name)
{
    OFSTRUCT file{};
    switch (mode) {
    case PROMPT_LOAD: return resolve_member_name(name, ACTION_TEXT_SIZE);
    case PROMPT_SAVE_AS: return check_name_to_save(name);
    case PROMPT_EXECUTE: return OpenFile(name, &file, OF_EXIST);
    }
    return 1;
}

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
    CurrentDirectoryKeeper kept;
    char chosen[ACTION_TEXT_SIZE];
    std::memcpy(chosen, name, std::strlen(name) + 1);
    int result = run_open_file_dialog(form_window, name, dialog_flags[mode], chosen, sizeof chosen);
    // A name chosen for saving need not exist yet (the test gave -1).
    if (mode == PROMPT_SAVE_AS && result != 0)
        result = 1;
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
