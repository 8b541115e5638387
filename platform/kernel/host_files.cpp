// The host file behind a DOS path, for libraries that give files to host code.
#include "kernel/dos_path.h"
#include "win/kernel_files.h"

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

std::string host_file_behind_links(const std::string& host)
{
    namespace fs = std::filesystem;
    constexpr int most_links = 40; // as the host's own path resolution
    fs::path path = host;
    std::error_code failure;
    int links = 0;
    for (; links <= most_links && fs::is_symlink(path, failure); ++links) {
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
