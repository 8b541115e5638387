// Whole-file replacement through a temporary file.
//
// The new file takes the old one's name in one step (the layer's
// replace_file_with), once its bytes are on the disk: at every moment the
// name holds one complete file, the old one or the new one. A new name is
// taken by a DOS rename, which refuses a name that has come meanwhile.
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

// A save through a symbolic link writes the file that the link leads to,
// with its new file in that file's directory, so that the rename stays
// within one directory and the link stays a link. A file that no drive
// holds keeps the link's name; the layer's replace still writes through it.
void follow_links(HostFile* host)
{
    std::string behind = host_file_behind_links(host->host);
    std::string dos;
    HostFile resolved;
    if (behind != host->host && dos_path_of_host_path(behind, &dos) && host_file_of_dos_path(dos.c_str(), &resolved) == 0)
        *host = resolved;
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
    bool resolved = host_file_of_dos_path(file_name, &host) == 0;
    if (resolved)
        follow_links(&host);
    if (resolved && host.dos.size() < sizeof OFSTRUCT{}.szPathName) {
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
    replacement->target_existed = exists;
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

namespace {

// The closed temporary file committed to the disk through a handle of its
// own and put over the file that took the target's name meanwhile.
unsigned replace_newcomer(const FileReplacement& replacement)
{
    char ansi[DOS_MAX_PATH];
    OemToAnsi(replacement.temporary.c_str(), ansi);
    HFILE file = _lopen(ansi, OF_READWRITE);
    if (file == HFILE_ERROR)
        return DOS_ERROR_WRITE_FAULT;
    unsigned committed = _dos_commit(file);
    bool closed = _lclose(file) != HFILE_ERROR;
    if (committed != 0 || !closed)
        return committed ? committed : DOS_ERROR_WRITE_FAULT;
    return replace_file_with(replacement.target.c_str(), replacement.temporary.c_str());
}

} // namespace

unsigned commit_file_replacement(FileReplacement* replacement, std::string* error)
{
    // The commit to the disk guards an old file against a new one whose
    // bytes a crash would lose after it took the name; a new name needs none.
    // Whether there is an old file is known from the start: a file that takes
    // the name meanwhile makes the rename refuse it, and is then replaced as
    // an old one, after the commit.
    bool had_old = replacement->target_existed;
    unsigned committed = had_old ? _dos_commit(replacement->file) : 0;
    bool closed = _lclose(replacement->file) != HFILE_ERROR;
    replacement->file = HFILE_ERROR;
    if (committed != 0 || !closed) {
        abandon_file_replacement(replacement);
        *error = with_code("the new file cannot be written to the disk", committed ? committed : DOS_ERROR_WRITE_FAULT);
        return committed ? committed : DOS_ERROR_WRITE_FAULT;
    }
    // An old file gone meanwhile leaves its name free for a plain rename.
    unsigned failure = had_old ? replace_file_with(replacement->target.c_str(), replacement->temporary.c_str())
                               : DOS_ERROR_FILE_NOT_FOUND;
    if (failure == DOS_ERROR_FILE_NOT_FOUND)
        failure = _dos_rename(replacement->temporary.c_str(), replacement->target.c_str());
    if (failure == DOS_ERROR_ACCESS_DENIED && !had_old && file_exists(replacement->target))
        failure = replace_newcomer(*replacement);
    if (failure) {
        abandon_file_replacement(replacement);
        *error = with_code("the new file cannot be put in place", failure);
        return failure;
    }
    replacement->temporary.clear();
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
