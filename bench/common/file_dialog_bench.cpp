// The open-file dialog listing a directory of 5,000 files (the directory
// and drive list, the current directory and the files of the pattern)
// against the layer's bare directory scan of the same files, in the same
// run. Counter x_scan: the listing's time over the scan's (5.0: five times).
#include "support/bench_files.h"

#include "file_dialog.h"

#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int file_count = 5000;

// The lists of a file dialog, without its modal loop.
HWND make_dialog_lists()
{
    HWND dialog = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 400, 300, 0, 0, 0, nullptr);
    CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 5, 26, 100, 200, dialog, IDC_FILE_LIST, 0, nullptr);
    CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 120, 34, 100, 200, dialog, IDC_DIRECTORY_LIST, 0, nullptr);
    CreateWindow("STATIC", "", WS_CHILD, 120, 22, 200, 12, dialog, IDC_CURRENT_DIRECTORY, 0, nullptr);
    return dialog;
}

int scan(const std::string& pattern)
{
    find_t entry{};
    int count = 0;
    for (unsigned status = _dos_findfirst(pattern.c_str(), _A_NORMAL, &entry); status == 0;
         status = _dos_findnext(&entry))
        ++count;
    return count;
}

} // namespace

static void BM_FileDialogListing5000(benchmark::State& state)
{
    std::string dir = bench_support::process_temp_file("zendrel-bench-file-dialog");
    std::filesystem::create_directories(dir);
    for (int i = 0; i < file_count; ++i)
        std::ofstream(dir + "/F" + std::to_string(i) + ".ZNS");
    std::string dos_dir = bench_support::dos_path_of(dir);
    change_drive_and_directory(dos_dir.c_str());
    HWND dialog = make_dialog_lists();
    char part[FILE_DIALOG_NAME_SIZE];
    double listing = 0, scanning = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        list_files(dialog, "*.ZNS", part);
        listing += bench_support::seconds_since(start);
        if (SendDlgItemMessage(dialog, IDC_FILE_LIST, LB_GETCOUNT, 0, 0) != file_count) {
            state.SkipWithError("not every file was listed");
            break;
        }
    }
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(scan(dos_dir + "\\*.ZNS"));
        scanning += bench_support::seconds_since(start);
    }
    state.counters["x_scan"] = scanning > 0 ? listing / scanning : 0;
    DestroyWindow(dialog);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FileDialogListing5000)->Unit(benchmark::kMillisecond)->Iterations(10);
