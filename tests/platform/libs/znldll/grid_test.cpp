// The grid driven through its functions: texts, colours, sizes, rows and
// columns, counts, the current cell and blocks, numbers and options.
#include "grid_fixture.h"

#include "win/gdi.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace grid_tests;

namespace {

// The grid's functions are called directly and their results read back through getters, hit
// testing and saved blocks, with no painting looked at. Every test starts with the fixture's new
// grid of 10 columns and 10 rows, which is why column or row 11 serves as the first place outside.
// Within a test the steps build on one another: counts, colours and texts set early are what later
// lines expect to find. Calls that must fail are mixed in with the others, and where it matters
// the test checks what they leave in the caller's variables.
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF GREEN = RGB(0, 128, 0);
// In a set call this value leaves one colour of the pair as it is, while a pair of them takes both
// colours away. Read back, it means that neither the cell nor the grid's default has a colour
// there.
constexpr COLORREF NONE = GRID_DEFAULT_COLOR;

TEST_F(GridTest, KeepsTextsOfAnyLengthAndTheTitles)
{
    // 300 letters and 3 more make 303, which is past what a one-byte length could hold; the
    // distinct ending shows that the tail was not cut off.
    std::string long_text(300, 'x');
    long_text += "end";
    EXPECT_TRUE(set_cell_text(grid, 2, 3, "Oslo"));
    EXPECT_TRUE(set_cell_text(grid, 10, 10, long_text.c_str()));
    EXPECT_TRUE(set_cell_text(grid, 4, GRID_HEADER, "Town"));
    EXPECT_TRUE(set_cell_text(grid, 0x8001, 5, "Fifth")) << "32769 is the header as well";
    EXPECT_EQ(text_at(grid, 2, 3), "Oslo");
    EXPECT_EQ(text_at(grid, 10, 10), long_text);
    EXPECT_EQ(get_cell_text_length(grid, 10, 10), 303);
    EXPECT_EQ(text_at(grid, 4, 0x8001), "Town");
    EXPECT_EQ(text_at(grid, GRID_HEADER, 5), "Fifth");
    EXPECT_EQ(text_at(grid, 1, 1), "");

    // Outside the counts, the corner and row 0 are no cells.
    EXPECT_FALSE(set_cell_text(grid, 11, 1, "a"));
    // The grid has 10 rows, so row 11 is the first one refused. The calls after it try the corner
    // where both headers meet, row 0, and a null window.
    EXPECT_FALSE(set_cell_text(grid, 1, 11, "a"));
    EXPECT_FALSE(set_cell_text(grid, GRID_HEADER, GRID_HEADER, "a"));
    EXPECT_FALSE(set_cell_text(grid, 1, 0, "a"));
    EXPECT_FALSE(set_cell_text(0, 1, 1, "a"));

    // A block takes one text; the empty text empties it.
    EXPECT_TRUE(set_block_text(grid, 3, 2, 1, 1, "z"));
    // The block's corners were given bottom right first, (3, 2) and (1, 1). Four cells are joined
    // but three letters come out, because (4, 2) lies just past the block and stays empty.
    EXPECT_EQ(text_at(grid, 1, 1) + text_at(grid, 2, 2) + text_at(grid, 3, 2) + text_at(grid, 4, 2), "zzz");
    EXPECT_TRUE(set_block_text(grid, 1, 1, 3, 2, ""));
    EXPECT_EQ(text_at(grid, 2, 2), "");
}

TEST_F(GridTest, CopiesACellIntoASmallBufferWithoutPassingIt)
{
    set_cell_text(grid, 1, 1, "Spreadsheet");
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The size counts the NUL: with 5, four letters and the NUL fill buffer[0] to buffer[4], and
    // the result is 4. The mark in buffer[5] must survive.
    EXPECT_EQ(get_cell_text(grid, 1, 1, buffer, 5), 4);
    EXPECT_STREQ(buffer, "Spre");
    EXPECT_EQ(buffer[5], '#');
    // A size of 1 has room for the NUL alone, so the text becomes empty and the count is 0.
    EXPECT_EQ(get_cell_text(grid, 1, 1, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(get_cell_text(grid, 1, 1, nullptr, 5), 0);
    EXPECT_EQ(get_cell_text(grid, 20, 1, buffer, 8), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(GridTest, ColoursCellsRowsColumnsBlocksAndAllCells)
{
    EXPECT_EQ(colors_at(grid, 1, 1), std::make_pair(NONE, NONE)) << "the system colours at first";
    set_cell_colors(grid, 2, 2, RED, BLUE);
    set_cell_colors(grid, GRID_WHOLE, 4, GREEN, NONE); // row 4, text colour left alone
    set_cell_colors(grid, 6, GRID_WHOLE, NONE, RED);   // column 6, background left alone
    set_block_colors(grid, 9, 9, 8, 8, BLUE, GREEN);
    EXPECT_EQ(colors_at(grid, 2, 2), std::make_pair(RED, BLUE));
    EXPECT_EQ(colors_at(grid, 10, 4), std::make_pair(GREEN, NONE));
    // Row 4 gave this cell its background and column 6 its text colour. Both show because each
    // call left the other colour alone.
    EXPECT_EQ(colors_at(grid, 6, 4), std::make_pair(GREEN, RED));
    EXPECT_EQ(colors_at(grid, 6, 1), std::make_pair(NONE, RED));
    EXPECT_EQ(colors_at(grid, 8, 9), std::make_pair(BLUE, GREEN));
    EXPECT_EQ(colors_at(grid, 7, 9), std::make_pair(NONE, NONE));

    // A pair of -1 gives the system colours back.
    set_cell_colors(grid, 2, 2, NONE, NONE);
    EXPECT_EQ(colors_at(grid, 2, 2), std::make_pair(NONE, NONE));

    // All cells: the default, also for rows added later, in place of what
    // single cells had of that colour.
    set_cell_colors(grid, GRID_WHOLE, GRID_WHOLE, BLUE, NONE);
    // Cell (10, 4) had green from its row and loses it to the new default. Cell (6, 4) loses its
    // green as well but keeps its red text, as the call named no text colour.
    EXPECT_EQ(colors_at(grid, 10, 4), std::make_pair(BLUE, NONE));
    EXPECT_EQ(colors_at(grid, 6, 4), std::make_pair(BLUE, RED));
    set_row_count(grid, 12);
    EXPECT_EQ(colors_at(grid, 1, 12), std::make_pair(BLUE, NONE));

    // No colours for headers or cells outside the grid.
    COLORREF background = 0, text = 0;
    // Both variables start at 0, which is black and not the default value, so the next check
    // proves that the refused call wrote to them.
    EXPECT_FALSE(get_cell_colors(grid, GRID_HEADER, 1, &background, &text));
    EXPECT_EQ(background, NONE);
    EXPECT_FALSE(set_cell_colors(grid, 11, 1, RED, RED));
    EXPECT_FALSE(set_block_colors(grid, 11, 1, 12, 2, RED, RED));
}

TEST_F(GridTest, CellsKeepACopyOfTheirFont)
{
    HFONT font = make_font("Courier", 20, true);
    EXPECT_TRUE(set_cell_font(grid, 2, 2, font, 0));
    EXPECT_TRUE(set_block_font(grid, 1, 5, 3, 6, font, 0));
    DeleteObject(font); // the caller's handle may go at once
    EXPECT_FALSE(set_cell_font(grid, 1, 1, 0, 0));
    // The variable still holds the old handle value after DeleteObject, so the grid has to find
    // out that it no longer names a font.
    EXPECT_FALSE(set_cell_font(grid, 1, 1, font, 0)) << "a freed font is no font";

    // What the cells keep goes with the data block: a grid loaded from it
    // saves the same bytes.
    DWORD size = 0;
    HGLOBAL block = save_grid_data(grid, &size, 0);
    HWND copy = make(GRID_CLASS, "", 0, 10, 10, 100, 100, 8);
    ASSERT_TRUE(load_grid_data(copy, GlobalLock(block), size));
    // Unlocked here to pair with the lock taken for loading; the comparison below locks the block
    // again.
    GlobalUnlock(block);
    DWORD copy_size = 0;
    HGLOBAL copy_block = save_grid_data(copy, &copy_size, 0);
    // The sizes must agree before the bytes are compared, since memcmp reads that many bytes from
    // both blocks. ASSERT stops the test here if they differ.
    ASSERT_EQ(copy_size, size);
    EXPECT_EQ(std::memcmp(GlobalLock(block), GlobalLock(copy_block), size), 0);
    GlobalUnlock(block);
    GlobalUnlock(copy_block);
    GlobalFree(block);
    GlobalFree(copy_block);
}

TEST_F(GridTest, SizesRowsAndColumnsInGridUnitsWithTheirPixels)
{
    // One width unit is a digit of the standard font, and its pixels depend on that font. The test
    // measures it and expresses the other widths through it instead of fixing a number.
    int digit = width_to_pixels(grid, 1.0);
    ASSERT_GT(digit, 0);
    EXPECT_DOUBLE_EQ(get_column_width(grid, 3), 10.0) << "ten characters at first";
    EXPECT_EQ(width_to_pixels(grid, get_column_width(grid, 3)), 10 * digit);
    EXPECT_TRUE(set_column_width(grid, 3, 4.5));
    EXPECT_DOUBLE_EQ(get_column_width(grid, 3), 4.5);
    EXPECT_DOUBLE_EQ(pixels_to_width(grid, 3 * digit), 3.0);
    // Pixels turned into a width and back must give the same pixels, so neither direction may lose
    // one by rounding, even for 37, which need not be a whole number of characters.
    for (int pixels : {0, 1, 37, 200})
        EXPECT_EQ(width_to_pixels(grid, pixels_to_width(grid, pixels)), pixels) << pixels;

    // Heights in points at 96 pixels an inch.
    EXPECT_EQ(height_to_pixels(grid, 1, 72.0), 96);
    // 24 pixels x 72 / 96 = 18 points.
    EXPECT_DOUBLE_EQ(pixels_to_height(grid, 1, 24), 18.0);
    EXPECT_TRUE(set_row_height(grid, 2, 30.0));
    EXPECT_DOUBLE_EQ(get_row_height(grid, 2), 30.0);
    EXPECT_GT(get_row_height(grid, 1), 0.0);
    EXPECT_TRUE(set_row_height(grid, GRID_HEADER, 24.0));
    EXPECT_DOUBLE_EQ(get_row_height(grid, GRID_HEADER), 24.0);

    // The cells show those sizes.
    EXPECT_EQ(rect_of(3, 1).right - rect_of(3, 1).left, width_to_pixels(grid, 4.5));
    // The 30 points set for row 2 are 30 x 96 / 72 = 40 pixels, and the header's 24 points are 32.
    // rect_of measures them by hit testing, so this ties the stored sizes to the layout.
    EXPECT_EQ(rect_of(1, 2).bottom - rect_of(1, 2).top, 40);
    EXPECT_EQ(rect_of(1, GRID_HEADER).bottom - rect_of(1, GRID_HEADER).top, 32);

    // The unit follows the standard font: WM_SETFONT's, while cells have
    // no default font of their own.
    HFONT big = make_font("Arial", 30);
    SendMessage(grid, WM_SETFONT, big, TRUE);
    EXPECT_EQ(static_cast<HFONT>(SendMessage(grid, WM_GETFONT, 0, 0)), big);
    EXPECT_GT(width_to_pixels(grid, 1.0), digit);
    EXPECT_DOUBLE_EQ(get_column_width(grid, 3), 4.5) << "sizes stay in characters";
    // The grid hands back the very handle it was given, so it is told to drop the font before the
    // font is deleted. The unit then returns to the one measured at the start.
    SendMessage(grid, WM_SETFONT, 0, FALSE);
    DeleteObject(big);
    EXPECT_EQ(width_to_pixels(grid, 1.0), digit);

    // NaN compares false with everything, so a plain test for values below zero would let it
    // through; it needs a check of its own, as infinity does.
    for (double bad : {-1.0, std::nan(""), static_cast<double>(INFINITY)})
        EXPECT_FALSE(set_column_width(grid, 1, bad)) << bad;
    EXPECT_FALSE(set_row_height(grid, GRID_MAX_ROWS + 1, 10.0));
    EXPECT_FALSE(set_column_width(grid, GRID_MAX_COLUMNS + 1, 10.0));
}

TEST_F(GridTest, InsertsAndDeletesRowsAndColumnsKeepingTheirNeighbours)
{
    set_row_count(grid, 3);
    set_column_count(grid, 3);
    // The letter names the column and the digit the row, so column 2, row 3 holds "b3". After a
    // move the text itself tells where a cell came from.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            set_cell_text(grid, c, r, (std::string(1, static_cast<char>('a' + c - 1)) + std::to_string(r)).c_str());
    set_cell_colors(grid, 1, 3, RED, BLUE);
    set_row_height(grid, 3, 20.0);
    set_column_width(grid, 3, 3.0);
    set_cell_text(grid, 3, GRID_HEADER, "C");

    // As callers do: the count first, then the row or column.
    set_row_count(grid, 4);
    // The raised count makes room for the old row 3 to become row 4. Its colours and height must
    // move along with its text.
    EXPECT_TRUE(insert_row(grid, 2));
    EXPECT_EQ(text_at(grid, 1, 1) + text_at(grid, 1, 2) + text_at(grid, 1, 3) + text_at(grid, 1, 4), "a1a2a3");
    EXPECT_EQ(colors_at(grid, 1, 4), std::make_pair(RED, BLUE));
    EXPECT_DOUBLE_EQ(get_row_height(grid, 4), 20.0);

    set_column_count(grid, 4);
    EXPECT_TRUE(insert_column(grid, 1));
    // The bar makes the empty new first column visible in the joined text. The old columns a and c
    // are now columns 2 and 4.
    EXPECT_EQ(text_at(grid, 1, 1) + "|" + text_at(grid, 2, 1) + text_at(grid, 4, 1), "|a1c1");
    EXPECT_EQ(text_at(grid, 4, GRID_HEADER), "C");
    EXPECT_DOUBLE_EQ(get_column_width(grid, 4), 3.0);

    // Deleting the last row after lowering the count deletes the row the
    // count just hid; deleting an inner one brings the hidden one up.
    set_row_count(grid, 3);
    EXPECT_TRUE(delete_row(grid, 2));
    // Column a has been column 2 since the insertion. Its rows were a1, empty, a2 and a3, with a3
    // hidden by the count of 3; taking out row 2 moves a2 up and brings a3 into view as row 3.
    EXPECT_EQ(text_at(grid, 2, 2) + text_at(grid, 2, 3), "a2a3");
    set_column_count(grid, 3);
    EXPECT_TRUE(delete_column(grid, 1));
    EXPECT_EQ(text_at(grid, 1, 1) + text_at(grid, 2, 1) + text_at(grid, 3, 1), "a1b1c1");

    EXPECT_FALSE(insert_row(grid, 0));
    // With 3 rows, a row 4 cannot be inserted until the count has been raised, the order used
    // above.
    EXPECT_FALSE(insert_row(grid, 4));
    EXPECT_FALSE(delete_column(grid, 5));
}

TEST_F(GridTest, RefusesCountsBeyondTheirLimits)
{
    const struct {
        BOOL (*set)(HWND, int);
        int (*get)(HWND);
        int count;
        bool is_taken;
    } cases[] = {
        {set_column_count, get_column_count, GRID_MAX_COLUMNS, true},
        {set_column_count, get_column_count, GRID_MAX_COLUMNS + 1, false},
        {set_column_count, get_column_count, 0, false},
        {set_row_count, get_row_count, GRID_MAX_ROWS, true},
        {set_row_count, get_row_count, GRID_MAX_ROWS + 1, false},
        {set_row_count, get_row_count, -1, false},
        {set_row_count, get_row_count, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The cases share one grid, so a refused count must leave whatever the cases before it
        // set, not the 10 the grid began with.
        int before = c.get(grid);
        EXPECT_EQ(c.set(grid, c.count), c.is_taken);
        EXPECT_EQ(c.get(grid), c.is_taken ? c.count : before);
    }
    // The table leaves the rows at 1, so they are raised again here. The columns still stand at
    // their limit from the first case, and the corner cell below depends on that.
    set_row_count(grid, GRID_MAX_ROWS);
    EXPECT_TRUE(set_cell_text(grid, GRID_MAX_COLUMNS, GRID_MAX_ROWS, "corner"));
    EXPECT_EQ(text_at(grid, GRID_MAX_COLUMNS, GRID_MAX_ROWS), "corner");

    // What a lower count hid does not come back when it grows again.
    set_row_count(grid, 5);
    // Hidden rows keep their content while the count stays low, which is how a delete can bring
    // one up. Growing the count is what empties them.
    set_row_count(grid, GRID_MAX_ROWS);
    EXPECT_EQ(text_at(grid, GRID_MAX_COLUMNS, GRID_MAX_ROWS), "");
}

TEST_F(GridTest, KeepsTheCurrentCellAndTheSelectedBlock)
{
    int column = 0, row = 0;
    EXPECT_TRUE(get_current_cell(grid, &column, &row));
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(1, 1));
    EXPECT_TRUE(set_current_cell(grid, 4, 7));
    EXPECT_FALSE(set_current_cell(grid, 11, 1));
    get_current_cell(grid, &column, &row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(4, 7));
    // A pair of -1 takes the current cell away altogether, and reading it then fails.
    EXPECT_TRUE(set_current_cell(grid, -1, -1));
    EXPECT_FALSE(get_current_cell(grid, &column, &row));

    POINT top_left{}, bottom_right{};
    EXPECT_FALSE(get_selected_block(grid, &top_left, &bottom_right));
    // The points start at zero, so -1 shows that a failed read still writes its outputs.
    EXPECT_EQ(bottom_right.x, -1);
    // A -1 in the second corner stands for everything in that direction and replaces the first
    // corner's number with 1: from (4, 2) to (-1, 3) becomes rows 2 to 3 starting at column 1.
    // Other corners are put in order and cut to 10 by 10.
    const struct {
        const char* name;
        POINT from, to;
        POINT top_left, bottom_right;
    } blocks[] = {
        {"corners in any order", {5, 6}, {2, 3}, {2, 3}, {5, 6}},
        {"cut to the counts", {8, 8}, {20, 30}, {8, 8}, {10, 10}},
        {"whole rows", {4, 2}, {-1, 3}, {1, 2}, {-1, 3}},
        {"whole columns", {2, 9}, {3, -1}, {2, 1}, {3, -1}},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.name);
        EXPECT_TRUE(select_block(grid, &b.from, &b.to));
        EXPECT_TRUE(get_selected_block(grid, &top_left, &bottom_right));
        EXPECT_EQ(std::make_pair(top_left.x, top_left.y), std::make_pair(b.top_left.x, b.top_left.y));
        EXPECT_EQ(std::make_pair(bottom_right.x, bottom_right.y), std::make_pair(b.bottom_right.x, b.bottom_right.y));
    }
    POINT outside{11, 1}, far{12, 2};
    // Both corners lie past column 10, so nothing would be left after cutting, and the call is
    // refused instead.
    EXPECT_FALSE(select_block(grid, &outside, &far));
    POINT none{-1, -1};
    EXPECT_TRUE(select_block(grid, &none, &none));
    EXPECT_FALSE(get_selected_block(grid, &top_left, &bottom_right));

    // Lower counts bring the current cell and the block within them.
    POINT from{6, 6}, to{9, 9};
    select_block(grid, &from, &to);
    set_current_cell(grid, 9, 9);
    set_row_count(grid, 7);
    set_column_count(grid, 5);
    get_current_cell(grid, &column, &row);
    // The current cell moves from (9, 9) to the nearest cell left, (5, 7). The block covered
    // columns 6 to 9, so with 5 columns none of it remains and it is dropped.
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(5, 7));
    EXPECT_FALSE(get_selected_block(grid, &top_left, &bottom_right)) << "the block lay past the columns";
}

TEST_F(GridTest, ReadsCellsAsNumbers)
{
    const struct {
        const char* text;
        double value;
        bool is_number;
    } cases[] = {
        {"12", 12.0, true},     {" -3.5 ", -3.5, true}, {"1e3", 1000.0, true},
        {"", 0.0, false},       {"abc", 0.0, false},    {"12 kg", 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        set_cell_text(grid, 1, 1, c.text);
        // None of the cases expects -99, so a value that was not written shows up. Text that is no
        // number must give 0.0 along with the failure.
        double value = -99.0;
        EXPECT_EQ(get_cell_number(grid, 1, 1, &value), c.is_number);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    set_cell_text(grid, 2, GRID_HEADER, "7");
    double value = 0;
    EXPECT_TRUE(get_cell_number(grid, 2, 32769, &value)) << "the chart's legend row";
    EXPECT_DOUBLE_EQ(value, 7.0);
}

TEST_F(GridTest, EmptiesCellsAndKeepsOptions)
{
    set_cell_text(grid, 1, 1, "a");
    set_cell_text(grid, 2, 2, "b");
    set_cell_colors(grid, 2, 2, RED, RED);
    set_cell_text(grid, 1, GRID_HEADER, "Title");
    set_column_width(grid, 1, 3.0);
    EXPECT_TRUE(clear_cells(grid, GRID_WHOLE, 2));
    // Clearing row 2 for all columns leaves row 1's "a". The colours the cell had of its own go
    // with its text.
    EXPECT_EQ(text_at(grid, 1, 1) + text_at(grid, 2, 2), "a");
    EXPECT_EQ(colors_at(grid, 2, 2), std::make_pair(NONE, NONE));
    EXPECT_TRUE(clear_cells(grid, GRID_WHOLE, GRID_WHOLE));
    EXPECT_EQ(text_at(grid, 1, 1), "");
    EXPECT_EQ(text_at(grid, 1, GRID_HEADER), "Title");
    EXPECT_DOUBLE_EQ(get_column_width(grid, 1), 3.0);
    EXPECT_EQ(get_row_count(grid), 10);

    // The order matters, because the second entry expects the 0 which the first one set. Setting
    // returns the value from before, and the unknown option 3 gives -1 both when read and when
    // set.
    const struct {
        int option, first, set, previous;
    } options[] = {
        {GRID_OPTION_REDRAW, 1, 0, 1},
        {GRID_OPTION_REDRAW, 0, 1, 0},
        {GRID_OPTION_EDITING, 0, 1, 0},
        {3, -1, 1, -1},
    };
    for (const auto& o : options) {
        SCOPED_TRACE(o.option);
        EXPECT_EQ(get_grid_option(grid, o.option), o.first);
        EXPECT_EQ(set_grid_option(grid, o.option, o.set), o.previous);
    }
    EXPECT_EQ(get_grid_option(grid, GRID_OPTION_EDITING), 1);
}

TEST_F(GridTest, FindsTheCellUnderAPoint)
{
    set_column_width(grid, 1, 5.0);
    RECT header = rect_of(GRID_HEADER, GRID_HEADER);
    RECT cell = rect_of(2, 3);
    EXPECT_EQ(header.left, 0);
    // Column 2 starts right after the row header and the five characters of column 1.
    EXPECT_EQ(cell.left, header.right + width_to_pixels(grid, 5.0));
    int column = 0, row = 0;
    EXPECT_TRUE(cell_at_point(grid, &column, &row, cell.left, cell.top));
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(2, 3));
    // One pixel left of column 2 is still column 1, and 2 pixels from the top is the title row.
    EXPECT_TRUE(cell_at_point(grid, &column, &row, cell.left - 1, 2));
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(1, GRID_HEADER));

    // Past the last column there is no cell.
    set_column_count(grid, 2);
    EXPECT_FALSE(cell_at_point(grid, &column, &row, rect_of(2, 1).right + 5, cell.top));
    // A miss sets both numbers to 0, so the cell found by the call before does not linger in them.
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(0, 0));
    EXPECT_FALSE(cell_at_point(grid, &column, &row, -1, 5));
}

} // namespace
