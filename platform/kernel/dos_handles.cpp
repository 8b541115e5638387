// DOS file handles and the _l file functions.
//
// Only regular files open: devices, pipes and sockets that a path may name
// on the host are refused (DOS error 5), so no reader of a whole file waits
// on a pipe or reads a device without end. A file without write permission
// is a file with the DOS read-only attribute: opening it for writing, or
// creating it anew, is refused with DOS error 5 whoever runs the program.
//
// Sharing: an exclusive or deny-read/deny-write open takes an exclusive lock
// on the file, any other open a shared one, both refused at once (DOS error
// 32) when they conflict, so two programs cannot both hold a file exclusive.
#include "kernel/dos_handles.h"

#include "kernel/dos_path.h"
#include "win/kernel_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// DOS with a raised handle count allows 255 files.
constexpr size_t s_max_files = 255 - first_dos_file_handle;

std::vector<int>& slots()
{
    static std::vector<int> s_slots;
    return s_slots;
}

int open_flags(unsigned style)
{
    switch (style & 3) {
    case OF_WRITE: return O_WRONLY;
    case OF_READWRITE: return O_RDWR;
    }
    return O_RDONLY;
}

HFILE open_path(LPCSTR path, unsigned style, Creation creation)
{
    ResolvedPath resolved;
    if (!path || resolve_dos_path(path, resolved))
        return HFILE_ERROR;
    unsigned ignored;
    return open_host_file(resolved.host, style, creation, &ignored);
}

LONG read_all(HFILE file, void* buffer, LONG count)
{
    int fd = host_file_of(file);
    if (fd < 0 || count < 0 || (count > 0 && !buffer))
        return HFILE_ERROR;
    LONG done = 0;
    while (done < count) {
        ssize_t got = read(fd, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return HFILE_ERROR;
        if (got == 0)
            break;
        done += static_cast<LONG>(got);
    }
    return done;
}

LONG write_all(HFILE file, const void* buffer, LONG count)
{
    int fd = host_file_of(file);
    if (fd < 0 || count < 0 || (count > 0 && !buffer))
        return HFILE_ERROR;
    LONG done = 0;
    while (done < count) {
        ssize_t put = write(fd, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return HFILE_ERROR;
        done += static_cast<LONG>(put);
    }
    return done;
}

} // namespace

HFILE adopt_host_file(int fd)
{
    auto& table = slots();
    auto free_slot = std::find(table.begin(), table.end(), -1);
    if (free_slot != table.end()) {
        *free_slot = fd;
        return first_dos_file_handle + static_cast<HFILE>(free_slot - table.begin());
    }
    if (table.size() >= s_max_files) {
        close(fd);
        return HFILE_ERROR;
    }
    table.push_back(fd);
    return first_dos_file_handle + static_cast<HFILE>(table.size() - 1);
}

int host_file_of(HFILE file)
{
    const auto& table = slots();
    if (file < first_dos_file_handle || static_cast<size_t>(file - first_dos_file_handle) >= table.size())
        return -1;
    return table[file - first_dos_file_handle];
}

int close_dos_file(HFILE file)
{
    int fd = host_file_of(file);
    if (fd < 0)
        return HFILE_ERROR;
    slots()[file - first_dos_file_handle] = -1;
    close(fd);
    return 0;
}

unsigned dos_error_of_errno(int error)
{
    switch (error) {
    case ENOENT: return DOS_ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return DOS_ERROR_PATH_NOT_FOUND;
    case EMFILE: case ENFILE: return DOS_ERROR_TOO_MANY_OPEN_FILES;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ENOTEMPTY: case EBUSY:
        return DOS_ERROR_ACCESS_DENIED;
    case EBADF: return DOS_ERROR_INVALID_HANDLE;
    case EXDEV: return DOS_ERROR_NOT_SAME_DEVICE;
    case EEXIST: return DOS_ERROR_FILE_EXISTS;
    case EWOULDBLOCK: return DOS_ERROR_SHARING_VIOLATION;
    case ENOSPC: case EIO: case EFBIG: case EDQUOT: return DOS_ERROR_WRITE_FAULT;
    }
    return DOS_ERROR_ACCESS_DENIED;
}

HFILE open_host_file(const std::string& host, unsigned style, Creation creation, unsigned* error,
                     struct stat* opened)
{
    // A file being created is cut to nothing only once it is locked, so
    // that a create refused for sharing leaves the other program's file.
    bool creates = creation == Creation::CreateOrTruncate;
    int flags = open_flags(style);
    if (creates)
        flags = O_RDWR | O_CREAT;
    else if (creation == Creation::CreateNew)
        flags = O_RDWR | O_CREAT | O_EXCL;
    // Opened without blocking, so that a named pipe (which DOS does not
    // know) is refused at once instead of waiting for a writer. The flag
    // stays: on the regular files that alone are kept it changes nothing.
    flags |= O_CLOEXEC | O_NONBLOCK;
    int fd = open(host.c_str(), flags, 0666);
    if (fd < 0) {
        *error = dos_error_of_errno(errno);
        return HFILE_ERROR;
    }
    struct stat st;
    bool writes = creates || (style & 3) != OF_READ;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (writes && is_read_only(st.st_mode))) {
        close(fd);
        *error = DOS_ERROR_ACCESS_DENIED;
        return HFILE_ERROR;
    }
    unsigned sharing = style & 0x70;
    bool is_exclusive = sharing == OF_SHARE_EXCLUSIVE || sharing == OF_SHARE_DENY_WRITE ||
                        sharing == OF_SHARE_DENY_READ;
    if (flock(fd, (is_exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        close(fd);
        *error = DOS_ERROR_SHARING_VIOLATION;
        return HFILE_ERROR;
    }
    if (creates && ftruncate(fd, 0) != 0) {
        *error = dos_error_of_errno(errno);
        close(fd);
        return HFILE_ERROR;
    }
    HFILE file = adopt_host_file(fd);
    if (file == HFILE_ERROR)
        *error = DOS_ERROR_TOO_MANY_OPEN_FILES;
    else if (opened)
        *opened = st;
    return file;
}

bool is_read_only(unsigned mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

unsigned delete_host_file(const std::string& host)
{
    struct stat st {};
    if (stat(host.c_str(), &st) != 0)
        return dos_error_of_errno(errno);
    if (S_ISDIR(st.st_mode) || is_read_only(st.st_mode))
        return DOS_ERROR_ACCESS_DENIED;
    return unlink(host.c_str()) == 0 ? 0 : dos_error_of_errno(errno);
}

unsigned dos_attributes(unsigned mode, std::string_view host_name)
{
    unsigned attributes = 0;
    if (S_ISDIR(mode))
        attributes |= _A_SUBDIR;
    if (host_name.starts_with('.') && host_name != "." && host_name != "..")
        attributes |= _A_HIDDEN;
    if (is_read_only(mode))
        attributes |= _A_RDONLY;
    return attributes;
}

unsigned copy_string_out(std::string_view text, char* buffer, unsigned size)
{
    if (!buffer || size == 0)
        return 0;
    size_t count = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<unsigned>(count);
}

} // namespace platform

using namespace platform;

HFILE WINAPI _lopen(LPCSTR path, int access)
{
    return open_path(path, static_cast<unsigned>(access), Creation::OpenExisting);
}

HFILE WINAPI _lcreat(LPCSTR path, int attribute)
{
    HFILE file = open_path(path, OF_READWRITE, Creation::CreateOrTruncate);
    if (file != HFILE_ERROR && (attribute & _A_RDONLY))
        fchmod(host_file_of(file), 0444);
    return file;
}

HFILE WINAPI _lclose(HFILE file) { return close_dos_file(file); }

UINT WINAPI _lread(HFILE file, void FAR* buffer, UINT count)
{
    return static_cast<UINT>(read_all(file, buffer, count));
}

UINT WINAPI _lwrite(HFILE file, const void FAR* buffer, UINT count)
{
    if (count == 0) {
        int fd = host_file_of(file);
        off_t here = fd < 0 ? -1 : lseek(fd, 0, SEEK_CUR);
        return here >= 0 && ftruncate(fd, here) == 0 ? 0 : static_cast<UINT>(HFILE_ERROR);
    }
    return static_cast<UINT>(write_all(file, buffer, count));
}

LONG WINAPI _hread(HFILE file, void FAR* buffer, LONG count) { return read_all(file, buffer, count); }

LONG WINAPI _hwrite(HFILE file, const void FAR* buffer, LONG count)
{
    return write_all(file, buffer, count);
}

LONG WINAPI _llseek(HFILE file, LONG offset, int origin)
{
    int fd = host_file_of(file);
    if (fd < 0 || origin < 0 || origin > 2)
        return HFILE_ERROR;
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    off_t at = lseek(fd, offset, whence);
    return at < 0 || at > LONG_MAX ? HFILE_ERROR : static_cast<LONG>(at);
}
