// Extracting a 10 MB member from a run file, reported as a ratio to
// copying the same bytes from the packed file into a new file with the
// layer's file calls in blocks of the same size (counter x_copy). Both
// write a new file each time, so neither replaces an existing one.
#include "run_file_contents.h"
#include "run_file_writer.h"

#include "win/kernel_files.h"

#include <benchmark/benchmark.h>

#include "support/bench_files.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr DWORD member_size = 10 * 1000 * 1000;
constexpr UINT block_size = 64000;

// BIG.BIN and the run file BIG.ZNR that packs it, made once.
std::string prepare_run_file()
{
    std::string dir = bench_support::dos_path_of(bench_support::process_temp_file("zendrel_extract_bench"));
    _dos_mkdir(dir.c_str());
    _dos_chdir(dir.c_str());
    std::vector<char> bytes(member_size);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    OFSTRUCT of{};
    HFILE file = OpenFile("BIG.BIN", &of, OF_CREATE | OF_WRITE);
    for (size_t at = 0; at < bytes.size(); at += block_size)
        _lwrite(file, bytes.data() + at, static_cast<UINT>(std::min<size_t>(block_size, bytes.size() - at)));
    _lclose(file);
    file = OpenFile("BIG.LST", &of, OF_CREATE | OF_WRITE);
    _lwrite(file, "BIG.BIN", 7);
    _lclose(file);
    merge_from_list_file("BIG.LST");
    return dir;
}

void copy_member()
{
    OFSTRUCT source_of{}, target_of{};
    HFILE source = OpenFile("BIG.BIN", &source_of, OF_READ);
    HFILE target = OpenFile("COPY.BIN", &target_of, OF_CREATE | OF_WRITE);
    std::vector<char> bytes(block_size);
    for (UINT got; (got = _lread(source, bytes.data(), block_size)) > 0 && got != static_cast<UINT>(HFILE_ERROR);)
        _lwrite(target, bytes.data(), got);
    _lclose(target);
    _lclose(source);
}

void BM_ExtractMember10MB(benchmark::State& state)
{
    static std::string dir = prepare_run_file();
    _dos_chdir(dir.c_str());
    OFSTRUCT of{};
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        OpenFile("OUT.BIN", &of, OF_DELETE);
        if (!extract_run_file_member("BIG.ZNR", "BIG.BIN", "OUT.BIN"))
            state.SkipWithError("the member was not extracted");
    }
    double seconds = bench_support::seconds_since(start);
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        OpenFile("COPY.BIN", &of, OF_DELETE);
        copy_member();
    }
    double baseline = bench_support::seconds_since(start);
    state.counters["x_copy"] = baseline > 0 ? seconds / baseline : 0;
}
BENCHMARK(BM_ExtractMember10MB)->Unit(benchmark::kMillisecond);

} // namespace
