// Region locks on open files (DOS function 5Ch).
//
// They are open-file-description locks of the host: they belong to the
// descriptor behind one DOS handle, so two handles of the same file exclude
// each other even in one program, and closing one handle never frees the
// locks of another (classic process-owned record locks would be dropped by
// any close of the file in the process). Locks are advisory on the host:
// they keep apart the programs that ask for them, which is what DOS programs
// sharing a file do.
#include "kernel/dos_handles.h"
#include "win/kernel_files.h"

#include <fcntl.h>

#include <cerrno>

using namespace platform;

unsigned _dos_lock(HFILE file, unsigned function, DWORD offset, DWORD length)
{
    short kind;
    switch (function) {
    case DOS_LOCK_EXCLUSIVE: kind = F_WRLCK; break;
    case DOS_LOCK_SHARED: kind = F_RDLCK; break;
    case DOS_UNLOCK: kind = F_UNLCK; break;
    default: return DOS_ERROR_INVALID_FUNCTION;
    }
    if (length == 0)
        return DOS_ERROR_INVALID_FUNCTION;
    int fd = host_file_of(file);
    if (fd < 0)
        return DOS_ERROR_INVALID_HANDLE;
    struct flock region {};
    region.l_type = kind;
    region.l_whence = SEEK_SET;
    region.l_start = static_cast<off_t>(offset);
    region.l_len = static_cast<off_t>(length);
    if (fcntl(fd, F_OFD_SETLK, &region) == 0)
        return 0;
    switch (errno) {
    case EAGAIN: case EACCES: return DOS_ERROR_LOCK_VIOLATION;
    // A handle open for reading only cannot take an exclusive lock, and one
    // open for writing only no shared lock.
    case EBADF: return DOS_ERROR_ACCESS_DENIED;
    }
    return dos_error_of_errno(errno);
}
