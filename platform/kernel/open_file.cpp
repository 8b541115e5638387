// OpenFile, its search for bare names, GetTempFileName and the temporary
// directories made beside its files.
#include "kernel/dos_handles.h"
#include "kernel/dos_path.h"
#include "kernel/name_codec.h"
#include "kernel/windows_dir.h"
#include "win/kernel_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

namespace platform {
namespace {

// The bytes GetTempFileName's caller gives for the name, its NUL included.
constexpr size_t temp_file_name_size = 144;

bool is_bare_name(std::string_view name) { return file_part_offset(name) == 0; }

// The directories OpenFile searches for a bare name after the current one,
// in order: Windows, program, then PATH. Host directories outside every
// drive are left out, since no DOS path can name them.
std::vector<std::string> further_search_directories()
{
    std::vector<std::string> dirs;
    for (const std::string* host : {&windows_directory_host(), &program_directory_host()})
        if (auto dos = dos_path_of_host(*host))
            dirs.push_back(*dos);
    for (const std::string& host : host_search_path())
        if (auto dos = dos_path_of_host(host))
            dirs.push_back(*dos);
    return dirs;
}

// Resolves the name OpenFile was given; a bare name of a file to be opened is
// searched for, and when no directory has it, it names the current one. The
// further directories are listed only when the current one lacks the file.
unsigned locate(std::string_view name, UINT style, ResolvedPath& out)
{
    bool searches = is_bare_name(name) && !(style & (OF_CREATE | OF_PARSE));
    if (searches) {
        auto is_in = [&](const std::string& dir) {
            std::string candidate = dir + (dir.ends_with('\\') ? "" : "\\") + std::string(name);
            return resolve_dos_path(candidate, out) == 0 && out.exists && !out.is_directory;
        };
        std::string current = std::string(1, static_cast<char>('A' + current_drive())) + ":" +
                              current_directory(current_drive());
        if (is_in(current))
            return 0;
        for (const auto& dir : further_search_directories())
            if (is_in(dir))
                return 0;
    }
    return resolve_dos_path(name, out);
}

HFILE fail(OFSTRUCT* of, unsigned error)
{
    of->nErrCode = static_cast<WORD>(error);
    return HFILE_ERROR;
}

// The DOS date and time of a file's last change, packed as OFSTRUCT.reserved
// keeps them.
void store_file_time(OFSTRUCT* of, time_t modified)
{
    unsigned date = 0, time = 0;
    pack_dos_time(modified, &date, &time);
    of->reserved[0] = LOBYTE(static_cast<WORD>(date));
    of->reserved[1] = HIBYTE(static_cast<WORD>(date));
    of->reserved[2] = LOBYTE(static_cast<WORD>(time));
    of->reserved[3] = HIBYTE(static_cast<WORD>(time));
}

// An OFSTRUCT just opened: its date and time, the check OF_VERIFY asks for,
// and the close OF_EXIST asks for.
HFILE finish_open(HFILE file, OFSTRUCT* of, UINT style, const unsigned char (&saved_time)[4], struct stat& opened)
{
    // A file just cut to nothing has changed since it was opened.
    if (!(style & OF_CREATE) || fstat(host_file_of(file), &opened) == 0)
        store_file_time(of, opened.st_mtime);
    if ((style & OF_VERIFY) && std::memcmp(saved_time, of->reserved, 4) != 0) {
        close_dos_file(file);
        return fail(of, DOS_ERROR_INVALID_DATA);
    }
    if (style & OF_EXIST)
        close_dos_file(file);
    return file;
}

// A reopen of an existing file first tries the path the OFSTRUCT keeps,
// which an earlier open resolved into the spelling found on disk: where it
// opens as spelled, resolving it again would find that same file. Anything
// else (a path in another form, a file gone or renamed, any error) takes
// the whole way, which gives the name and error as for any open.
HFILE reopen_as_spelled(const std::string& request, OFSTRUCT* of, UINT style)
{
    if (!(style & OF_REOPEN) || (style & (OF_CREATE | OF_DELETE | OF_PARSE)))
        return HFILE_ERROR;
    std::optional<std::string> host = host_path_as_spelled(request);
    if (!host)
        return HFILE_ERROR;
    unsigned char saved_time[4];
    std::memcpy(saved_time, of->reserved, 4);
    unsigned error = 0;
    struct stat opened {};
    HFILE file = open_host_file(*host, style, Creation::OpenExisting, &error, &opened);
    if (file == HFILE_ERROR)
        return HFILE_ERROR;
    of->nErrCode = 0;
    return finish_open(file, of, style, saved_time, opened);
}

// The DOS directory of temporary files in which a name of `name_length`
// characters, with its separator, still fits 144 bytes whole: $TMPDIR,
// else /tmp, else the Windows directory; nothing when none does.
std::optional<std::string> temporary_directory(size_t name_length)
{
    auto fits = [&](const std::optional<std::string>& dir) {
        return dir && dir->size() + 1 + name_length < temp_file_name_size;
    };
    const char* tmp = std::getenv("TMPDIR");
    auto dir = dos_path_of_host(tmp && *tmp == '/' ? tmp : "/tmp");
    if (!fits(dir))
        dir = dos_path_of_host(windows_directory_host());
    return fits(dir) ? dir : std::nullopt;
}

std::string path_in(const std::string& dir, const std::string& name)
{
    return dir + (dir.ends_with('\\') ? "" : "\\") + name;
}

} // namespace
} // namespace platform

using namespace platform;

HFILE WINAPI OpenFile(LPCSTR name, OFSTRUCT* of, UINT style)
{
    if (!of)
        return HFILE_ERROR;
    std::string request = (style & OF_REOPEN) ? ansi_from_oem(std::string_view(
                                                    of->szPathName, strnlen(of->szPathName, sizeof of->szPathName)))
                                              : std::string(name ? name : "");
    of->cBytes = sizeof(OFSTRUCT);
    of->fFixedDisk = 1;
    if (HFILE file = reopen_as_spelled(request, of, style); file != HFILE_ERROR)
        return file;
    ResolvedPath path;
    if (unsigned error = locate(request, style, path))
        return fail(of, error);
    std::string oem = oem_from_ansi(path.dos);
    if (oem.size() >= sizeof of->szPathName)
        return fail(of, DOS_ERROR_PATH_NOT_FOUND);
    unsigned char saved_time[4];
    std::memcpy(saved_time, of->reserved, 4);
    copy_string_out(oem, of->szPathName, sizeof of->szPathName);
    of->nErrCode = 0;
    if (style & OF_PARSE)
        return 0;
    if (style & OF_DELETE) {
        if (!path.exists)
            return fail(of, path.parent_exists ? DOS_ERROR_FILE_NOT_FOUND : DOS_ERROR_PATH_NOT_FOUND);
        if (unsigned error = delete_host_file(path.host))
            return fail(of, error);
        return 1;
    }
    bool creates = style & OF_CREATE;
    if (!creates && !path.exists)
        return fail(of, path.parent_exists ? DOS_ERROR_FILE_NOT_FOUND : DOS_ERROR_PATH_NOT_FOUND);
    if (creates && !path.parent_exists)
        return fail(of, DOS_ERROR_PATH_NOT_FOUND);
    unsigned error = 0;
    struct stat opened {};
    HFILE file = open_host_file(path.host, style, creates ? Creation::CreateOrTruncate : Creation::OpenExisting,
                                &error, &opened);
    if (file == HFILE_ERROR)
        return fail(of, error);
    return finish_open(file, of, style, saved_time, opened);
}

unsigned make_temporary_directory(LPCSTR prefix, LPSTR directory)
{
    constexpr int random_digits = 8;
    std::string stem = "~" + std::string(prefix ? prefix : "").substr(0, 3);
    auto dir = temporary_directory(stem.size() + random_digits);
    if (!dir || !directory)
        return DOS_ERROR_PATH_NOT_FOUND;
    // A name another user could foresee could be taken first, by a
    // directory of theirs or a link, so every name is drawn afresh and a
    // taken one is never used, only passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t number = 0;
        if (getrandom(&number, sizeof number, 0) != static_cast<ssize_t>(sizeof number))
            return DOS_ERROR_ACCESS_DENIED;
        char hex[random_digits + 1];
        std::snprintf(hex, sizeof hex, "%08X", number);
        std::string dos = path_in(*dir, stem + hex);
        ResolvedPath path;
        if (unsigned error = resolve_dos_path(dos, path))
            return error;
        if (mkdir(path.host.c_str(), 0700) == 0) {
            copy_string_out(dos, directory, temp_file_name_size);
            return 0;
        }
        if (errno != EEXIST)
            return dos_error_of_errno(errno);
    }
    return DOS_ERROR_ACCESS_DENIED;
}

int WINAPI GetTempFileName(BYTE drive_letter, LPCSTR prefix, UINT unique, LPSTR temp_file)
{
    (void)drive_letter;
    std::string stem = "~" + std::string(prefix ? prefix : "").substr(0, 3);
    // The name must fit the caller's 144 bytes whole: one cut short would
    // name another file, which the caller would then write and delete.
    auto dir = temporary_directory(stem.size() + 4 + 4);
    if (!dir || !temp_file)
        return 0;
    unsigned number = unique ? unique : static_cast<unsigned>(std::time(nullptr) ^ getpid()) & 0xFFFF;
    for (unsigned attempt = 0; attempt < 0x10000; ++attempt, number = (number + 1) & 0xFFFF) {
        if (number == 0)
            continue;
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", number);
        std::string dos = path_in(*dir, stem + hex + ".TMP");
        if (unique) {
            copy_string_out(dos, temp_file, temp_file_name_size);
            return static_cast<int>(unique);
        }
        ResolvedPath path;
        if (resolve_dos_path(dos, path) != 0)
            return 0;
        int fd = open(path.host.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            copy_string_out(dos, temp_file, temp_file_name_size);
            return static_cast<int>(number);
        }
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}
