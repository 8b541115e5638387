// Copying a 100 MB file with the scripts' FileCopy, reported as a ratio to
// cp copying the same file in the same run (counter x_cp; 2.0: twice as
// slow).
#include "script/script_services.h"

#include "support/bench_files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench_support::dos_path_of;
using bench_support::process_temp_file;
using bench_support::seconds_since;

// Writes one source file, then copies it to the same target, first with copy_file and afterwards
// with cp for as many passes, and divides the two total times. Creating the source and removing
// both files stay outside the timed parts.
void BM_CopyFile100MB(benchmark::State& state)
{
    std::string source = process_temp_file("zcopysrc.bin");
    std::string target = process_temp_file("zcopydst.bin");
    {
        // The inner scope closes the stream, which flushes it, before the first copy starts. The
        // file holds 100 blocks of 1,048,576 bytes, 104,857,600 in all.
        std::vector<char> block(1 << 20, 'z');
        std::ofstream out(source, std::ios::binary);
        for (int i = 0; i < 100; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    std::string dos_source = dos_path_of(source);
    std::string dos_target = dos_path_of(target);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(copy_file(dos_source.c_str(), dos_target.c_str()));
    double seconds = seconds_since(start);
    // The shell needs the host's paths, while copy_file takes the DOS forms. The baseline includes
    // starting a shell for each cp.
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
