// The DOS services: drives, directories, renaming and deleting, free space,
// file times and the system date and time. Names come in the OEM set.
#include "kernel/dos_handles.h"
#include "kernel/dos_path.h"
#include "kernel/name_codec.h"
#include "win/kernel_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {

// Resolves an OEM name; 0 or the DOS error.
unsigned resolve_oem(const char* name, ResolvedPath& path)
{
    if (!name)
        return DOS_ERROR_FILE_NOT_FOUND;
    return resolve_dos_path(ansi_from_oem(name), path);
}

// A drive is there when its host directory is: a drive mapped to a
// directory that is missing is a drive without its disk, which has no
// current directory.
bool drive_is_ready(int drive)
{
    struct stat st;
    return drive_exists(drive) && stat(drive_root(drive).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

unsigned missing_error(const ResolvedPath& path)
{
    return path.parent_exists ? DOS_ERROR_FILE_NOT_FOUND : DOS_ERROR_PATH_NOT_FOUND;
}

// Renames onto a name that was free when it was looked up, without ever
// replacing a file that another process gave that name since: DOS renames
// only onto free names, and two saves in one directory may pick the same
// scratch name at once. A file system that cannot rename that way gets the
// plain rename.
unsigned rename_onto_free_name(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno == EEXIST)
        return DOS_ERROR_ACCESS_DENIED;
    if (errno != EINVAL && errno != ENOSYS)
        return dos_error_of_errno(errno);
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : dos_error_of_errno(errno);
}

} // namespace

// DOS date and time of a host time, local time; years before 1980 are 1980.
void pack_dos_time(time_t when, unsigned* date, unsigned* time)
{
    struct tm local {};
    localtime_r(&when, &local);
    int year = std::clamp(local.tm_year + 1900, 1980, 2107);
    *date = static_cast<unsigned>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    *time = static_cast<unsigned>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

} // namespace platform

using namespace platform;

UINT WINAPI GetDriveType(int drive) { return drive_exists(drive) ? DRIVE_FIXED : 0; }

void _dos_getdrive(unsigned* drive)
{
    if (drive)
        *drive = static_cast<unsigned>(current_drive() + 1);
}

void _dos_setdrive(unsigned drive, unsigned* drive_count)
{
    if (drive >= 1)
        select_drive(static_cast<int>(drive) - 1);
    if (drive_count)
        *drive_count = 26;
}

unsigned _dos_getcurdir(unsigned drive, char* buffer64)
{
    int index = drive == 0 ? current_drive() : static_cast<int>(drive) - 1;
    if (!drive_is_ready(index))
        return DOS_ERROR_INVALID_DRIVE;
    std::string dir = oem_from_ansi(current_directory(index).substr(1));
    if (dir.size() >= 64)
        return DOS_ERROR_PATH_NOT_FOUND;
    copy_string_out(dir, buffer64, 64);
    return 0;
}

unsigned _dos_chdir(const char* path)
{
    return path ? change_directory(ansi_from_oem(path)) : DOS_ERROR_PATH_NOT_FOUND;
}

unsigned _dos_mkdir(const char* path)
{
    ResolvedPath resolved;
    if (unsigned error = resolve_oem(path, resolved))
        return error == DOS_ERROR_INVALID_DRIVE ? error : DOS_ERROR_PATH_NOT_FOUND;
    if (resolved.exists)
        return DOS_ERROR_ACCESS_DENIED;
    if (!resolved.parent_exists)
        return DOS_ERROR_PATH_NOT_FOUND;
    return mkdir(resolved.host.c_str(), 0777) == 0 ? 0 : dos_error_of_errno(errno);
}

unsigned _dos_rmdir(const char* path)
{
    ResolvedPath resolved;
    if (unsigned error = resolve_oem(path, resolved))
        return error == DOS_ERROR_INVALID_DRIVE ? error : DOS_ERROR_PATH_NOT_FOUND;
    if (!resolved.is_directory)
        return DOS_ERROR_PATH_NOT_FOUND;
    for (int drive = 0; drive < 26; ++drive) {
        if (!drive_exists(drive))
            continue;
        ResolvedPath current;
        std::string here = std::string(1, static_cast<char>('A' + drive)) + ":" + current_directory(drive);
        if (resolve_dos_path(here, current) == 0 && current.host == resolved.host)
            return DOS_ERROR_CURRENT_DIRECTORY;
    }
    return rmdir(resolved.host.c_str()) == 0 ? 0 : dos_error_of_errno(errno);
}

unsigned _dos_rename(const char* old_name, const char* new_name)
{
    ResolvedPath from, to;
    if (unsigned error = resolve_oem(old_name, from))
        return error;
    if (unsigned error = resolve_oem(new_name, to))
        return error;
    if (!from.exists)
        return missing_error(from);
    if (!to.parent_exists)
        return DOS_ERROR_PATH_NOT_FOUND;
    if (to.exists)
        return DOS_ERROR_ACCESS_DENIED;
    if (from.drive != to.drive)
        return DOS_ERROR_NOT_SAME_DEVICE;
    return rename_onto_free_name(from.host, to.host);
}

unsigned replace_file_with(const char* file, const char* new_contents)
{
    ResolvedPath target, from;
    if (unsigned error = resolve_oem(file, target))
        return error;
    if (unsigned error = resolve_oem(new_contents, from))
        return error;
    if (!from.exists)
        return missing_error(from);
    if (!target.exists)
        return missing_error(target);
    if (target.is_directory || from.is_directory)
        return DOS_ERROR_ACCESS_DENIED;
    if (from.drive != target.drive)
        return DOS_ERROR_NOT_SAME_DEVICE;
    // The new contents take the old file's permissions, as an INI file
    // rewritten does, so that a save leaves a private file private; a
    // symbolic link stays in place, and the file it leads to is replaced.
    std::string replaced = host_file_behind_links(target.host);
    struct stat old_file;
    if (stat(replaced.c_str(), &old_file) == 0)
        chmod(from.host.c_str(), old_file.st_mode & 07777);
    return rename(from.host.c_str(), replaced.c_str()) == 0 ? 0 : dos_error_of_errno(errno);
}

unsigned _dos_unlink(const char* name)
{
    ResolvedPath path;
    if (unsigned error = resolve_oem(name, path))
        return error;
    if (!path.exists)
        return missing_error(path);
    return delete_host_file(path.host);
}

unsigned _dos_creatnew(const char* path, unsigned attributes, HFILE* file)
{
    *file = HFILE_ERROR;
    ResolvedPath resolved;
    if (unsigned error = resolve_oem(path, resolved))
        return error;
    if (resolved.exists)
        return DOS_ERROR_FILE_EXISTS;
    if (!resolved.parent_exists)
        return DOS_ERROR_PATH_NOT_FOUND;
    unsigned error = 0;
    *file = open_host_file(resolved.host, OF_READWRITE, Creation::CreateNew, &error);
    if (*file != HFILE_ERROR && (attributes & _A_RDONLY))
        fchmod(host_file_of(*file), 0444);
    return *file == HFILE_ERROR ? error : 0;
}

unsigned _dos_getfileattr(const char* path, unsigned* attributes)
{
    ResolvedPath resolved;
    if (unsigned error = resolve_oem(path, resolved))
        return error;
    struct stat st;
    if (!resolved.exists || stat(resolved.host.c_str(), &st) != 0)
        return missing_error(resolved);
    if (attributes) {
        size_t slash = resolved.host.rfind('/');
        *attributes = dos_attributes(st.st_mode, std::string_view(resolved.host).substr(slash + 1));
    }
    return 0;
}

unsigned _dos_commit(HFILE file)
{
    int fd = host_file_of(file);
    if (fd < 0)
        return DOS_ERROR_INVALID_HANDLE;
    // The bytes and what reading them back needs (the size, the blocks):
    // the times, which a commit need not keep, are left to the system.
    return fdatasync(fd) == 0 ? 0 : DOS_ERROR_WRITE_FAULT;
}

unsigned start_file_commit(HFILE file)
{
    int fd = host_file_of(file);
    if (fd < 0)
        return DOS_ERROR_INVALID_HANDLE;
    // Only a hint: a file system that cannot take it loses nothing.
    sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return 0;
}

unsigned _dos_getdiskfree(unsigned drive, diskfree_t* space)
{
    int index = drive == 0 ? current_drive() : static_cast<int>(drive) - 1;
    struct statvfs fs {};
    if (!drive_exists(index) || statvfs(drive_root(index).c_str(), &fs) != 0)
        return DOS_ERROR_INVALID_DRIVE;
    // DOS counts in 16-bit clusters: make clusters large enough that the
    // counts fit, with 512-byte sectors.
    unsigned long long bytes_total = static_cast<unsigned long long>(fs.f_blocks) * fs.f_frsize;
    unsigned long long bytes_free = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    unsigned sectors = 8;
    while (sectors < 128 && bytes_total / (sectors * 512ull) > 0xFFFF)
        sectors *= 2;
    unsigned long long cluster = sectors * 512ull;
    if (space) {
        space->bytes_per_sector = 512;
        space->sectors_per_cluster = sectors;
        space->total_clusters = static_cast<unsigned>(std::min<unsigned long long>(bytes_total / cluster, 0xFFFF));
        space->avail_clusters = static_cast<unsigned>(std::min<unsigned long long>(bytes_free / cluster, 0xFFFF));
    }
    return 0;
}

unsigned _dos_getftime(HFILE file, unsigned* date, unsigned* time)
{
    int fd = host_file_of(file);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        return DOS_ERROR_INVALID_HANDLE;
    unsigned d = 0, t = 0;
    pack_dos_time(st.st_mtime, &d, &t);
    if (date)
        *date = d;
    if (time)
        *time = t;
    return 0;
}

unsigned _dos_setftime(HFILE file, unsigned date, unsigned time)
{
    int fd = host_file_of(file);
    if (fd < 0)
        return DOS_ERROR_INVALID_HANDLE;
    struct tm local {};
    local.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
    local.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
    local.tm_mday = static_cast<int>(date & 0x1F);
    local.tm_hour = static_cast<int>((time >> 11) & 0x1F);
    local.tm_min = static_cast<int>((time >> 5) & 0x3F);
    local.tm_sec = static_cast<int>((time & 0x1F) * 2);
    local.tm_isdst = -1;
    time_t when = mktime(&local);
    if (when == static_cast<time_t>(-1))
        return DOS_ERROR_INVALID_DATA;
    struct timespec times[2] = {{when, 0}, {when, 0}};
    return futimens(fd, times) == 0 ? 0 : dos_error_of_errno(errno);
}

void _dos_getdate(dosdate_t* date)
{
    if (!date)
        return;
    time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    date->day = static_cast<unsigned char>(local.tm_mday);
    date->month = static_cast<unsigned char>(local.tm_mon + 1);
    date->year = static_cast<unsigned short>(local.tm_year + 1900);
    date->dayofweek = static_cast<unsigned char>(local.tm_wday);
}

void _dos_gettime(dostime_t* time)
{
    if (!time)
        return;
    struct timeval now {};
    gettimeofday(&now, nullptr);
    struct tm local {};
    localtime_r(&now.tv_sec, &local);
    time->hour = static_cast<unsigned char>(local.tm_hour);
    time->minute = static_cast<unsigned char>(local.tm_min);
    time->second = static_cast<unsigned char>(local.tm_sec);
    time->hsecond = static_cast<unsigned char>(now.tv_usec / 10000);
}
