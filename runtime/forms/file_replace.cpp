// Whole-file replacement through a temporary file.
//
// DOS renames only onto names that do not exist, so the old file is first
// renamed aside, the new one renamed into place, and the old one deleted
// last: at every moment one complete file is under the name, or the old one
// under its backup name with the new one complete beside it.
#include "forms/file_replace.h"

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

// "~ZNxxxx.<extension>" in the directory, xxxx the number n in hex.
FileName scratch_name(const FileName& directory, unsigned n, const char* extension)
{
    char name[16];
    wsprintf(name, "~ZN%04X.%s", n, extension);
    return {directory.ansi + name, directory.oem + name};
}

// The first name "~ZNxxxx.<extension>" that no file in the directory has,
// claimed by creating the file: another save choosing at the same moment
// cannot take the same one. The caller closes *handle.
bool claim_unused_name(const FileName& directory, const char* extension, FileName* out, HFILE* handle)
{
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
        FileName candidate = scratch_name(directory, n, extension);
        unsigned error = _dos_creatnew(candidate.oem.c_str(), 0, handle);
        if (error == 0) {
            *out = candidate;
            return true;
        }
        if (error != DOS_ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

// Renames the file to the first free "~ZNxxxx.BAK" of the directory; a name
// taken by another save in the meantime is passed over. Returns the DOS error
// of a failed rename, 0 on success.
unsigned move_aside(const FileName& file, const FileName& directory, FileName* backup)
{
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
        FileName candidate = scratch_name(directory, n, "BAK");
        if (file_exists(candidate.ansi))
            continue;
        unsigned failure = _dos_rename(file.oem.c_str(), candidate.oem.c_str());
        if (failure == 0) {
            *backup = candidate;
            return 0;
        }
        if (!file_exists(candidate.ansi))
            return failure;
    }
    return DOS_ERROR_FILE_EXISTS;
}

bool write_whole_file(const FileName& file, HFILE handle, std::span<const BYTE> bytes, std::string* error)
{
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
    HFILE handle = HFILE_ERROR;
    if (!claim_unused_name(directory, "TMP", &temporary, &handle)) {
        *error = "no temporary file can be made in " + directory.ansi;
        return false;
    }
    if (!write_whole_file(temporary, handle, bytes, error))
        return false;
    FileName backup;
    bool had_old = file_exists(target.ansi);
    if (had_old) {
        if (unsigned failure = move_aside(target, directory, &backup)) {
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
