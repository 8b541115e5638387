// Files of benchmarks: where they go on the host, their DOS names for the
// system's own functions, and the wall time since a start.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace bench_support {

// `name` in $TMPDIR (when it is an absolute path), else in /tmp.
inline std::string host_temp_file(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/" + name;
}

// A directory of this process's own in $TMPDIR or /tmp, made on first use
// and removed with what it holds when the program ends, so that benchmarks
// run at the same time do not write each other's files.
inline const std::string& process_temp_directory()
{
    struct Directory {
        std::string path = host_temp_file(("zendrel-bench-" + std::to_string(getpid())).c_str());
        Directory() { std::filesystem::create_directories(path); }
        ~Directory()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Directory dir;
    return dir.path;
}

// `name` in process_temp_directory(): the place for a benchmark's files.
inline std::string process_temp_file(const char* name) { return process_temp_directory() + "/" + name; }

// The DOS path of a host path on drive C:, which stands for the host's root.
inline std::string dos_path_of(const std::string& host)
{
    std::string path = "C:" + host;
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// The host directory of the benchmark program, where the system's programs
// are built beside it.
inline std::string program_directory()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

inline double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace bench_support
