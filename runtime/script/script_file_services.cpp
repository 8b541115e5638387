// DOS file and directory operations of scripts, file copying, the program's
// path and free disk space.
#include "script/script_services.h"

#include "shell/shell.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"
#include "win/modules.h"
#include "win/user.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr UINT copy_buffer_floor = 1000;
constexpr DWORD free_after_buffer = 10000;

// The drive number (1 for A:) of a text's first letter, 0 for the current
// drive when the text is empty.
int drive_of(LPCSTR text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;
    return std::toupper(static_cast<unsigned char>(text[0])) - 'A' + 1;
}

int current_directory_text(LPCSTR path, LPSTR out)
{
    out[0] = '\0';
    int drive = drive_of(path);
    if (drive == 0)
        drive = get_current_drive() + 1;
    if (drive < 1 || drive > 26)
        return 0;
    char directory[64] = "";
    if (get_current_directory(drive, directory) != 0)
        return 0;
    std::snprintf(out, 256, "%c:\\%s", 'A' + drive - 1, oem_to_ansi_text(directory).c_str());
    return 1;
}

// The DOS calls on names that scripts give in the Windows character set.
WORD delete_named(LPCSTR name) { return delete_file(ansi_to_oem_text(name).c_str()); }
WORD rename_named(LPCSTR old_name, LPCSTR new_name)
{
    return rename_file(ansi_to_oem_text(old_name).c_str(), ansi_to_oem_text(new_name).c_str());
}

// A block for copying: the largest of start, start/2, ... not below 1,000
// bytes that leaves 10,000 bytes free; 0 when none.
HGLOBAL allocate_copy_buffer(UINT start, UINT* size)
{
    for (UINT bytes = start; bytes >= copy_buffer_floor; bytes /= 2) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (block != 0 && GlobalCompact(free_after_buffer) >= free_after_buffer) {
            *size = bytes;
            return block;
        }
        if (block != 0)
            GlobalFree(block);
    }
    return 0;
}

// A fresh file beside destination, for a copy that replaces it when whole.
// The name is claimed by creating the file, which refuses a name taken by
// anything, a link that leads nowhere included: in a directory others may
// write (the temporary directory, where an icon's member is copied), a
// link put under the next name would have had the copy written wherever
// it led, and a file made between a look and a create would have been
// taken over.
HFILE create_file_beside(LPCSTR destination, char* name, size_t size)
{
    size_t directory = 0;
    for (size_t i = 0; destination[i] != '\0'; ++i)
        if (destination[i] == '\\' || destination[i] == '/' || destination[i] == ':')
            directory = i + 1;
    for (unsigned attempt = 0; attempt < 0x1000; ++attempt) {
        int length = std::snprintf(name, size, "%.*s~CPY%04X.TMP", static_cast<int>(directory), destination, attempt);
        if (length < 0 || static_cast<size_t>(length) >= size)
            return HFILE_ERROR;
        HFILE file = HFILE_ERROR;
        unsigned error = _dos_creatnew(ansi_to_oem_text(name).c_str(), 0, &file);
        if (error == 0)
            return file;
        if (error != DOS_ERROR_FILE_EXISTS)
            return HFILE_ERROR;
    }
    return HFILE_ERROR;
}

// Copies from the current position of source to its end into a fresh file
// beside destination, named in temporary, with the source's date and time
// when copy_time is set. The source stays open.
int copy_to_temporary(HFILE source, LPCSTR destination, UINT buffer_start, bool copy_time, char (&temporary)[260])
{
    UINT size = 0;
    HGLOBAL block = allocate_copy_buffer(buffer_start, &size);
    if (block == 0)
        return -2;
    auto* buffer = static_cast<BYTE*>(GlobalLock(block));
    WORD date = 0;
    WORD time = 0;
    bool ok = !copy_time || get_file_time(source, &date, &time) == 0;
    HFILE target = ok ? create_file_beside(destination, temporary, sizeof temporary) : HFILE_ERROR;
    ok = target != HFILE_ERROR;
    while (ok) {
        UINT read = _lread(source, buffer, size);
        if (read == static_cast<UINT>(HFILE_ERROR) || _lwrite(target, buffer, read) != read) {
            ok = false;
            break;
        }
        if (read < size)
            break;
    }
    if (ok && copy_time)
        ok = set_file_time(target, date, time) == 0;
    GlobalUnlock(block);
    GlobalFree(block);
    if (target == HFILE_ERROR)
        return -1;
    _lclose(target);
    if (!ok)
        delete_named(temporary);
    return ok ? 0 : -1;
}

// The whole copy takes the destination's place.
int replace_with_copy(LPCSTR temporary, LPCSTR destination)
{
    OFSTRUCT of{};
    bool existed = OpenFile(destination, &of, OF_EXIST) != HFILE_ERROR;
    if ((!existed || delete_named(destination) == 0) && rename_named(temporary, destination) == 0)
        return 0;
    delete_named(temporary);
    return -1;
}

} // namespace

int file_system_operation(HWND, BuiltinCode code, LPCSTR path, LPSTR second_text)
{
    switch (code) {
    case BuiltinCode::ChDir: return change_drive_and_directory(path);
    case BuiltinCode::Kill: return delete_named(path) == 0 ? 1 : 0;
    case BuiltinCode::MkDir: return make_directory(ansi_to_oem_text(path).c_str()) == 0 ? 1 : 0;
    case BuiltinCode::RenameFile: return rename_named(path, second_text) == 0 ? 1 : 0;
    case BuiltinCode::RmDir: return remove_directory(ansi_to_oem_text(path).c_str()) == 0 ? 1 : 0;
    case BuiltinCode::CurDir: return current_directory_text(path, second_text);
    default: return 0;
    }
}

int copy_file(LPCSTR source, LPCSTR destination)
{
    HFILE file = _lopen(source, OF_READ);
    if (file == HFILE_ERROR)
        return -1;
    char temporary[260];
    int result = copy_to_temporary(file, destination, 64000, true, temporary);
    _lclose(file);
    return result == 0 ? replace_with_copy(temporary, destination) : result;
}

int copy_open_file(HFILE file, LPCSTR destination)
{
    if (file < 0)
        return -1;
    char temporary[260];
    int result = copy_to_temporary(file, destination, 32000, false, temporary);
    return result == 0 ? replace_with_copy(temporary, destination) : result;
}

void module_path(HWND window, LPSTR buffer)
{
    HINSTANCE instance = window ? static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)) : GetModuleHandle(nullptr);
    buffer[0] = '\0';
    if (GetModuleFileName(instance, buffer, module_path_length + 1) <= 0)
        buffer[0] = '\0';
}

int32_t disk_free_space(HWND, LPCSTR drive)
{
    WORD bytes_per_cluster = 0;
    DWORD free_clusters = 0;
    if (get_disk_free_space(drive_of(drive), &bytes_per_cluster, &free_clusters) != 0)
        return 0;
    uint64_t bytes = static_cast<uint64_t>(bytes_per_cluster) * free_clusters;
    return bytes > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(bytes);
}
