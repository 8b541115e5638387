// Saving and then loading the data block of a 100,000-cell spreadsheet grid
// (ordinals 3301 and 3303), reported as a ratio to a plain split of the same
// cells' TAB/CR-LF text into one string per cell, timed in the same run
// (counter x_split; 2.0 is twice as slow).
#include "support/bench_files.h"

#include <znldll.h>

#include "win/kernel_memory.h"
#include "win/modules.h"
#include "win/user.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int COLUMNS = 20;
constexpr int ROWS = 5000;

// Words and numbers, as grids of figures hold them.
std::string grid_cell_text(int row, int column)
{
    static const char* const words[] = {"North", "South", "Total", "Q1", "Margin", "Oslo"};
    if (column % 3 == 0)
        return words[(row + column) % 6];
    return std::to_string(row * 101 + column * 7);
}

HWND new_grid()
{
    return CreateWindow(znldll::GRID_CLASS, "", WS_POPUP, 0, 0, 400, 300, 0, 0, 0, nullptr);
}

std::vector<std::string> split_cells(const std::string& text)
{
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        char ch = text[at];
        if (ch != '\t' && ch != '\r')
            continue;
        cells.emplace_back(text, start, at - start);
        if (ch == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    return cells;
}

} // namespace

static void BM_GridDataBlockSaveAndLoad(benchmark::State& state)
{
    setenv("ZENDREL_DISPLAY", "headless", 0);
    GetModuleHandle(nullptr); // runs ZNLDLL's init hook, which registers the grid
    HWND source = new_grid();
    HWND target = new_grid();
    znldll::set_column_count(source, COLUMNS);
    znldll::set_row_count(source, ROWS);
    std::string text;
    for (int r = 1; r <= ROWS; ++r) {
        for (int c = 1; c <= COLUMNS; ++c) {
            std::string cell = grid_cell_text(r, c);
            znldll::set_cell_text(source, c, r, cell.c_str());
            text += cell + (c < COLUMNS ? "\t" : "\r\n");
        }
    }
    double grid_seconds = 0;
    double split_seconds = 0;
    // Both replace what the last iteration made: the grid its content, the
    // split its strings.
    std::vector<std::string> cells;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        DWORD size = 0;
        HGLOBAL block = znldll::save_grid_data(source, &size, 0);
        BOOL is_loaded = znldll::load_grid_data(target, GlobalLock(block), size);
        GlobalUnlock(block);
        GlobalFree(block);
        grid_seconds += bench_support::seconds_since(start);
        if (!is_loaded)
            state.SkipWithError("the grid refused its own block");
        start = std::chrono::steady_clock::now();
        cells = split_cells(text);
        benchmark::DoNotOptimize(cells.data());
        split_seconds += bench_support::seconds_since(start);
    }
    DestroyWindow(source);
    DestroyWindow(target);
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["x_split"] = split_seconds > 0 ? grid_seconds / split_seconds : 0;
}
BENCHMARK(BM_GridDataBlockSaveAndLoad)->Unit(benchmark::kMillisecond);
