// Reading a 2048 x 2048 24-bit picture into a bitmap from the BMP file and
// the PCX file that netpbm writes of it (ppmtobmp, ppmtopcx -24bit), each
// reported as a ratio to netpbm's reader of the same file in the same run
// (counters x_bmptopnm and x_pcxtoppm; 2.0: twice as slow).
#include "forms/forms.h"
#include "shell/file_loaders.h"

#include "win/gdi.h"

#include "support/bench_files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int SIDE = 2048;

using bench_support::dos_path_of;
using bench_support::host_temp_file;
using bench_support::seconds_since;

// The picture (a gradient through four corner colours) written by netpbm
// with the converter's options; false when the tools fail.
bool make_picture(const std::string& file, const std::string& converter)
{
    std::string side = std::to_string(SIDE);
    std::string command =
        "pamgradient red green blue white " + side + " " + side + " | " + converter + " > '" + file + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// Times the reader against netpbm's reader of the same file.
void read_against_tool(benchmark::State& state, const char* name, const char* converter, DWORD (*read)(const char*),
                       const char* tool, const char* counter)
{
    std::string file = host_temp_file(name);
    if (!make_picture(file, converter)) {
        state.SkipWithError("netpbm cannot write the picture");
        return;
    }
    std::string dos_file = dos_path_of(file);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        DWORD pair = read(dos_file.c_str());
        if (!LOWORD(pair)) {
            state.SkipWithError("the picture was not read");
            break;
        }
        DeleteObject(LOWORD(pair));
        DeleteObject(HIWORD(pair));
    }
    double seconds = seconds_since(start);
    std::string command = std::string(tool) + " '" + file + "' > /dev/null 2>&1";
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    double baseline = seconds_since(start);
    state.counters[counter] = baseline > 0 ? seconds / baseline : 0;
    std::remove(file.c_str());
}

void BM_ReadBmp2048(benchmark::State& state)
{
    read_against_tool(state, "zpicture.bmp", "ppmtobmp -bpp 24", load_bitmap_file, "bmptopnm", "x_bmptopnm");
}
BENCHMARK(BM_ReadBmp2048)->Unit(benchmark::kMillisecond);

void BM_ReadPcx2048(benchmark::State& state)
{
    read_against_tool(state, "zpicture.pcx", "ppmtopcx -24bit", load_pcx_file, "pcxtoppm", "x_pcxtoppm");
}
BENCHMARK(BM_ReadPcx2048)->Unit(benchmark::kMillisecond);

} // namespace
