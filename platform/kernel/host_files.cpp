// The host file behind a DOS path, for libraries that give files to host code.
#include "kernel/dos_path.h"
#include "win/kernel_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

unsigned host_file_of_dos_path(LPCSTR name, HostFile* out)
{
    platform::ResolvedPath path;
    if (unsigned error = platform::resolve_dos_path(name ? name : "", path))
        return error;
    if (!path.parent_exists)
        return DOS_ERROR_PATH_NOT_FOUND;
    out->host = path.host;
    out->dos = path.dos;
    out->exists = path.exists;
    out->is_directory = path.is_directory;
    return 0;
}

bool dos_path_of_host_path(const std::string& host, std::string* dos)
{
    namespace fs = std::filesystem;
    std::error_code failure;
    fs::path absolute = fs::absolute(host.empty() ? fs::path(".") : fs::path(host), failure);
    if (failure)
        return false;
    std::string normal = absolute.lexically_normal().string();
    // "/dir/" names the directory itself.
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    auto found = platform::dos_path_of_host(normal);
    if (!found)
        return false;
    *dos = std::move(*found);
    return true;
}

namespace {

// Whether the host would follow the link at `path` for this user with its
// guard of shared directories on: a link in a sticky directory that every
// user may write (/tmp) is followed only when it is this user's own or the
// directory owner's. Anyone may put a link there under a name a program
// writes, leading to a file of the user's that the write would replace.
bool may_follow_link(const std::filesystem::path& path)
{
    struct stat link {}, directory {};
    std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (lstat(path.c_str(), &link) != 0 || stat(parent.c_str(), &directory) != 0)
        return false;
    bool is_shared = (directory.st_mode & S_ISVTX) && (directory.st_mode & S_IWOTH);
    return !is_shared || link.st_uid == geteuid() || link.st_uid == directory.st_uid;
}

} // namespace

std::string host_file_behind_links(const std::string& host)
{
    namespace fs = std::filesystem;
    constexpr int most_links = 40; // as the host's own path resolution
    fs::path path = host;
    std::error_code failure;
    int links = 0;
    for (; links <= most_links && fs::is_symlink(path, failure); ++links) {
        if (!may_follow_link(path))
            return host;
        fs::path leads_to = fs::read_symlink(path, failure);
        if (failure)
            return host;
        path = leads_to.is_absolute() ? leads_to : path.parent_path() / leads_to;
    }
    if (links == 0 || links > most_links)
        return host;
    fs::path behind = fs::weakly_canonical(path, failure);
    return failure ? host : behind.string();
}
