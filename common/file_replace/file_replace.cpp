// Whole-file replacement through a temporary file.
//
// DOS renames only onto names that do not exist, so the old file is first
// renamed aside, the new one renamed into place, and the old one deleted
// last: at every moment one complete file is under the name, or the old one
// under its backup name with the new one complete beside it.
#include "file_replace.h"

#include "win/kernel_text.h"

#include <cstring>

namespace {

bool file_exists(const std::string& oem)
{
    unsigned attributes = 0;
    return _dos_getfileattr(oem.c_str(), &attributes) == 0;
}

// "~ZNxxxx.<extension>" in the directory, xxxx the number n in hex.
std::string scratch_name(const std::string& directory, unsigned n, const char* extension)
{
    char name[16];
    wsprintf(name, "~ZN%04X.%s", n, extension);
    return directory + name;
}

// The first name "~ZNxxxx.<extension>" that no file in the directory has,
// claimed by creating the file: another save choosing at the same moment
// cannot take the same one. 0 or the DOS error of the last attempt.
unsigned claim_unused_name(const std::string& directory, const char* extension, std::string* out, HFILE* handle)
{
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
        std::string candidate = scratch_name(directory, n, extension);
        unsigned error = _dos_creatnew(candidate.c_str(), 0, handle);
        if (error == 0) {
            *out = candidate;
            return 0;
        }
        if (error != DOS_ERROR_FILE_EXISTS)
            return error;
    }
    return DOS_ERROR_FILE_EXISTS;
}

// How often a backup name found free after its rename failed is tried
// before the failure counts as the rename's own.
constexpr int renames_onto_a_free_name = 3;

// Renames the file to the first free "~ZNxxxx.BAK" of the directory; a name
// taken, by another save or in the meantime, is passed over: the rename
// refuses a name that is there, so it is tried first and the name looked
// for only when it fails. Another save may hold a name only for a moment,
// refusing the rename and gone before the refusal is looked into: a name
// found free again is tried again. Returns the DOS error of a failed
// rename, 0 on success.
unsigned move_aside(const std::string& file, const std::string& directory, std::string* backup)
{
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
        std::string candidate = scratch_name(directory, n, "BAK");
        for (int attempt = 1;; ++attempt) {
            unsigned failure = _dos_rename(file.c_str(), candidate.c_str());
            if (failure == 0) {
                *backup = candidate;
                return 0;
            }
            if (file_exists(candidate))
                break;
            if (attempt == renames_onto_a_free_name)
                return failure;
        }
    }
    return DOS_ERROR_FILE_EXISTS;
}

// The full path (OEM) that OpenFile's OF_PARSE gives for the name, and
// whether a file or directory is there, with its attributes: one
// resolution where a parse and an attribute query take two, each a scan of
// the directory when the name is new. 0, or the DOS error of the parse.
unsigned parse_target(const char* file_name, std::string* target, bool* exists, unsigned* attributes)
{
    *exists = false;
    *attributes = 0;
    HostFile host;
    if (host_file_of_dos_path(file_name, &host) == 0 && host.dos.size() < sizeof OFSTRUCT{}.szPathName) {
        target->assign(host.dos.size(), '\0');
        AnsiToOemBuff(host.dos.data(), target->data(), static_cast<UINT>(host.dos.size()));
        *exists = host.exists && _dos_getfileattr(target->c_str(), attributes) == 0;
        return 0;
    }
    // A name whose directory is missing, or too long: the parse gives its error.
    OFSTRUCT of{};
    if (OpenFile(file_name, &of, OF_PARSE) == HFILE_ERROR)
        return of.nErrCode ? of.nErrCode : DOS_ERROR_FILE_NOT_FOUND;
    *target = of.szPathName;
    *exists = _dos_getfileattr(of.szPathName, attributes) == 0;
    return 0;
}

std::string with_code(const char* reason, unsigned code)
{
    return std::string(reason) + " (DOS error " + std::to_string(code) + ")";
}

} // namespace

unsigned begin_file_replacement(const char* file_name, FileReplacement* replacement, std::string* error)
{
    *replacement = FileReplacement{};
    bool exists = false;
    unsigned attributes = 0;
    if (unsigned failure = parse_target(file_name, &replacement->target, &exists, &attributes)) {
        *error = "the name is not a valid file name";
        return failure;
    }
    replacement->directory = replacement->target.substr(0, replacement->target.rfind('\\') + 1);
    if (exists && (attributes & (_A_RDONLY | _A_SUBDIR))) {
        *error = with_code(attributes & _A_SUBDIR ? "the name is a directory" : "the file is read-only",
                           DOS_ERROR_ACCESS_DENIED);
        return DOS_ERROR_ACCESS_DENIED;
    }
    if (unsigned failure = claim_unused_name(replacement->directory, "TMP", &replacement->temporary,
                                             &replacement->file)) {
        char directory[DOS_MAX_PATH];
        OemToAnsi(replacement->directory.c_str(), directory);
        *error = with_code((std::string("no temporary file can be made in ") + directory).c_str(), failure);
        return failure;
    }
    return 0;
}

void abandon_file_replacement(FileReplacement* replacement)
{
    if (replacement->file != HFILE_ERROR)
        _lclose(replacement->file);
    replacement->file = HFILE_ERROR;
    if (!replacement->temporary.empty())
        _dos_unlink(replacement->temporary.c_str());
    replacement->temporary.clear();
}

unsigned commit_file_replacement(FileReplacement* replacement, std::string* error)
{
    // The commit to the disk guards an old file against a new one whose
    // bytes a crash would lose after it took the name; a new name needs none.
    bool had_old = file_exists(replacement->target);
    unsigned committed = had_old ? _dos_commit(replacement->file) : 0;
    bool closed = _lclose(replacement->file) != HFILE_ERROR;
    replacement->file = HFILE_ERROR;
    if (committed != 0 || !closed) {
        abandon_file_replacement(replacement);
        *error = with_code("the new file cannot be written to the disk", committed ? committed : DOS_ERROR_WRITE_FAULT);
        return committed ? committed : DOS_ERROR_WRITE_FAULT;
    }
    std::string backup;
    if (had_old) {
        if (unsigned failure = move_aside(replacement->target, replacement->directory, &backup)) {
            abandon_file_replacement(replacement);
            *error = with_code("the old file cannot be replaced", failure);
            return failure;
        }
    }
    if (unsigned failure = _dos_rename(replacement->temporary.c_str(), replacement->target.c_str())) {
        if (had_old)
            _dos_rename(backup.c_str(), replacement->target.c_str());
        abandon_file_replacement(replacement);
        *error = with_code("the new file cannot be put in place", failure);
        return failure;
    }
    replacement->temporary.clear();
    if (had_old)
        _dos_unlink(backup.c_str());
    return 0;
}

bool replace_file_contents(const char* file_name, std::span<const BYTE> bytes, std::string* full_path,
                           std::string* error)
{
    FileReplacement replacement;
    if (begin_file_replacement(file_name, &replacement, error) != 0)
        return false;
    LONG written = bytes.empty() ? 0 : _hwrite(replacement.file, bytes.data(), static_cast<LONG>(bytes.size()));
    if (written != static_cast<LONG>(bytes.size())) {
        abandon_file_replacement(&replacement);
        *error = "the disk took only part of the " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    if (commit_file_replacement(&replacement, error) != 0)
        return false;
    if (full_path) {
        char ansi[DOS_MAX_PATH];
        OemToAnsi(replacement.target.c_str(), ansi);
        *full_path = ansi;
    }
    return true;
}
