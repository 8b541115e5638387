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
