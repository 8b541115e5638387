// Charts of a Table's and a grid's cells drawn by the chart server into a
// picture object: the pixels of the pasted picture show slices, bars,
// labels and legends; ranges and labels texts are checked; a
// missing, incomplete or refusing server leaves nothing loaded, and the
// next chart tries again.
#include "data/data_access.h"
#include "form_source.h"
#include "forms/forms.h"
#include "native_api.h"
#include "runtime/forms/form_fixture.h"
#include "runtime/forms/picture_fixture.h"
#include "runtime/script/run_fixture.h"
#include "system_library.h"
#include "shell/shell.h"
#include "support/temp_dir.h"

#include "win/clipboard.h"
#include "win/user.h"
#include "znldll_grid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using Pixels = std::vector<std::vector<COLORREF>>;

// Row 1 names the series; column A names the categories.
const char* const chart_form_source = R"(caption "Sales"
position 10 10
size 600 400

object MenuItem 1 "Main"

object Table 2 "Sales"
rect 10 10 300 150
style 722
style.row_count 5
style.column_count 4
data "Region\tNorth\tSouth\tEast\rTea\t10\t5\t1\rCake\t20\t5\t2\rJam\t30\t5\t3\rBread\t40\t5\t4"

object PictureTextBox 3 "Chart"
rect 310 10 590 150

object ExtendedTable 4 "Sheet"
rect 10 160 300 300
style 105
style.window_style 0x40B10080

object Table 6 "Odd"
rect 310 160 590 300
style 722
style.row_count 9
style.column_count 2
data "a\t10\rb\tinf\rc\t20\rd\tnan\re\t0x10\rf\t30\rg\t1e999\rh\t1.7e308\ri\t-1.7e308"

object Button 5 "Ok"
rect 10 310 100 340
style 105
style.window_style 0x40010000
data "OK"
)";

// The drawn texts are looked for in this colour: black_below and shows_legend_entry both count a
// black pixel as part of a label.
const COLORREF black = RGB(0, 0, 0);

// Gives each test a form loaded from a file, with its own temporary directory and windows. It
// installs no chart server, so a test built directly on it picks the server file itself.
class Charts : public testing::Test {
protected:
    void SetUp() override
    {
        // TearDown undoes these steps in reverse: server, form, main window, and the heaps last.
        create_runtime_heaps();
        screen_dpi_x = screen_dpi_y = 96;
        main_window = open_stand_in_main_window();
        ASSERT_NE(main_window, 0);
        // The form text is compiled, saved and freed, and the window is then opened from the saved
        // file, so the tests draw on a form that went through its file format.
        FormSourceResult compiled = compile_form_source(chart_form_source);
        ASSERT_NE(compiled.record, 0) << compiled.error;
        std::string file = dir.dos_file("SALES.ZNL");
        ASSERT_EQ(save_form_file(compiled.record, file.data()), 1);
        free_form_record(compiled.record);
        form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
    }
    void TearDown() override
    {
        // A server stays loaded after a successful chart. Unloading it here lets the next test
        // start with none and put another file in its place.
        unload_graphics_server();
        // An ASSERT that fails in SetUp still leads to TearDown, so the form may be 0 here, or its
        // window already gone.
        if (form && IsWindow(form))
            DestroyWindow(form);
        if (IsWindow(main_window))
            DestroyWindow(main_window);
        destroy_runtime_heaps();
    }

    // Puts a chart server into the Windows directory as GSWDLL.DLL; none
    // when `file` is empty.
    static void install_server(const char* file) { install_module(file, "gswdll.so"); }
    // Puts the file in place under the given name. `file` must not be null; an empty string just
    // removes what an earlier test installed.
    static void install_module(const char* file, const char* name)
    {
        std::filesystem::path windows = testing_support::test_windows_dir();
        std::filesystem::create_directories(windows);
        // copy_file fails when its target exists, so the old module has to go first. Removing a
        // file that is not there is no error.
        std::filesystem::remove(windows / name);
        if (*file)
            std::filesystem::copy_file(file, windows / name);
    }

    // Draws into the form's "Chart" object and gives draw_chart's result: the tests expect 1 for a
    // drawn chart and 0 for a refused one.
    int chart(const char* source, const char* range, WORD kind, const char* labels, const char* legend)
    {
        return draw_chart(ChartRequest{form, "Chart", source, range, kind, 0, labels, legend});
    }

    // Looks the object up afresh on each call, so it shows the latest chart. A picture object
    // without a bitmap gives no rows, which the tests read as "nothing was pasted".
    Pixels picture() const
    {
        FormObject object{};
        copy_form_object(form, find_object_by_name(form, "Chart", nullptr, nullptr), &object);
        if (object.sub_kind != PICTURE_BITMAP || !object.data)
            return {};
        return bitmap_pixels(object.data);
    }

    testing_support::TempDir dir;
    HWND main_window = 0;
    HWND form = 0;
};

// Adds the working server to the form of Charts, so a chart that gives 0 in these tests was
// refused because of its request.
class ChartsDrawn : public Charts {
protected:
    void SetUp() override
    {
        Charts::SetUp();
        install_server(CHART_SERVER);
    }
};

// Callers index the result with colours that may not occur in the picture; the map then adds them
// with a count of 0, which is why they keep it non-const.
std::map<COLORREF, int> colour_counts(const Pixels& pixels)
{
    std::map<COLORREF, int> counts;
    for (const auto& row : pixels)
        for (COLORREF c : row)
            ++counts[c];
    return counts;
}

// The heights of the runs of columns that hold the colour, left to right;
// runs no wider than a legend square are not bars.
std::vector<int> bar_heights(const Pixels& pixels, COLORREF colour)
{
    // A run must be wider than this to count: 10 columns are dropped as a legend square, 11 are
    // kept as a bar.
    constexpr int legend_square = 10;
    std::vector<int> heights;
    int height = 0, width = 0;
    // Closes the current run and resets it. It is also called for every column without the colour,
    // where a width of 0 adds nothing.
    auto end_run = [&] {
        if (width > legend_square)
            heights.push_back(height);
        height = width = 0;
    };
    // The check for an empty picture comes before pixels[0] is read. The width of the first row is
    // taken for all rows.
    for (size_t x = 0; !pixels.empty() && x < pixels[0].size(); ++x) {
        int count = 0;
        for (const auto& row : pixels)
            count += row[x] == colour;
        if (count) {
            // The tallest column gives the height of the run. Eleven columns of 12 pixels between
            // two empty columns give one bar of height 12; bars of one colour that touched would
            // merge into one.
            height = std::max(height, count);
            ++width;
        } else {
            end_run();
        }
    }
    // A bar that reaches the right edge has no empty column after it, so its run is closed here.
    end_run();
    return heights;
}

// A legend entry: a square of 10 by 10 pixels of the colour, alone, with
// black text just to its right.
bool shows_legend_entry(const Pixels& pixels, COLORREF colour)
{
    constexpr int side = 10;
    int height = static_cast<int>(pixels.size());
    int width = height ? static_cast<int>(pixels[0].size()) : 0;
    // A point outside the picture never has the colour, so the checks below can ask for any
    // neighbour without a bounds test of their own.
    auto is = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && pixels[y][x] == colour; };
    // Starting at 1 and stopping short of the far edge keeps a line of pixels around the square
    // inside the picture.
    for (int y = 1; y + side < height; ++y) {
        for (int x = 1; x + side < width; ++x) {
            bool is_square = true;
            // Tests the four edges of the square and the lines just outside them, not its inside.
            // A bar or slice fails because the colour goes on past one of the edges.
            for (int i = 0; i < side && is_square; ++i)
                is_square = is(x + i, y) && is(x + i, y + side - 1) && is(x, y + i) && is(x + side - 1, y + i) &&
                            !is(x + i, y - 1) && !is(x + i, y + side) && !is(x - 1, y + i) && !is(x + side, y + i);
            if (!is_square)
                continue;
            // The text may stand a little higher or lower than the square and start up to 40
            // columns to its right. For a square at x 50, y 20 this searches columns 60 to 99 and
            // rows 16 to 33.
            for (int ty = std::max(0, y - 4); ty < std::min(height, y + side + 4); ++ty)
                for (int tx = x + side; tx < std::min(width, x + side + 40); ++tx)
                    if (pixels[ty][tx] == black)
                        return true;
        }
    }
    return false;
}

// Black pixels below the lowest pixel of the colour: texts under the bars.
int black_below(const Pixels& pixels, COLORREF colour)
{
    size_t lowest = 0;
    for (size_t y = 0; y < pixels.size(); ++y)
        for (COLORREF c : pixels[y])
            if (c == colour)
                lowest = y;
    int count = 0;
    // The row directly under the lowest coloured one is left out: with the lowest at row 80,
    // counting starts at row 82.
    for (size_t y = lowest + 2; y < pixels.size(); ++y)
        for (COLORREF c : pixels[y])
            count += c == black;
    return count;
}

} // namespace

TEST(ChartRanges, ReadLettersAndRowsUpperCased)
{
    // Expected ranges are written as first column, first row, last column, last row, counted from
    // 1. Two letters count in 26s: AA is 1 * 26 + 1 = 27 and AB is 28. Row 0, three letters, a
    // range that runs backwards and text after the range are refused.
    const struct {
        const char* text;
        bool is_valid;
        ChartRange range;
    } cases[] = {
        {"b2:d4", true, {2, 2, 4, 4}},
        {"A1:Z9", true, {1, 1, 26, 9}},
        {"AA10:AB12", true, {27, 10, 28, 12}},
        {"A1:A1", true, {1, 1, 1, 1}},
        {"A0:B2", false, {}},
        {"A1:B0", false, {}},
        {"ABC1:B2", false, {}},
        {"A1B2", false, {}},
        {"A1:", false, {}},
        {"1:B2", false, {}},
        {"D4:B2", false, {}},
        {"A1:B2x", false, {}},
        {"A40000:B2", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ChartRange range{};
        ASSERT_EQ(parse_chart_range(c.text, &range), c.is_valid);
        // For refused text just the return value is checked, not what is left in the range.
        if (c.is_valid) {
            EXPECT_EQ(range.first_column, c.range.first_column);
            EXPECT_EQ(range.first_row, c.range.first_row);
            EXPECT_EQ(range.last_column, c.range.last_column);
            EXPECT_EQ(range.last_row, c.range.last_row);
        }
    }
    // Column letters alone follow the same count, in either case: "Ab" is 26 + 2 = 28. Text that
    // names no column gives 0, which no valid column has.
    EXPECT_EQ(chart_column_of("a"), 1);
    EXPECT_EQ(chart_column_of("Ab"), 28);
    EXPECT_EQ(chart_column_of("ABC"), 0);
    EXPECT_EQ(chart_column_of("A1"), 0);
}

TEST_F(ChartsDrawn, PieSlicesCoverAreasInProportionToTheirValues)
{
    // Row 1 holds the headings, so B2:B5 are the values 10, 20, 30 and 40. They add up to 100, and
    // slice i should cover (i + 1) / 10 of the pie.
    ASSERT_EQ(chart("Sales", "b2:b5", 1, "0", ""), 1);
    std::map<COLORREF, int> counts = colour_counts(picture());
    double total = 0;
    for (int i = 0; i < 4; ++i)
        total += counts[gswdll::chart_colours[i]];
    // Guards the divisions below against 0 and asks for a pie large enough that ragged slice edges
    // stay within the tolerance.
    ASSERT_GT(total, 1000);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(counts[gswdll::chart_colours[i]] / total, (i + 1) / 10.0, 0.02);
    }
    EXPECT_EQ(counts[gswdll::chart_colours[4]], 0) << "one slice per value";
}

TEST_F(ChartsDrawn, BarsHaveHeightsInProportionToTheirValues)
{
    // Each of these kinds must give bars: 0x103 has 3 in its low byte, and 77 is drawn as bars
    // too.
    for (WORD kind : {3, 0x103, 77}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(chart("Sales", "B2:B5", kind, "", ""), 1);
        std::vector<int> heights = bar_heights(picture(), gswdll::chart_colours[0]);
        ASSERT_EQ(heights.size(), 4u);
        // The bar of 40 is the yardstick, so the bar of 10 should be a quarter as high; 1.5 pixels
        // allow for rounding.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(heights[i], heights[3] * (i + 1) / 4.0, 1.5) << "bar " << i;
    }
    ASSERT_EQ(chart("Sales", "B2:D4", 3, "", ""), 1) << "3 x 3 values: three series side by side";
    Pixels pixels = picture();
    for (int series = 0; series < 3; ++series)
        EXPECT_EQ(bar_heights(pixels, gswdll::chart_colours[series]).size(), 3u) << series;
}

TEST_F(ChartsDrawn, CellsThatAreNoDecimalNumbersCountAsZero)
{
    // "inf", "nan", "0x10" and the overflowing "1e999" are no numbers of a
    // table: the three bars of 10, 20 and 30 stand alone, in proportion.
    ASSERT_EQ(chart("Odd", "B1:B7", 3, "", ""), 1);
    std::vector<int> heights = bar_heights(picture(), gswdll::chart_colours[0]);
    // Seven rows are charted, but a bar of height zero leaves no column of the colour, so three
    // runs remain.
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_NEAR(heights[0], heights[2] / 3.0, 1.5);
    EXPECT_NEAR(heights[1], heights[2] * 2 / 3.0, 1.5);
}

TEST_F(ChartsDrawn, TheLargestRealsOfBothSignsStandOnOneScale)
{
    // 1.7e308 and -1.7e308 span more than a double holds: each bar reaches
    // from the middle to its edge of the plot.
    ASSERT_EQ(chart("Odd", "B8:B9", 3, "", ""), 1);
    // bar_heights counts pixels whatever way a bar points, so the negative value also gives a
    // positive height.
    std::vector<int> heights = bar_heights(picture(), gswdll::chart_colours[0]);
    ASSERT_EQ(heights.size(), 2u);
    // Equal heights would also hold for two slivers, so the bars must have a real height as well.
    EXPECT_GT(heights[0], 20);
    EXPECT_NEAR(heights[0], heights[1], 1.5);
}

TEST_F(ChartsDrawn, LabelsGoUnderTheCategoriesAndTheLegendAtTheRight)
{
    // The chart without labels is the baseline: with no black under its bars, black found there in
    // the second chart comes from the labels.
    ASSERT_EQ(chart("Sales", "B2:D5", 3, "", ""), 1);
    Pixels bare = picture();
    EXPECT_EQ(black_below(bare, gswdll::chart_colours[0]), 0);
    EXPECT_FALSE(shows_legend_entry(bare, gswdll::chart_colours[0]));

    // The labels come from column A, named in lower case, and the legend from row 1, which holds
    // North, South and East above the three series.
    ASSERT_EQ(chart("Sales", "B2:D5", 3, "a", "1"), 1);
    Pixels labelled = picture();
    EXPECT_GT(black_below(labelled, gswdll::chart_colours[0]), 20) << "category labels under the bars";
    for (int series = 0; series < 3; ++series)
        EXPECT_TRUE(shows_legend_entry(labelled, gswdll::chart_colours[series])) << series;
    // Three columns make three series, so the fourth colour must have no entry.
    EXPECT_FALSE(shows_legend_entry(labelled, gswdll::chart_colours[3]));
}

TEST_F(ChartsDrawn, APieWithPercentagesTakesItsLabelsFromTheLegendRow)
{
    // A single row of three values, 10, 5 and 1, makes three slices. Each slice is a column here,
    // so the names in row 1 fit the slices.
    ASSERT_EQ(chart("Sales", "B2:D2", 1, "%", "1"), 1);
    Pixels pixels = picture();
    for (int slice = 0; slice < 3; ++slice)
        EXPECT_TRUE(shows_legend_entry(pixels, gswdll::chart_colours[slice])) << slice;
    std::map<COLORREF, int> counts = colour_counts(pixels);
    EXPECT_GT(counts[black], 0) << "percentages beside the slices";
    ASSERT_EQ(chart("Sales", "B2:D2", 1, "", "1"), 1) << "labels taken over from the legend";
    EXPECT_TRUE(shows_legend_entry(picture(), gswdll::chart_colours[2]));
}

TEST_F(ChartsDrawn, InvalidRequestsGiveZeroAndLeaveThePictureAlone)
{
    // The working server is installed, so each row is refused for the one thing its name tells. No
    // chart succeeds in this test, so the picture stays without a bitmap throughout.
    const struct {
        const char* name;
        const char* source;
        const char* range;
        WORD kind;
        const char* labels;
    } refused[] = {
        {"percent on bars", "Sales", "B2:B5", 3, "%"},
        {"labels of three letters", "Sales", "B2:B5", 1, "ABC"},
        {"row 0", "Sales", "B0:B5", 1, ""},
        {"no colon", "Sales", "B2B5", 1, ""},
        {"missing source", "Nothing", "B2:B5", 1, ""},
        {"a source of another kind", "Ok", "B2:B5", 1, ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chart(c.source, c.range, c.kind, c.labels, ""), 0);
        EXPECT_TRUE(picture().empty());
    }
}

TEST_F(ChartsDrawn, TheClipboardIsEmptyAfterAChart)
{
    ASSERT_TRUE(OpenClipboard(form));
    EmptyClipboard();
    // The clipboard takes over the text block, so the test must not free it. Closing the clipboard
    // afterwards lets the chart open it.
    SetClipboardData(CF_TEXT, new_text_block("before"));
    CloseClipboard();
    ASSERT_EQ(chart("Sales", "B2:C5", 8, "A", "1"), 1);
    EXPECT_FALSE(picture().empty());
    // No formats at all means that both the earlier text and whatever the chart put there are
    // gone.
    EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(ChartsDrawn, EveryLineKindDrawsItsSeriesEvenOfOneCategory)
{
    // B2:C2 leaves each of the two series a single point with nothing to join it to; it must still
    // leave pixels of its colour.
    for (const char* range : {"B2:C5", "B2:C2"}) {
        for (WORD kind = 5; kind <= 11; ++kind) {
            SCOPED_TRACE(std::string(range) + " kind " + std::to_string(kind));
            ASSERT_EQ(chart("Sales", range, kind, "", ""), 1);
            std::map<COLORREF, int> counts = colour_counts(picture());
            EXPECT_GT(counts[gswdll::chart_colours[0]], 0);
            EXPECT_GT(counts[gswdll::chart_colours[1]], 0);
        }
    }
}

TEST_F(ChartsDrawn, AGridChartReadsValuesAndTheHeaderRowThroughZnldll)
{
    HWND grid = CreateWindow(znldll::GRID_CLASS, "", WS_CHILD, 10, 160, 290, 140, form, 0,
                             GetWindowWord(form, GWW_HINSTANCE), nullptr);
    ASSERT_NE(grid, 0);
    const char* titles[] = {"North", "South"};
    // Columns count from 1 but titles from 0. The cells hold row * column * 10: 10, 20, 30 in the
    // first column and 20, 40, 60 in the second.
    for (int column = 1; column <= 2; ++column) {
        znldll::set_cell_text(grid, column, znldll::GRID_HEADER, titles[column - 1]);
        for (int row = 1; row <= 3; ++row)
            znldll::set_cell_text(grid, column, row, std::to_string(row * column * 10).c_str());
    }
    {
        // The form's record must name the new window as the control of "Sheet" for the chart to
        // find the grid. The inner block ends the lock before the chart is drawn.
        HGLOBAL record = form_window_record(form);
        LockedBlock<FormRecord> locked(record);
        form_objects(locked.get())[find_object_by_name(form, "Sheet", nullptr, nullptr)].control = grid;
    }
    // Legend row "0" asks for the grid's header row, which lies outside the range A1:B3 and so is
    // not charted as values.
    ASSERT_EQ(chart("Sheet", "A1:B3", 3, "", "0"), 1);
    Pixels pixels = picture();
    for (int series = 0; series < 2; ++series) {
        SCOPED_TRACE(series);
        std::vector<int> heights = bar_heights(pixels, gswdll::chart_colours[series]);
        ASSERT_EQ(heights.size(), 3u);
        // Tripling the shortest bar triples its rounding error too, hence the wider tolerance of 3
        // pixels.
        EXPECT_NEAR(heights[0] * 3, heights[2], 3);
        EXPECT_TRUE(shows_legend_entry(pixels, gswdll::chart_colours[series])) << "the column's title";
    }
    // Both series share one scale: the last bars stand for 60 and 30.
    EXPECT_NEAR(bar_heights(pixels, gswdll::chart_colours[1])[2], 2 * bar_heights(pixels, gswdll::chart_colours[0])[2], 3);
}

TEST_F(Charts, AServerThatCannotBeUsedLeavesNothingLoadedAndTheNextChartTriesAgain)
{
    EXPECT_EQ(unload_graphics_server(), 1) << "nothing loaded";
    const struct {
        const char* name;
        const char* file;
    } unusable[] = {
        {"missing", ""},
        {"an entry missing", PARTIAL_CHART_SERVER},
        {"refusing to open", REFUSING_CHART_SERVER},
    };
    // The cases run one after another without a reset, so each also shows that the failure before
    // it left no library handle behind.
    for (const auto& c : unusable) {
        SCOPED_TRACE(c.name);
        install_server(c.file);
        EXPECT_EQ(chart("Sales", "B2:B5", 1, "", ""), 0);
        EXPECT_FALSE(graphics_server_link().is_loaded);
        EXPECT_EQ(graphics_server_link().library, 0);
    }
    // The same form draws at once when a working server is in place, so earlier failures are not
    // remembered.
    install_server(CHART_SERVER);
    EXPECT_EQ(chart("Sales", "B2:B5", 1, "", ""), 1);
    EXPECT_TRUE(graphics_server_link().is_loaded);
    EXPECT_EQ(unload_graphics_server(), 1);
    EXPECT_FALSE(graphics_server_link().is_loaded);
    EXPECT_EQ(GetModuleHandle("GSWDLL"), 0) << "the library is freed";
}

TEST_F(ChartsDrawn, AScriptDrawsAChartWithTheBuiltIn)
{
    ASSERT_NE(bind_system_library_from(testing_support::dos_path_of(SYSTEM_LIBRARY).c_str()), 0);
    // The refused call comes second on purpose: the four bars checked at the end show that it left
    // the first chart in the picture.
    script_test::Outcome out = script_test::run_main(dir,
                                                     " r = DrawChart(\"Chart\", \"Sales\", \"b2:b5\", 3, \"A\", \"1\")\n"
                                                     " z = DrawChart(\"Chart\", \"Sales\", \"b2:b5\", 3, \"%\", \"\")\n",
                                                     form);
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("R"), 1);
    EXPECT_EQ(out.long_of("Z"), 0);
    EXPECT_EQ(bar_heights(picture(), gswdll::chart_colours[0]).size(), 4u);
}

// The C API's chart takes the kind from the low word of its type; the high
// word is the option, which names no kind.
TEST_F(ChartsDrawn, TheCApiDrawsAChartOfTheKindInTheLowWordOfItsType)
{
    // MAKELONG(3, 1) is 0x00010003. Were the high word taken as the kind, this would be a pie
    // without four bars, and the "%" labels below would be accepted.
    EXPECT_EQ(api_draw_chart(form, "Chart", "Sales", "b2:b5", MAKELONG(3, 1), "A", "1"), 1);
    EXPECT_EQ(bar_heights(picture(), gswdll::chart_colours[0]).size(), 4u);
    EXPECT_EQ(api_draw_chart(form, "Chart", "Nowhere", "b2:b5", MAKELONG(3, 1), "A", "1"), 0);
    EXPECT_EQ(api_draw_chart(form, "Chart", "Sales", "b2:b5", MAKELONG(3, 1), "%", "1"), 0)
        << "percentages belong to pies (kind 1), not to bars";
}
