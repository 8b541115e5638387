// The Windows directory and the program's directory.
#include "kernel/windows_dir.h"

#include "kernel/dos_handles.h"
#include "kernel/dos_path.h"
#include "kernel/private_directory.h"
#include "win/kernel_files.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

// Cuts at the last slash: "/opt/x/app" gives "/opt/x", "/app" gives "/", and a bare "app" gives
// ".".
std::string parent_of(const std::string& path)
{
    size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : path.substr(0, cut);
}

// Copies only regular files at the top level of the defaults folder. Error codes are not acted on,
// so a missing folder or a failed copy does not stop the program from starting.
void fill_with_defaults(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(dir, error);
    fs::path defaults = fs::path(layer_directory_host()) / "windir";
    for (const auto& entry : fs::directory_iterator(defaults, error)) {
        fs::path target = fs::path(dir) / entry.path().filename();
        if (entry.is_regular_file(error) && !fs::exists(target, error))
            fs::copy_file(entry.path(), target, error);
    }
}

UINT dos_directory_out(const std::string& host, LPSTR buffer, UINT size)
{
    auto dos = dos_path_of_host(host);
    if (!dos)
        return 0;
    // A null or short buffer is not written; the result is the size needed with the NUL. A path of
    // 10 characters and a size of 10 return 11.
    if (!buffer || dos->size() + 1 > size)
        return static_cast<UINT>(dos->size() + 1);
    return copy_string_out(*dos, buffer, size);
}

// The user's home: $HOME, else the home of the account. Never a shared
// directory such as /tmp, where another user could have made .zendrel
// first and put in it the settings and DLLs the programs would take.
std::string home_directory()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // getpwuid_r also returns 0 when the account has no entry, so found must be tested too. pw_dir
    // points into buffer, and the returned string copies it before buffer is destroyed.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

} // namespace

// Reads the environment on each call, so after a change its answer can differ from
// windows_directory_host, which keeps its first one. An empty variable counts as unset.
std::string default_windows_directory()
{
    const char* set = std::getenv("ZENDREL_WINDIR");
    if (set && *set)
        return set;
    std::string home = home_directory();
    if (!home.empty())
        return home + "/.zendrel";
    // No home at all: a directory of this user alone, as the desktop's.
    std::string own = "/tmp/zendrel-windir-" + std::to_string(geteuid());
    std::string real, why;
    if (!make_private_directory(own, &real, &why)) {
        std::fprintf(stderr, "%s cannot be the Windows directory: %s; set ZENDREL_WINDIR or HOME\n", own.c_str(),
                     why.c_str());
        std::exit(1);
    }
    return real;
}

const std::string& windows_directory_host()
{
    // The initializer runs once, at the first call, and also creates and fills the directory. The
    // returned reference stays valid until static destruction.
    static const std::string s_dir = [] {
        std::string dir = default_windows_directory();
        fill_with_defaults(dir);
        std::error_code error;
        auto absolute = std::filesystem::absolute(dir, error);
        return error ? dir : absolute.lexically_normal().string();
    }();
    return s_dir;
}

const std::string& program_directory_host()
{
    // One readlink: the program's own link needs no stat to size the name first.
    static const std::string s_dir = [] {
        std::string exe(PATH_MAX, '\0');
        ssize_t length = readlink("/proc/self/exe", exe.data(), exe.size());
        // readlink adds no NUL and cuts long names silently, so a length equal to the buffer size
        // may be a truncated path and is treated as a failure.
        if (length <= 0 || static_cast<size_t>(length) >= exe.size())
            return std::string("/");
        exe.resize(static_cast<size_t>(length));
        return parent_of(exe);
    }();
    return s_dir;
}

const std::string& layer_directory_host()
{
    static const std::string s_dir = [] {
        Dl_info info{};
        // Looks up the loaded module that contains this very function. Any failure falls back to
        // the program's directory.
        if (!dladdr(reinterpret_cast<void*>(&layer_directory_host), &info) || !info.dli_fname)
            return program_directory_host();
        std::error_code error;
        // Links are resolved first, so the parent is that of the real library file and not of a
        // symlink to it.
        auto file = std::filesystem::canonical(info.dli_fname, error);
        return error ? program_directory_host() : parent_of(file.string());
    }();
    return s_dir;
}

std::vector<std::string> host_search_path()
{
    std::vector<std::string> dirs;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        size_t end = rest.find(':');
        std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Empty entries fail this test as well: "/usr/bin::bin:/opt/x" yields "/usr/bin" and
        // "/opt/x".
        if (entry.starts_with('/'))
            dirs.emplace_back(entry);
    }
    return dirs;
}

} // namespace platform

UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size)
{
    return platform::dos_directory_out(platform::windows_directory_host(), buffer, size);
}

UINT WINAPI GetSystemDirectory(LPSTR buffer, UINT size) { return GetWindowsDirectory(buffer, size); }
