// Source and output files of a compilation, read and written through the
// layer's DOS file calls.
#include "compiler_files.h"

#include "file_replace.h"
#include "windows.h"

#include <string>

bool source_file_exists(const char* path, std::string* full_path, int* error)
{
    OFSTRUCT of{};
    if (OpenFile(path, &of, OF_EXIST) == HFILE_ERROR) {
        if (error)
            *error = of.nErrCode;
        return false;
    }
    // OpenFile gives the path in the OEM set, the layer's file calls take ANSI.
    if (full_path) {
        char ansi[sizeof of.szPathName];
        OemToAnsi(of.szPathName, ansi);
        *full_path = ansi;
    }
    return true;
}

int read_source_block(const char* path, uint32_t position, char* buffer, int count, uint32_t* size)
{
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return -1;
    if (size)
        *size = static_cast<uint32_t>(_llseek(file, 0, 2));
    _llseek(file, static_cast<LONG>(position), 0);
    UINT n = _lread(file, buffer, static_cast<UINT>(count));
    _lclose(file);
    return n == static_cast<UINT>(-1) ? 0 : static_cast<int>(n);
}

bool write_whole_file(const char* path, const void* data, size_t size)
{
    std::string error;
    return replace_file_contents(path, {static_cast<const BYTE*>(data), size}, nullptr, &error);
}

bool delete_compiler_file(const char* path)
{
    OFSTRUCT of{};
    return OpenFile(path, &of, OF_DELETE) != HFILE_ERROR;
}
