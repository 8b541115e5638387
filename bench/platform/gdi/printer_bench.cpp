// Dense pages to the PDF printer: 10 pages of 4,800 texts (80 rows of 60
// cells), each page then ruled under every row and between the columns,
// as a listing with a grid is drawn. Its peer, timed in the same run, is
// the same texts without the rules. Counter x_texts: the ruled pages' time
// over the texts' alone (what the rules drawn over a page of texts cost).
#include "support/bench_files.h"

#include "win/gdi.h"
#include "win/printer.h"
#include "win/profile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int PAGES = 10;
constexpr int ROWS = 80;
constexpr int COLUMNS = 60;
constexpr int CELL_WIDTH = 40;  // device pixels at 300 dpi
constexpr int ROW_HEIGHT = 40;
constexpr int LEFT = 75, TOP = 50;

void print_pages(bool ruled)
{
    HDC printer = CreateDC("PDF", "PDF Printer", "PDF:", nullptr);
    HFONT font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(printer, font);
    SetBkMode(printer, TRANSPARENT);
    Escape(printer, STARTDOC, 5, "Dense", nullptr);
    for (int page = 0; page < PAGES; ++page) {
        for (int row = 0; row < ROWS; ++row)
            for (int column = 0; column < COLUMNS; ++column) {
                char text[16];
                int length = std::snprintf(text, sizeof text, "%d.%d", page * ROWS + row, column);
                TextOut(printer, LEFT + column * CELL_WIDTH + 2, TOP + row * ROW_HEIGHT + 4, text, length);
            }
        if (ruled) {
            for (int row = 0; row <= ROWS; ++row) {
                MoveTo(printer, LEFT, TOP + row * ROW_HEIGHT);
                LineTo(printer, LEFT + COLUMNS * CELL_WIDTH, TOP + row * ROW_HEIGHT);
            }
            for (int column = 0; column <= COLUMNS; ++column) {
                MoveTo(printer, LEFT + column * CELL_WIDTH, TOP);
                LineTo(printer, LEFT + column * CELL_WIDTH, TOP + ROWS * ROW_HEIGHT);
            }
        }
        Escape(printer, NEWFRAME, 0, nullptr, nullptr);
    }
    Escape(printer, ENDDOC, 0, nullptr, nullptr);
    SelectObject(printer, old);
    DeleteObject(font);
    DeleteDC(printer);
}

} // namespace

static void BM_RuledPagesOf4800TextsAgainstTheTexts(benchmark::State& state)
{
    // The Windows directory stays for the benchmarks that follow in this
    // process (the environment keeps naming it); the process's directory
    // goes when it ends.
    std::string dir = bench_support::process_temp_file("zendrel_printer_bench");
    std::filesystem::create_directories(dir + "/windows");
    setenv("ZENDREL_WINDIR", (dir + "/windows").c_str(), 0);
    WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
    WriteProfileString("PDF Printer", "Directory", (dir + "/prints").c_str());
    double ruled = 0, texts = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        print_pages(true);
        ruled += bench_support::seconds_since(start);
        start = std::chrono::steady_clock::now();
        print_pages(false);
        texts += bench_support::seconds_since(start);
        std::filesystem::remove_all(dir + "/prints");
    }
    state.counters["ruled_s"] = ruled / static_cast<double>(state.iterations());
    state.counters["texts_s"] = texts / static_cast<double>(state.iterations());
    state.counters["x_texts"] = texts > 0 ? ruled / texts : 0;
}
BENCHMARK(BM_RuledPagesOf4800TextsAgainstTheTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
