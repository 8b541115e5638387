// Painting a full 1024 x 768 spreadsheet grid window, one whole frame
// (headers, cells, grid lines, the current cell) per iteration, reported as
// a ratio to the runtime's table window painting a frame of the same cell
// texts in the same font and column widths, timed in the same run (counter
// x_table; 1.5 is half as slow again).
#include "support/bench_files.h"
#include "support/table_form.h"

#include <znldll.h>

#include "controls/table_store.h"
#include "object_styles.h"
#include "forms/forms.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int ROWS = 200;
constexpr int COLUMNS = 13;
constexpr int COLUMN_PIXELS = 80; // the table's own column width
constexpr int FONT_TWIPS = -160;  // 8 points

// Words and numbers, as query results hold them.
std::string shown_text(int row, int column)
{
    static const char* const words[] = {"Oslo", "Rome", "Paris", "Lyon", "Ann", "Bob"};
    return column % 2 == 0 ? std::to_string(row * 37 + column) : words[(row + column) % 6];
}

struct Peers : bench_support::TableForm {
    HWND grid = 0;
    HFONT font = 0;

    Peers()
        : TableForm("Bench", WIDTH, HEIGHT)
    {
        std::string content;
        for (int r = 1; r <= ROWS; ++r)
            for (int c = 1; c <= COLUMNS; ++c)
                content += shown_text(r, c) + (c < COLUMNS ? "\t" : "\r\n");
        HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(content.size() + 1));
        std::memcpy(GlobalLock(block), content.c_str(), content.size() + 1);
        GlobalUnlock(block);
        table_set_content(record, index, block, TABLE_TAKE);
        {
            LockedBlock<FormRecord> form_block(record);
            LockedBlock<TableStyle> style(form_objects(form_block.get())[index].style);
            style->control.head.fill_color = SYSTEM_COLOR;
            style->control.head.font.lfHeight = FONT_TWIPS;
            std::strcpy(style->control.head.font.lfFaceName, "MS Sans Serif");
        }
        show_table();

        LOGFONT description{};
        description.lfHeight = static_cast<int16_t>(twips_to_pixels(FONT_TWIPS, screen_dpi_y));
        std::strcpy(description.lfFaceName, "MS Sans Serif");
        font = CreateFontIndirect(&description);
        grid = CreateWindow(znldll::GRID_CLASS, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, WIDTH,
                            HEIGHT, 0, 0, 0, nullptr);
        SendMessage(grid, WM_SETFONT, font, 0);
        znldll::set_column_count(grid, COLUMNS);
        znldll::set_row_count(grid, ROWS);
        for (int c = 1; c <= COLUMNS; ++c)
            znldll::set_column_width(grid, c, znldll::pixels_to_width(grid, COLUMN_PIXELS));
        for (int r = 1; r <= ROWS; ++r)
            for (int c = 1; c <= COLUMNS; ++c)
                znldll::set_cell_text(grid, c, r, shown_text(r, c).c_str());
    }
    ~Peers()
    {
        DestroyWindow(grid);
        DeleteObject(font);
    }
};

double paint_frame(HWND window)
{
    auto start = std::chrono::steady_clock::now();
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    return bench_support::seconds_since(start);
}

} // namespace

// Each iteration paints one frame of each, so that both see the same load
// of the machine.
static void BM_GridPaintFullWindow(benchmark::State& state)
{
    Peers peers;
    double grid_seconds = 0;
    double table_seconds = 0;
    for (auto _ : state) {
        grid_seconds += paint_frame(peers.grid);
        table_seconds += paint_frame(peers.table);
    }
    state.counters["x_table"] = table_seconds > 0 ? grid_seconds / table_seconds : 0;
}
BENCHMARK(BM_GridPaintFullWindow)->Unit(benchmark::kMillisecond);
