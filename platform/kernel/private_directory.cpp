// A directory of this user alone (see private_directory.h).
#include "kernel/private_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool make_private_directory(const std::string& path, std::string* why)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *why = "not a directory";
        return false;
    }
    if (st.st_uid != geteuid()) {
        *why = "owned by another user";
        return false;
    }
    if (st.st_mode & 077) {
        *why = "open to other users (mode must be 0700)";
        return false;
    }
    return true;
}

} // namespace platform
