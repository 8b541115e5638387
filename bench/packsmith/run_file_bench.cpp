// Packing 1,000 files into a run file and then looking each one up and
// reading it, reported as a ratio to copying the same bytes from the files
// into one file with the same file functions (counter x_copy).
#include "run_file_writer.h"

#include "forms/forms.h"

#include "win/kernel_files.h"
#include "win/kernel_memory.h"

#include <benchmark/benchmark.h>

#include "support/bench_files.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int member_count = 1000;
constexpr UINT member_size = 2048;

// The zero padding gives every name the same nine characters, M0000.TXT to M0999.TXT, which fit
// the buffer with their terminator.
std::string member_name(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "M%04d.TXT", i);
    return name;
}

// A directory of 1,000 files and their list file, made once.
std::string prepare_members()
{
    std::string dir = bench_support::dos_path_of(bench_support::process_temp_file("zendrel_pack_bench"));
    _dos_mkdir(dir.c_str());
    // The names used from here on are relative, so the members, the list and the packed file all
    // depend on this current directory.
    _dos_chdir(dir.c_str());
    std::vector<char> bytes(member_size, 'm');
    std::string list;
    for (int i = 0; i < member_count; ++i) {
        OFSTRUCT of{};
        HFILE file = OpenFile(member_name(i).c_str(), &of, OF_CREATE | OF_WRITE);
        _lwrite(file, bytes.data(), member_size);
        _lclose(file);
        // The line break goes before each name but the first, so the list ends without one: 1,000
        // names of 9 characters and 999 breaks make 10,998 bytes.
        list += (i ? "\r\n" : "") + member_name(i);
    }
    OFSTRUCT of{};
    HFILE file = OpenFile("M0000.LST", &of, OF_CREATE | OF_WRITE);
    _lwrite(file, list.data(), static_cast<UINT>(list.size()));
    _lclose(file);
    return dir;
}

using bench_support::seconds_since;

void pack_and_look_up()
{
    merge_from_list_file("M0000.LST");
    char name[128] = "M0000.ZNR";
    load_run_file(name, sizeof name);
    std::vector<char> bytes(member_size);
    for (int i = 0; i < member_count; ++i) {
        LONG offset = 0, length = 0;
        // The read below starts wherever the returned handle stands; offset is received but not
        // used. The length must not exceed member_size, the size of the buffer.
        HFILE file = open_member_file(member_name(i).c_str(), &offset, &length);
        _lread(file, bytes.data(), static_cast<UINT>(length));
        _lclose(file);
    }
    // Frees the directory within the pass, so that the next pass loads its own and the cost of
    // both is measured.
    free_run_file_directory();
}

void copy_members()
{
    OFSTRUCT of{};
    HFILE out = OpenFile("COPY.BIN", &of, OF_CREATE | OF_WRITE);
    std::vector<char> bytes(member_size);
    for (int i = 0; i < member_count; ++i) {
        OFSTRUCT source_of{};
        HFILE file = OpenFile(member_name(i).c_str(), &source_of, OF_READ);
        UINT got = _lread(file, bytes.data(), member_size);
        _lwrite(out, bytes.data(), got);
        _lclose(file);
    }
    _lclose(out);
}

void BM_PackAndLookUp1000(benchmark::State& state)
{
    static std::string dir = prepare_members();
    // The members are prepared on the first call only, so later calls must enter the directory
    // again themselves.
    _dos_chdir(dir.c_str());
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        pack_and_look_up();
    double seconds = seconds_since(start);
    start = std::chrono::steady_clock::now();
    // Runs as many copies as there were packing passes, after the timed loop, so the reported time
    // holds no copying.
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        copy_members();
    double baseline = seconds_since(start);
    state.counters["x_copy"] = baseline > 0 ? seconds / baseline : 0;
}
BENCHMARK(BM_PackAndLookUp1000)->Unit(benchmark::kMillisecond);

} // namespace
