// Loading and saving a form of 1,000 objects, each reported as a ratio to
// reading or writing the same number of bytes through the same file
// functions (counter x_raw_io; 2.0: twice as slow).
#include "form_record.h"
#include "object_styles.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/kernel_files.h"

#include <benchmark/benchmark.h>

#include "support/bench_files.h"

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Times the form save and load functions against plain file transfers of the same byte image. Each
// benchmark builds a FormBench, which holds the form in memory, its image and the names of two
// files. The save benchmark writes the form, then the raw image; the load benchmark first puts the
// image in both files, then reads each back. Both halves run the same number of passes, so the
// ratio of total times is also the ratio per pass.
constexpr int object_count = 1000;

// Controls with style records and text values, as forms mostly hold.
HGLOBAL thousand_object_form()
{
    HGLOBAL record = new_form_record();
    for (int i = 0; i < object_count; ++i) {
        int index = append_form_object(&record, i % 2 ? 551 : 55, nullptr);
        // The append receives the handle by address, so the record is locked afresh in each pass,
        // after the append, instead of once before the loop.
        LockedBlock<FormRecord> form(record);
        FormObject& object = form_objects(form.get())[index];
        // Lays the objects on a grid of 40 columns with a step of 20: object 999 gets left 39 * 20
        // = 780 and top 24 * 20 = 480.
        object.rect = RECT{static_cast<int16_t>(i % 40 * 20), static_cast<int16_t>(i / 40 * 20), 0, 0};
        object.style = GlobalAlloc(GHND, sizeof(ControlStyle));
        std::string text = "value of object " + std::to_string(i);
        // One byte more than the text's length, so that the copy below brings the terminating zero
        // along.
        object.data = GlobalAlloc(GHND, static_cast<DWORD>(text.size() + 1));
        std::memcpy(GlobalLock(object.data), text.c_str(), text.size() + 1);
        GlobalUnlock(object.data);
    }
    return record;
}

std::string bench_file(const char* name)
{
    return bench_support::dos_path_of(bench_support::process_temp_file(name));
}

using bench_support::seconds_since;

// Writes or reads the whole file once with the layer's file functions.
void write_raw(const std::string& name, const std::vector<BYTE>& bytes)
{
    OFSTRUCT of{};
    HFILE file = OpenFile(name.c_str(), &of, OF_CREATE | OF_WRITE);
    _hwrite(file, bytes.data(), static_cast<LONG>(bytes.size()));
    _lclose(file);
}

void read_raw(const std::string& name, std::vector<BYTE>& bytes)
{
    OFSTRUCT of{};
    HFILE file = OpenFile(name.c_str(), &of, OF_READ);
    // Seeking to the end returns the file's size; the position must then go back to the start
    // before the read.
    LONG size = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    // A caller that passes the same vector again pays for its allocation only on the first pass.
    bytes.resize(static_cast<size_t>(size));
    _hread(file, bytes.data(), size);
    _lclose(file);
}

struct FormBench {
    FormBench()
    {
        // The heaps must exist before the form is built, and the destructor frees the form before
        // it destroys them.
        create_runtime_heaps();
        screen_dpi_x = screen_dpi_y = 96;
        record = thousand_object_form();
        ByteWriter out;
        std::string error;
        if (write_form_image(record, out, &error))
            image = out.bytes();
        form_name = bench_file("FORMBNCH.ZNL");
        raw_name = bench_file("FORMBNCH.RAW");
    }
    ~FormBench()
    {
        free_form_record(record);
        destroy_runtime_heaps();
    }
    HGLOBAL record = 0;
    std::vector<BYTE> image;
    std::string form_name;
    std::string raw_name;
};

void BM_SaveForm1000(benchmark::State& state)
{
    FormBench bench;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        char name[128];
        std::strcpy(name, bench.form_name.c_str());
        benchmark::DoNotOptimize(save_form_file(bench.record, name));
    }
    double seconds = seconds_since(start);
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        write_raw(bench.raw_name, bench.image);
    double baseline = seconds_since(start);
    state.counters["x_raw_io"] = baseline > 0 ? seconds / baseline : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench.image.size()));
}
BENCHMARK(BM_SaveForm1000)->Unit(benchmark::kMillisecond);

void BM_LoadForm1000(benchmark::State& state)
{
    FormBench bench;
    // The form file gets the very bytes of the raw file, so both timed loops read equal content.
    write_raw(bench.form_name, bench.image);
    write_raw(bench.raw_name, bench.image);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        HGLOBAL record = load_form_file(bench.form_name.c_str());
        benchmark::DoNotOptimize(record);
        // Freeing the loaded form is inside the timed loop and counts towards the load time.
        free_form_record(record);
    }
    double seconds = seconds_since(start);
    std::vector<BYTE> bytes;
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        read_raw(bench.raw_name, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    double baseline = seconds_since(start);
    state.counters["x_raw_io"] = baseline > 0 ? seconds / baseline : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench.image.size()));
}
BENCHMARK(BM_LoadForm1000)->Unit(benchmark::kMillisecond);

} // namespace
