// Source and output files of a compilation, read and written through the
// layer's DOS file calls.
#include "compiler_files.h"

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
    if (full_path)
        *full_path = of.szPathName;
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
    HFILE file = _lcreat(path, 0);
    if (file == HFILE_ERROR)
        return false;
    LONG written = size ? _hwrite(file, data, static_cast<LONG>(size)) : 0;
    bool ok = written == static_cast<LONG>(size);
    if (_lclose(file) == HFILE_ERROR)
        ok = false;
    return ok;
}

bool replace_file(const char* path, const void* data, size_t size)
{
    std::string temporary = std::string(path) + "$";
    if (!write_whole_file(temporary.c_str(), data, size)) {
        delete_compiler_file(temporary.c_str());
        return false;
    }
    // The old file steps aside first and comes back when the new one cannot
    // take its name.
    std::string old_copy = std::string(path) + "~";
    delete_compiler_file(old_copy.c_str());
    bool had_old = source_file_exists(path, nullptr, nullptr);
    if (had_old && _dos_rename(path, old_copy.c_str()) != 0) {
        delete_compiler_file(temporary.c_str());
        return false;
    }
    if (_dos_rename(temporary.c_str(), path) != 0) {
        if (had_old)
            _dos_rename(old_copy.c_str(), path);
        delete_compiler_file(temporary.c_str());
        return false;
    }
    if (had_old)
        delete_compiler_file(old_copy.c_str());
    return true;
}

bool delete_compiler_file(const char* path)
{
    OFSTRUCT of{};
    return OpenFile(path, &of, OF_DELETE) != HFILE_ERROR;
}
