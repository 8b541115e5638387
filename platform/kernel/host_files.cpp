// The host file behind a DOS path, for libraries that give files to host code.
#include "kernel/dos_path.h"
#include "win/kernel_files.h"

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
