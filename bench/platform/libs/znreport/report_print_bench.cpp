// A report of 10,000 rows of five columns with one break level printed
// through the report engine's ordinal 4, against a plain loop that prints
// the same texts with TextOut at the same places on the same printer (the
// pages laid out before its clock starts). Counter x_textout: the engine's
// time over the loop's, measured in the same run.
#include "support/bench_files.h"
#include "report_layout.h"
#include "znreport/znreport.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/printer.h"
#include "win/profile.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Also handed as the row count to the splitter and to the engine, so the data, the loop's pages
// and the engine's report all cover the same rows.
constexpr int ROWS = 10000;
// 10,000 rows at 50 a group give Group0 to Group199, so the break on column 1 comes 200 times.
constexpr int ROWS_PER_GROUP = 50;

std::string report_rows()
{
    // Row 123, for example, reads Group2, 123, Item 26, 861.25 and Note 123, with TAB between the
    // cells and CR LF at the end. The group numbers never fall, so the rows of a group stand
    // together.
    std::string data;
    for (int i = 0; i < ROWS; ++i)
        data += "Group" + std::to_string(i / ROWS_PER_GROUP) + "\t" + std::to_string(i) + "\tItem " +
                std::to_string(i % 97) + "\t" + std::to_string(i * 7 % 1000) + ".25\tNote " + std::to_string(i) +
                "\r\n";
    return data;
}

// Both sides read this one text: engine_pages parses it for the loop's pages, and the engine gets
// it as a block. A change here therefore moves both alike, except for the font and the margins,
// which the loop's side repeats in its own code.
const char* const description = "       REPORT   LAYOUT\r\n"
                                "FONTS\r\n"
                                "\t1 \"Arial\" 10 \r\n"
                                "PAGE\r\n"
                                "\tPORTRAIT\r\n"
                                "\tMARGINS 1.000 1.000 1.000 1.000\r\n"
                                "\tINCH\r\n"
                                "\tHEADER\r\n"
                                "\t\t\"Benchmark report\"\r\n"
                                "\t\tFONT 1 CENTER\r\n"
                                "\tFOOTER\r\n"
                                "\t\t\"Footer\"\r\n"
                                "\t\tFONT 1 RIGHT\r\n"
                                "COLUMNS\r\n"
                                "\tFONT 1 LEFT\r\n"
                                "\t1 \"Group\" FONT 1 LEFT WIDTH 10 ASC 1\r\n"
                                "\t2 \"Number\" FONT 1 RIGHT WIDTH 8 \r\n"
                                "\t3 \"Item\" FONT 1 LEFT WIDTH 10 \r\n"
                                "\t4 \"Amount\" FONT 1 RIGHT WIDTH 10 \r\n"
                                "\t5 \"Note\" FONT 1 LEFT WIDTH 12 \r\n"
                                "COMPUTES\r\n"
                                "\tBREAK ON 1 FONT 1\r\n"
                                "\t\tLABEL ON 1 \"Subtotal\" LEFT\r\n"
                                "\t\tSUM ON 4\r\n"
                                "\tBREAK ON 0 FONT 1\r\n"
                                "\t\tLABEL ON 1 \"Total\" LEFT\r\n"
                                "\t\tSUM ON 4\r\n";

// The extra byte carries the terminating NUL. The caller owns the block and has to free it.
HGLOBAL text_block(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

// The pages the engine prints, laid out with the fonts the loop uses.
std::vector<PrintedPage> engine_pages(HDC printer, HFONT font, const std::string& data)
{
    ReportLayout layout;
    layout_from_description(description, &layout);
    SelectObject(printer, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(printer, &metrics);
    // Every font slot gets the measure of the one font selected above, which is enough because the
    // description declares font 1 only.
    FontMeasure measures[REPORT_FONT_MAX];
    for (FontMeasure& m : measures)
        m = {metrics.tmHeight + metrics.tmExternalLeading, metrics.tmAveCharWidth};
    // One inch in device units, taken off each side to match the four margins of 1.000 in the
    // description. At 300 dots an inch, a width of 2400 leaves 300 to 2100.
    int dpi = GetDeviceCaps(printer, LOGPIXELSX);
    PageArea area{dpi, dpi, GetDeviceCaps(printer, HORZRES) - dpi, GetDeviceCaps(printer, VERTRES) - dpi};
    return lay_out_pages(layout, split_report_rows(data, ROWS), measures, area);
}

// The plain loop: the texts with TextOut at their anchors, page by page
// through the bands.
void print_with_textout(const std::vector<PrintedPage>& pages)
{
    HDC printer = CreateDC("PDF", "PDF Printer", "PDF:", nullptr);
    // Ten points as in the description's font 1; the negative height asks for character height
    // without internal leading. At 600 dots an inch, -6000 / 72 gives -83.
    HFONT font = CreateFont(-10 * GetDeviceCaps(printer, LOGPIXELSY) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                            0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(printer, font);
    SetBkMode(printer, TRANSPARENT);
    Escape(printer, STARTDOC, 4, "Loop", nullptr);
    for (const PrintedPage& page : pages) {
        // Each band gets the whole page's texts again, and an empty rectangle ends the page. The
        // rectangle is cleared on every round, so a NEXTBAND that fills in nothing ends the loop
        // too.
        for (;;) {
            RECT band{};
            Escape(printer, NEXTBAND, 0, nullptr, &band);
            if (IsRectEmpty(&band))
                break;
            for (const PageText& text : page) {
                // Indexed by the alignment's value, while x below is chosen by its name, so the
                // order here has to follow the REPORT_ALIGN values. A centred text between 100 and
                // 300 is anchored at 200.
                static constexpr UINT anchors[] = {TA_LEFT, TA_RIGHT, TA_CENTER};
                SetTextAlign(printer, anchors[text.alignment % 3]);
                int x = text.alignment == REPORT_ALIGN_LEFT    ? text.left
                        : text.alignment == REPORT_ALIGN_RIGHT ? text.right
                                                               : (text.left + text.right) / 2;
                TextOut(printer, x, text.y, text.text.data(), static_cast<int>(text.text.size()));
            }
        }
    }
    Escape(printer, ENDDOC, 0, nullptr, nullptr);
    // The font must be out of the device context before it is deleted.
    SelectObject(printer, old);
    DeleteObject(font);
    DeleteDC(printer);
}

} // namespace

static void BM_ReportOf10000RowsAgainstTextOut(benchmark::State& state)
{
    std::string dir = bench_support::process_temp_file("zendrel_report_bench");
    std::filesystem::create_directories(dir + "/windows");
    // Set before the profile strings are written; a value already in the environment stays in
    // force.
    setenv("ZENDREL_WINDIR", (dir + "/windows").c_str(), 0);
    // The default printer entry, naming the same printer, driver and port as the loop's CreateDC,
    // since the call of the engine names no printer.
    WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
    WriteProfileString("PDF Printer", "Directory", (dir + "/prints").c_str());
    znr_set_data_separator(';');
    std::string data = report_rows();
    HGLOBAL data_block = text_block(data);
    HGLOBAL description_block = text_block(description);

    std::vector<PrintedPage> pages;
    {
        HDC printer = CreateDC("PDF", "PDF Printer", "PDF:", nullptr);
        HFONT font = CreateFont(-10 * GetDeviceCaps(printer, LOGPIXELSY) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        pages = engine_pages(printer, font, data);
        // engine_pages leaves the font selected, so the device context goes first.
        DeleteDC(printer);
        DeleteObject(font);
    }
    double engine = 0, loop = 0;
    int printed = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        printed = znr_print_report(0, data_block, description_block, ROWS, ZNREPORT_FLAG_DESCRIPTION);
        engine += bench_support::seconds_since(start);
        start = std::chrono::steady_clock::now();
        print_with_textout(pages);
        loop += bench_support::seconds_since(start);
        // Outside both clocks, so the ratio leaves it out, though the library's own time per
        // iteration includes it.
        std::filesystem::remove_all(dir + "/prints");
    }
    GlobalFree(data_block);
    GlobalFree(description_block);
    std::filesystem::remove_all(dir);
    // The ratio compares equal work only if both sides print as many pages; the count checked is
    // that of the last iteration.
    if (printed != static_cast<int>(pages.size()))
        state.SkipWithError("the engine printed another number of pages than the loop");
    state.counters["pages"] = printed;
    state.counters["x_textout"] = loop > 0 ? engine / loop : 0;
}
// The count is fixed because each iteration prints the whole report twice, once by each side.
BENCHMARK(BM_ReportOf10000RowsAgainstTextOut)->Unit(benchmark::kMillisecond)->Iterations(3);
