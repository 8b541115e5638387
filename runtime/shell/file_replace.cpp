// Whole-file replacement through a temporary file.
//
// DOS renames only onto names that do not exist, so the old file is first
// renamed aside, the new one renamed into place, and the old one deleted
// last: at every moment one complete file is under the name, or the old one
// under its backup name with the new one complete beside it.
#include "shell/file_replace.h"

#include "win/kernel_files.h"
#include "win/kernel_text.h"

#include <cstring>

namespace {

struct FileName {
    std::string ansi;
    std::string oem;
};

bool file_exists(const std::string& ansi)
{
    OFSTRUCT of{};
    return OpenFile(ansi.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

// A name "~ZNxxxx.<extension>" that no file in the directory has yet.
bool unused_name(const FileName& directory, const char* extension, FileName* out)
{
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
        char name[16];
        wsprintf(name, "~ZN%04X.%s", static_cast<UINT>(n), extension);
        FileName candidate{directory.ansi + name, directory.oem + name};
        if (!file_exists(candidate.ansi)) {
            *out = candidate;
            return true;
        }
    }
    return false;
}

bool write_whole_file(const FileName& file, std::span<const BYTE> bytes, std::string* error)
{
    OFSTRUCT of{};
    HFILE handle = OpenFile(file.ansi.c_str(), &of, OF_CREATE | OF_WRITE);
    if (handle == HFILE_ERROR) {
        *error = "cannot create " + file.ansi + " (DOS error " + std::to_string(of.nErrCode) + ")";
        return false;
    }
    LONG written = _hwrite(handle, bytes.data(), static_cast<LONG>(bytes.size()));
    bool closed = _lclose(handle) != HFILE_ERROR;
    if (written == static_cast<LONG>(bytes.size()) && closed)
        return true;
    *error = "could write only " + std::to_string(written < 0 ? 0 : written) + " of " + std::to_string(bytes.size()) +
             " bytes";
    _dos_unlink(file.oem.c_str());
    return false;
}

} // namespace

bool replace_file_contents(const char* file_name, std::span<const BYTE> bytes, std::string* full_path,
                           std::string* error)
{
    OFSTRUCT of{};
    if (OpenFile(file_name, &of, OF_PARSE) == HFILE_ERROR) {
        *error = "the name is not a valid file name";
        return false;
    }
    char ansi[DOS_MAX_PATH];
    OemToAnsi(of.szPathName, ansi);
    FileName target{ansi, of.szPathName};
    size_t slash = target.oem.rfind('\\');
    FileName directory{target.ansi.substr(0, slash + 1), target.oem.substr(0, slash + 1)};
    FileName temporary;
    if (!unused_name(directory, "TMP", &temporary)) {
        *error = "no temporary file can be made in " + directory.ansi;
        return false;
    }
    if (!write_whole_file(temporary, bytes, error))
        return false;
    FileName backup;
    bool had_old = file_exists(target.ansi);
    if (had_old) {
        unsigned failure = unused_name(directory, "BAK", &backup) ? _dos_rename(target.oem.c_str(), backup.oem.c_str())
                                                                   : DOS_ERROR_FILE_EXISTS;
        if (failure) {
            _dos_unlink(temporary.oem.c_str());
            *error = "the old file cannot be replaced (DOS error " + std::to_string(failure) + ")";
            return false;
        }
    }
    if (unsigned failure = _dos_rename(temporary.oem.c_str(), target.oem.c_str())) {
        if (had_old)
            _dos_rename(backup.oem.c_str(), target.oem.c_str());
        _dos_unlink(temporary.oem.c_str());
        *error = "the new file cannot be put in place (DOS error " + std::to_string(failure) + ")";
        return false;
    }
    if (had_old)
        _dos_unlink(backup.oem.c_str());
    *full_path = target.ansi;
    return true;
}
