// Painting a full 1024 x 768 table window of short cells, one whole frame
// (background, grid, titles, row numbers and cells) per iteration, reported
// as a ratio to DrawText of the same cell texts into the same rectangles of
// a memory DC in the same font, timed in the same run (counter x_drawtext;
// 2.0 is twice as slow).
#include "controls/controls.h"
#include "controls/table_store.h"
#include "controls/table_window.h"
#include "form_record.h"
#include "form_window_words.h"
#include "forms/forms.h"
#include "object_styles.h"
#include "support/table_form.h"

#include "win/gdi.h"
#include "win/modules.h"
#include "win/user.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int ROWS = 200;
constexpr int COLUMNS = 13; // 40 + 13 x 80 pixels: wider than the window

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Words and numbers, as tables of query results hold them.
std::string cell_text(int row, int column)
{
    static const char* const words[] = {"Oslo", "Rome", "Paris", "Lyon", "Ann", "Bob"};
    if (column % 2 == 0)
        return std::to_string(row * 37 + column);
    return words[(row + column) % 6];
}

// A form window whose one Table fills it, with the cells and style the
// frame paints.
struct BenchTable : bench_support::TableForm {
    BenchTable()
        : TableForm("Bench", WIDTH, HEIGHT)
    {
        std::string content;
        for (int r = 1; r <= ROWS; ++r) {
            for (int c = 1; c <= COLUMNS; ++c)
                content += cell_text(r, c) + (c < COLUMNS ? "\t" : "\r\n");
        }
        table_set_content(record, index, new_text_block(content), TABLE_TAKE);
        table_set_cell(form, index, 0, COLUMNS, "M");
        {
            LockedBlock<FormRecord> form_block(record);
            LockedBlock<TableStyle> style(form_objects(form_block.get())[index].style);
            style->control.head.fill_color = SYSTEM_COLOR;
            style->control.head.font.lfHeight = -160;
            std::strcpy(style->control.head.font.lfFaceName, "MS Sans Serif");
        }
        show_table();
    }
};

// The cells the window shows, in its layout: their text rectangles and
// texts, and the format the table draws each with.
struct ShownCell {
    RECT rect;
    std::string text;
    UINT format;
};

std::vector<ShownCell> shown_cells(const BenchTable& bench)
{
    TableWindow table;
    std::vector<ShownCell> cells;
    if (!find_table_window(bench.table, &table))
        return cells;
    TableProperties style(table);
    TableLayout layout = table_layout(bench.table, *style);
    for (int r = style->first_visible_row; r <= style->row_count; ++r) {
        for (int c = style->first_visible_column; c <= style->column_count; ++c) {
            RECT rect;
            if (!table_cell_rect(*style, style.columns(), layout, r, c, &rect))
                break;
            rect.left += 2;
            rect.right -= 2;
            UINT align = c % 2 == 0 ? DT_RIGHT : DT_LEFT;
            cells.push_back({rect, cell_text(r, c), align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX});
        }
    }
    return cells;
}

// A memory DC of the window's size with the table's cell font selected.
struct PeerCanvas {
    HDC dc;
    HBITMAP bitmap;
    HFONT font;
    HGDIOBJ old_bitmap;
    HGDIOBJ old_font;

    PeerCanvas()
    {
        HDC screen = GetDC(0);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, WIDTH, HEIGHT);
        ReleaseDC(0, screen);
        old_bitmap = SelectObject(dc, bitmap);
        LOGFONT description{};
        description.lfHeight = static_cast<int16_t>(twips_to_pixels(-160, screen_dpi_y));
        std::strcpy(description.lfFaceName, "MS Sans Serif");
        font = CreateFontIndirect(&description);
        old_font = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ~PeerCanvas()
    {
        SelectObject(dc, old_font);
        DeleteObject(font);
        SelectObject(dc, old_bitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

} // namespace

// Each iteration paints one frame, then draws the peer's texts once, so
// that both see the same load of the machine.
static void BM_TablePaintFullWindow(benchmark::State& state)
{
    BenchTable bench;
    std::vector<ShownCell> cells = shown_cells(bench);
    PeerCanvas peer;
    double painting = 0;
    double drawing = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        InvalidateRect(bench.table, nullptr, TRUE);
        UpdateWindow(bench.table);
        painting += seconds_since(start);
        start = std::chrono::steady_clock::now();
        for (ShownCell& cell : cells)
            DrawText(peer.dc, cell.text.c_str(), static_cast<int>(cell.text.size()), &cell.rect, cell.format);
        benchmark::ClobberMemory();
        drawing += seconds_since(start);
    }
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["x_drawtext"] = drawing > 0 ? painting / drawing : 0;
}
BENCHMARK(BM_TablePaintFullWindow)->Unit(benchmark::kMillisecond);
