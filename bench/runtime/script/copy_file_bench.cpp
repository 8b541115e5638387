// Copying a 100 MB file with the scripts' FileCopy, reported as a ratio to
// cp copying the same file in the same run (counter x_cp; 2.0: twice as
// slow).
#include "script/script_services.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string host_file(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/" + name;
}

std::string dos_path(const std::string& host)
{
    std::string path = "C:" + host;
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CopyFile100MB(benchmark::State& state)
{
    std::string source = host_file("zcopysrc.bin");
    std::string target = host_file("zcopydst.bin");
    {
        std::vector<char> block(1 << 20, 'z');
        std::ofstream out(source, std::ios::binary);
        for (int i = 0; i < 100; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    std::string dos_source = dos_path(source);
    std::string dos_target = dos_path(target);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(copy_file(dos_source.c_str(), dos_target.c_str()));
    double seconds = seconds_since(start);
    std::string command = "cp '" + source + "' '" + target + "'";
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    double baseline = seconds_since(start);
    state.counters["x_cp"] = baseline > 0 ? seconds / baseline : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 100 * (1 << 20));
    std::remove(source.c_str());
    std::remove(target.c_str());
}
BENCHMARK(BM_CopyFile100MB)->Unit(benchmark::kMillisecond);

} // namespace
