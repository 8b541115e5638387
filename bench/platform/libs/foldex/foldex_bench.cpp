// FOLDEX compressing and expanding a 64 MB file against gzip -6 and gzip -d
// on the same file, each program run whole, timed in the same run.
// Counters x_gzip_compress and x_gzip_expand: FOLDEX's time over gzip's
// (1.25: a quarter slower).
#include "support/bench_files.h"
#include "support/spawn.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t file_size = 64u << 20;

// Text-like bytes that compress about as much as program data does.
bool write_sample(const std::string& path)
{
    std::vector<char> bytes(file_size);
    // A fixed non-zero seed makes every run compress the same bytes. Zero would not do: the three
    // shift-and-XOR steps turn zero into zero again.
    uint32_t state = 2463534242u;
    for (size_t i = 0; i < bytes.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // About one byte in five is a varying character from ' ' to '_' (32 + 0..63). The others
        // repeat one letter for 61 positions before moving on: 'a' at 0..60, 'b' at 61..121, and
        // 'a' again after 26 such stretches.
        bytes[i] = static_cast<char>((state % 5 == 0) ? ' ' + state % 64 : 'a' + (i / 61) % 26);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Wall time of one whole program run, start-up included, or -1 when it failed; a real time is not
// negative, so callers test for t < 0.
double seconds_of(const std::vector<std::string>& arguments, const std::string& output = "")
{
    auto start = std::chrono::steady_clock::now();
    bool is_done = bench_support::spawn_and_wait(arguments, output);
    return is_done ? bench_support::seconds_since(start) : -1;
}

} // namespace

static void BM_FoldexAgainstGzip(benchmark::State& state)
{
    std::string plain = bench_support::process_temp_file("foldex_bench.bin");
    std::string packed = plain + ".fx.gz", unpacked = plain + ".fx.out", gzipped = plain + ".gz";
    std::string gunzipped = plain + ".gz.out";
    if (!write_sample(plain)) {
        state.SkipWithError("the sample file could not be written");
        return;
    }
    std::string foldex = bench_support::program_directory() + "/foldex";
    auto dos = [](const std::string& host) { return bench_support::dos_path_of(host); };
    double ours_compress = 0, ours_expand = 0, gzip_compress = 0, gzip_expand = 0;
    for (auto _ : state) {
        // Braced initializers are evaluated left to right, so each expansion finds the file that
        // the compression before it wrote. Reordering the entries would break that.
        double times[4] = {
            seconds_of({foldex, dos(plain), dos(packed), "/C"}),
            seconds_of({foldex, dos(packed), dos(unpacked), "/D"}),
            seconds_of({"gzip", "-6", "-c", plain}, gzipped),
            seconds_of({"gzip", "-d", "-c", gzipped}, gunzipped),
        };
        // All four times are checked before any is added, so a -1 cannot shrink the sums.
        for (double t : times)
            if (t < 0) {
                state.SkipWithError("a program failed");
                return;
            }
        ours_compress += times[0];
        ours_expand += times[1];
        gzip_compress += times[2];
        gzip_expand += times[3];
    }
    // Both sums cover the same iterations, so the count cancels out: 3.0 s over 2.4 s gives 1.25.
    state.counters["x_gzip_compress"] = ours_compress / gzip_compress;
    state.counters["x_gzip_expand"] = ours_expand / gzip_expand;
    for (const std::string& file : {plain, packed, unpacked, gzipped, gunzipped})
        std::remove(file.c_str());
}
BENCHMARK(BM_FoldexAgainstGzip)->Unit(benchmark::kMillisecond)->Iterations(3);
