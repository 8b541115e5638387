// A directory of this user alone (see private_directory.h).
#include "kernel/private_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {
namespace {

// Whether no other user can rename or replace what the directory holds:
// its owner is this user or root, and when every user may write it, it is
// sticky (as /tmp is), so that they cannot take away what is not theirs.
// A directory only its group may write is left to the group, as a user's
// own group commonly is.
bool is_safe_parent(const struct stat& parent)
{
    bool is_owned = parent.st_uid == geteuid() || parent.st_uid == 0;
    bool is_open_to_all = parent.st_mode & S_IWOTH;
    return is_owned && (!is_open_to_all || (parent.st_mode & S_ISVTX));
}

// Every directory above `path` up to the root is safe: one that another
// user can change lets that user put a directory of theirs in the place of
// the one checked, between the check and the files made in it. The
// directories checked are those the path really passes: a symbolic link on
// the way leads to a directory whose own parents are not the link's, and
// whoever may change the link may later lead it elsewhere. So the path
// above is taken without links, and *real is the path to use from then on.
bool has_safe_parents(const std::string& path, std::string* real, std::string* why)
{
    std::error_code error;
    std::filesystem::path at = std::filesystem::absolute(path, error).lexically_normal();
    if (error) {
        *why = error.message();
        return false;
    }
    if (!at.has_filename())
        at = at.parent_path();
    std::filesystem::path above = std::filesystem::canonical(at.parent_path(), error);
    if (error) {
        *why = at.parent_path().string() + ": " + error.message();
        return false;
    }
    *real = (above / at.filename()).string();
    for (at = above;; at = at.parent_path()) {
        struct stat parent {};
        if (stat(at.c_str(), &parent) != 0) {
            *why = at.string() + ": " + std::strerror(errno);
            return false;
        }
        if (!is_safe_parent(parent)) {
            *why = "inside " + at.string() + ", which another user can change";
            return false;
        }
        if (!at.has_relative_path())
            return true;
    }
}

} // namespace

bool make_private_directory(const std::string& path, std::string* real, std::string* why)
{
    if (!has_safe_parents(path, real, why))
        return false;
    if (mkdir(real->c_str(), 0700) != 0 && errno != EEXIST) {
        *why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (lstat(real->c_str(), &st) != 0) {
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
