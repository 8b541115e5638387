// OpenFile of a bare name that no directory of the search holds, as a form
// asks for a missing picture at each paint: the current directory and three
// directories of PATH, each of 1,000 files, then the Windows and program
// directories, looked through for the name in any case. Reported as a ratio
// to stat() of the name in each of them (counter x_stat), the whole of what
// a search that heeds case would cost.
#include <windows.h>

#include "kernel/dos_path.h"
#include "kernel/windows_dir.h"
#include "support/bench_files.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int files_per_directory = 1000;
constexpr const char* missing_name = "MISSING.BMP";

// The four directories, made once; their times age past the two seconds
// within which a directory's listing is not relied on.
const std::vector<std::string>& search_directories()
{
    static const std::vector<std::string> dirs = [] {
        std::vector<std::string> made;
        for (const char* name : {"current", "path1", "path2", "path3"}) {
            std::string dir = bench_support::process_temp_file(name);
            std::filesystem::create_directories(dir);
            for (int i = 0; i < files_per_directory; ++i)
                std::ofstream(dir + "/picture" + std::to_string(i) + ".bmp") << "x";
            made.push_back(dir);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        return made;
    }();
    return dirs;
}

void BM_OpenFileOfAMissingBareName(benchmark::State& state)
{
    const std::vector<std::string>& dirs = search_directories();
    std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::string saved_dos_directory = platform::current_host_directory();
    if (platform::change_directory(bench_support::dos_path_of(dirs[0])) != 0) {
        state.SkipWithError("no current directory");
        return;
    }
    setenv("PATH", (dirs[1] + ":" + dirs[2] + ":" + dirs[3]).c_str(), 1);
    std::vector<std::string> searched = dirs;
    searched.push_back(platform::windows_directory_host());
    searched.push_back(platform::program_directory_host());
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        OFSTRUCT of{};
        benchmark::DoNotOptimize(OpenFile(missing_name, &of, OF_EXIST));
    }
    double open_seconds = bench_support::seconds_since(start);
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        for (const std::string& dir : searched) {
            struct stat st;
            benchmark::DoNotOptimize(stat((dir + "/" + missing_name).c_str(), &st));
        }
    }
    double stat_seconds = bench_support::seconds_since(start);
    setenv("PATH", saved_path.c_str(), 1);
    platform::change_directory(bench_support::dos_path_of(saved_dos_directory));
    state.counters["x_stat"] = open_seconds / stat_seconds;
}
BENCHMARK(BM_OpenFileOfAMissingBareName);

} // namespace
