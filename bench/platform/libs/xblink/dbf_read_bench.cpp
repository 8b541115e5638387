// Reading every field of 100,000 records of four fields (two C, two N)
// through XBLINK's ordinals 4 and 33, against shapelib's dbfdump printing
// the same table with its output discarded, both timed in the same run.
// Counter x_dbfdump: XBLINK's time over the tool's (1.5: half as slow again).
#include "support/bench_files.h"
#include "support/spawn.h"

#include <xblink.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Shared by the writing loop and the check on the bytes read. It exceeds 65,535, so record numbers
// need a DWORD rather than a WORD.
constexpr DWORD record_count = 100000;

// The table, made once through XBLINK; its DOS name, empty when it failed.
std::string make_table(const std::string& host)
{
    std::string dos = bench_support::dos_path_of(host);
    XbFieldDescriptor fields[4] = {{"NAME", 'C', 20, 0}, {"CITY", 'C', 16, 0}, {"QTY", 'N', 8, 0}, {"PRICE", 'N', 12, 2}};
    WORD table = 0;
    if (xb_create_table(dos.c_str(), 4, fields) != XB_OK || xb_open_table(dos.c_str(), 0, &table) != XB_OK)
        return "";
    // One byte for the deletion flag, then 56 bytes of fields. The flag is left a space, which
    // marks a dBASE record as not deleted.
    std::string record(1 + 20 + 16 + 8 + 12, ' ');
    bool is_made = true;
    for (DWORD n = 1; n <= record_count && is_made; ++n) {
        std::string name = "customer " + std::to_string(n), city = "city " + std::to_string(n % 97);
        std::string qty = std::to_string(n % 1000), price = std::to_string(n) + ".25";
        // Each offset is the previous one plus that field's width: 1, 1 + 20 = 21, 21 + 16 = 37,
        // 37 + 8 = 45, ending at 57. A width changed in the descriptors must be changed here too.
        // The first call that fails skips the rest and ends the loop.
        is_made = xb_store_text(&record[1], 'L', 20, name.c_str()) == XB_OK &&
                  xb_store_text(&record[21], 'L', 16, city.c_str()) == XB_OK &&
                  xb_store_number(qty.c_str(), 8, 0, &record[37]) == XB_OK &&
                  xb_store_number(price.c_str(), 12, 2, &record[45]) == XB_OK &&
                  xb_append_record(table, n, record.data()) == XB_OK;
    }
    // Closed on failure as well, and before the timed reads open the table again.
    xb_close_table(table);
    return is_made ? dos : "";
}

// Every field of every record, as the runtime reads them; the bytes read.
size_t read_every_field(const std::string& dos)
{
    WORD table = 0, length = 0, count = 0;
    if (xb_open_table(dos.c_str(), 1, &table) != XB_OK || xb_table_header(table, &length, &count) != XB_OK)
        return 0;
    struct Place {
        WORD offset, width;
    };
    // Offsets and widths are looked up once, before the records, so the inner loop only reads
    // fields. Field numbers start at 1, hence i + 1.
    std::vector<Place> places(count);
    for (WORD i = 0; i < count; ++i) {
        char name[11], type;
        WORD decimals;
        xb_describe_field(table, static_cast<WORD>(i + 1), name, &places[i].offset, &type, &places[i].width, &decimals);
    }
    DWORD records = 0;
    xb_record_count(table, &records);
    std::vector<char> buffer(length);
    char text[256];
    size_t bytes = 0;
    WORD deleted;
    for (DWORD n = 1; n <= records; ++n) {
        if (xb_read_record(table, n, buffer.data(), &deleted) != XB_OK)
            break;
        for (const Place& place : places) {
            xb_read_field(buffer.data() + place.offset, place.width, text);
            // Adds the described width, not the length of the text, so a full pass comes to
            // records times 56 whatever the values are.
            bytes += place.width;
            benchmark::DoNotOptimize(text);
        }
    }
    xb_close_table(table);
    return bytes;
}

} // namespace

static void BM_XblinkReadEveryField(benchmark::State& state)
{
    std::string host = bench_support::process_temp_file("xblink_bench.dbf");
    std::string dos = make_table(host);
    if (dos.empty()) {
        state.SkipWithError("the table could not be made");
        return;
    }
    double ours = 0, tool = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        size_t bytes = read_every_field(dos);
        ours += bench_support::seconds_since(start);
        // 100,000 records of 20 + 16 + 8 + 12 = 56 field bytes make 5,600,000; the deletion flag
        // is not counted.
        if (bytes != size_t{record_count} * 56) {
            state.SkipWithError("not every field was read");
            break;
        }
    }
    // Runs the tool as many times as the table was read, so the two sums compare directly. The
    // tool takes the host path, where XBLINK takes the DOS name of the same file.
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!bench_support::spawn_and_wait({"dbfdump", host}, "/dev/null")) {
            state.SkipWithError("dbfdump failed");
            break;
        }
        tool += bench_support::seconds_since(start);
    }
    state.counters["x_dbfdump"] = tool > 0 ? ours / tool : 0;
    std::remove(host.c_str());
}
BENCHMARK(BM_XblinkReadEveryField)->Unit(benchmark::kMillisecond)->Iterations(5);
