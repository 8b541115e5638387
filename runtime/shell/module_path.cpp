// Paths of files that lie beside the program.
#include "shell/module_path.h"

#include <cstring>

#include "win/kernel_files.h"
#include "win/modules.h"
#include "win/user.h"

void module_file_path(HWND window, LPCSTR file_name, LPSTR buffer, size_t size)
{
    if (size == 0)
        return;
    // Room for the longest DOS path, so the directory is never cut short.
    char path[DOS_MAX_PATH] = "";
    auto instance = static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE));
    if (GetModuleFileName(instance, path, sizeof path) <= 0)
        path[0] = '\0';
    const char* last_backslash = std::strrchr(path, '\\');
    size_t directory_length = last_backslash ? static_cast<size_t>(last_backslash - path) + 1 : 0;
    size_t name_length = std::strlen(file_name);
    size_t kept_directory = directory_length < size - 1 ? directory_length : size - 1;
    size_t kept_name = name_length < size - 1 - kept_directory ? name_length : size - 1 - kept_directory;
    std::memcpy(buffer, path, kept_directory);
    std::memcpy(buffer + kept_directory, file_name, kept_name);
    buffer[kept_directory + kept_name] = '\0';
}
