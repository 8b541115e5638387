// Fitting a table column of 5,000 rows to its texts, reported as a ratio to
// measuring the same 5,000 texts, each cut to its first 50 characters, on
// one display context, timed in the same run (counter x_measure; 2.0 is
// twice as slow). The fit reads every cell through the C API and takes a
// display context for each cell it measures.
#include "list_transfer.h"
#include "support/table_form.h"

#include "win/gdi.h"
#include "win/user.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int ROWS = 5000;
constexpr size_t MEASURED_CHARACTERS = 50;

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Names and descriptions of 3 to 80 characters, as a catalog column holds.
std::string cell_text(int row)
{
    static const char* const words[] = {"customer", "order", "id", "amount of the line", "Oslo", "due"};
    std::string text;
    for (int i = 0; text.size() < static_cast<size_t>(3 + (row * 37) % 78); ++i)
        text += std::string(words[(row + i) % 6]) + " ";
    return text.substr(0, static_cast<size_t>(3 + (row * 37) % 78));
}

struct BenchColumn : bench_support::TableForm {
    std::vector<std::string> cut_texts;

    BenchColumn()
        : TableForm("names", 400, 300)
    {
        std::string content;
        for (int row = 1; row <= ROWS; ++row) {
            std::string text = cell_text(row);
            content += text + "\r\n";
            cut_texts.push_back(text.substr(0, std::min(text.size(), MEASURED_CHARACTERS)));
        }
        table_set_content(record, index, new_text_block(content), TABLE_TAKE);
        table_set_cell(form, index, 0, 1, "NAME");
        cut_texts.push_back("NAME");
        show_table();
    }
};

} // namespace

static void BM_FitColumnWidth(benchmark::State& state)
{
    BenchColumn bench;
    double fitting = 0;
    double measuring = 0;
    int bare_widest = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fit_column_width(bench.form, "names", 1));
        fitting += seconds_since(start);
        start = std::chrono::steady_clock::now();
        HDC dc = GetDC(bench.form);
        for (const std::string& text : bench.cut_texts)
            bare_widest = std::max<int>(bare_widest,
                                        LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()))));
        ReleaseDC(bench.form, dc);
        benchmark::DoNotOptimize(bare_widest);
        measuring += seconds_since(start);
    }
    state.counters["rows"] = ROWS;
    state.counters["x_measure"] = measuring > 0 ? fitting / measuring : 0;
}
BENCHMARK(BM_FitColumnWidth)->Unit(benchmark::kMillisecond);
