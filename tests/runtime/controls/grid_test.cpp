// The grid wrappers of Extended Tables over ZNLDLL's grid: creation, the
// text import and export, rows and columns, titles, colours, searches, and
// (through a recording stand-in of the import table) the header address
// that row and column 0 become.
#include "controls_fixture.h"

#include "controls/grid_library.h"

#include <string>
#include <vector>

namespace {

using znldll::GRID_DEFAULT_COLOR;
using znldll::GRID_HEADER;

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Every test starts with a live grid made from an Extended Table object. Helpers and grid_
// wrappers address a cell as row, column, but the znldll functions take column, row, so the same
// cell appears with its numbers swapped.
class ExtendedTableGrid : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_index = add(ObjectKind::ExtendedTable, rect_of(10, 10, 400, 300));
        {
            // Both colours are set to the system colour so that cells begin with
            // GRID_DEFAULT_COLOR. The inner scope unlocks the style before the control is made
            // from it.
            LockedBlock<ControlStyle> style(object_at(m_record, m_index).style);
            style->head.text_bk_color = style->head.text_color = SYSTEM_COLOR;
        }
        m_grid = make_control(m_index);
        ASSERT_NE(m_grid, 0);
    }

    // Imports the text as an assignment would hand it over.
    int import(const std::string& text)
    {
        HGLOBAL block = new_text_block(text);
        int result = grid_set_text_block(m_grid, block);
        // The import leaves the block with its caller, so it can be freed as soon as the call
        // returns.
        GlobalFree(block);
        return result;
    }
    std::string exported()
    {
        // The export hands over a new block, which is freed here once its text is copied.
        HGLOBAL block = grid_export_all(m_grid);
        std::string text = text_of_handle(block);
        GlobalFree(block);
        return text;
    }
    std::string cell(int row, int column)
    {
        char buffer[GRID_CELL_TEXT_SIZE] = {};
        grid_get_cell_text(m_grid, row, column, buffer, sizeof buffer);
        return buffer;
    }
    // Every cell of the grid holds "x".
    void fill(int rows, int columns)
    {
        // The counts come first, so that the block from 1, 1 to the last column and row lies
        // inside the grid when it is filled.
        znldll::set_row_count(m_grid, rows);
        znldll::set_column_count(m_grid, columns);
        znldll::set_block_text(m_grid, 1, 1, columns, rows, "x");
    }
    int rows()
    {
        int r = 0, c = 0;
        grid_get_size(m_grid, &r, &c);
        return r;
    }
    int columns()
    {
        int r = 0, c = 0;
        grid_get_size(m_grid, &r, &c);
        return c;
    }

    // Index of the object in m_record, or -1 until SetUp has added it.
    int m_index = -1;
    HWND m_grid = 0;
};

TEST_F(ExtendedTableGrid, IsMadeTenByTenWithEditingOnOverItsStyle)
{
    char class_name[32] = {};
    GetClassName(m_grid, class_name, sizeof class_name);
    EXPECT_STREQ(class_name, znldll::GRID_CLASS);
    // Visibility is masked out of the comparison. WS_CLIPSIBLINGS is found on the window but not
    // in the style stored with the object, which is checked at the end of this test.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(m_grid, GWL_STYLE)) & ~WS_VISIBLE, 0x40B10080u | WS_CLIPSIBLINGS);
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(columns(), 10);
    EXPECT_EQ(znldll::get_grid_option(m_grid, znldll::GRID_OPTION_EDITING), 1);
    EXPECT_EQ(znldll::get_grid_option(m_grid, znldll::GRID_OPTION_REDRAW), 1);
    // The grid's own window procedure has been replaced by the runtime's, which sees its messages
    // first.
    EXPECT_EQ(GetWindowLong(m_grid, GWL_WNDPROC), wndproc_to_long(XTABLENEWPROC));
    LockedBlock<const ControlStyle> style(object_at(m_record, m_index).style);
    ASSERT_TRUE(style);
    EXPECT_EQ(style.size(), 105u);
    DWORD window_style = style->window_style;
    EXPECT_EQ(window_style, 0x40B10080u);
}

TEST_F(ExtendedTableGrid, TakesTheStyleColoursWithoutSavedDataAndTheSavedDataWithIt)
{
    int styled = add(ObjectKind::ExtendedTable, rect_of(10, 10, 200, 200));
    {
        LockedBlock<ControlStyle> style(object_at(m_record, styled).style);
        // One colour is given and the other left to the system, so the test sees both paths: the
        // first reaches the cells as it is, the second becomes GRID_DEFAULT_COLOR.
        style->head.text_bk_color = 0x00112233;
        style->head.text_color = SYSTEM_COLOR;
    }
    HWND grid = make_control(styled);
    COLORREF background = 0, text = 0;
    znldll::get_cell_colors(grid, 4, 4, &background, &text);
    EXPECT_EQ(background, 0x00112233u);
    EXPECT_EQ(text, GRID_DEFAULT_COLOR);

    import("saved\r\n");
    int loaded = add(ObjectKind::ExtendedTable, rect_of(10, 10, 200, 200));
    FormObject object = object_at(m_record, loaded);
    object.data = grid_library.save_grid_data(m_grid, nullptr, 0);
    // The object was read as a copy, so the saved block counts only once the copy is written back.
    set_object(m_record, loaded, object);
    HWND copy = make_control(loaded);
    // Making the control takes the data out of the object; from then on the grid holds the value.
    EXPECT_EQ(object_at(m_record, loaded).data, 0);
    char buffer[16] = {};
    znldll::get_cell_text(copy, 1, 1, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "saved");
    // One row, not the ten of a new grid: the import cut the source grid to one row, and the count
    // travelled with the saved data.
    EXPECT_EQ(znldll::get_row_count(copy), 1);
}

TEST_F(ExtendedTableGrid, ImportsTabAndCrLfTextIntoTheWholeGrid)
{
    // Each case starts with ten rows of "x", so an x in the export marks a cell the import left
    // alone. In "last piece not written" the final d has no tab or line end behind it: row 2 is
    // counted and c is written, but its second cell still holds x. A short row is different, as
    // its line end empties the rest: d in a grid of three columns exports as d and two tabs.
    const struct {
        const char* name;
        // Columns before the import. Text with more cells raises the count, as three cells do in a
        // grid of two, but shorter text doesn't lower it.
        int columns;
        std::string text;
        // Rows after the import: without a selected block the count follows the text both ways,
        // down from ten to two or up to twelve.
        int rows;
        std::string exported;
    } cases[] = {
        {"three rows", 2, "a\tb\r\nc\td\r\ne\tf\r\n", 3, "a\tb\r\nc\td\r\ne\tf\r\n"},
        {"CR alone", 2, "a\tb\rc\td\r", 2, "a\tb\r\nc\td\r\n"},
        {"short row emptied", 3, "a\tb\tc\r\nd\r\n", 2, "a\tb\tc\r\nd\t\t\r\n"},
        {"more rows than the grid", 1, repeated("r\r\n", 12), 12, repeated("r\r\n", 12)},
        {"last piece not written", 2, "a\tb\r\nc\td", 2, "a\tb\r\nc\tx\r\n"},
        {"more cells than columns widen the grid", 2, "a\tb\tc\r\nd\r\n", 2, "a\tb\tc\r\nd\t\t\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(10, c.columns);
        EXPECT_EQ(import(c.text), 1);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(exported(), c.exported);
        // Whatever the text, drawing must be switched on again when the import returns.
        EXPECT_EQ(znldll::get_grid_option(m_grid, znldll::GRID_OPTION_REDRAW), 1);
    }
}

TEST_F(ExtendedTableGrid, ImportsIntoTheSelectedBlockOnly)
{
    const struct {
        const char* name;
        std::string text;
        // Expected cells of the block, as row then column from 0. The cell in row 3, column 2 of
        // the grid is block[1][0], which is "3" in the first case.
        const char* block[2][2];
    } cases[] = {
        {"fills the block", "1\t2\t9\r\n3\t4\r\n5\t6\r\n", {{"1", "2"}, {"3", "4"}}},
        {"short row and rows below emptied", "1\r\n", {{"1", ""}, {"", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(10, 10);
        // The block is two by two, so the 9 in the third column and the whole third line, 5 and 6,
        // have no cell to go to and are dropped.
        ASSERT_TRUE(grid_select_block(m_grid, 2, 2, 3, 3));
        EXPECT_EQ(import(c.text), 1);
        for (int row = 1; row <= 10; ++row)
            for (int column = 1; column <= 10; ++column) {
                // All hundred cells are compared, so a write outside the block fails as well as a
                // wrong one inside it.
                bool inside = row >= 2 && row <= 3 && column >= 2 && column <= 3;
                EXPECT_EQ(cell(row, column), inside ? c.block[row - 2][column - 2] : "x") << row << ", " << column;
            }
        // With a block selected the row count stays, although the text has three lines or one.
        EXPECT_EQ(rows(), 10);
    }
}

TEST_F(ExtendedTableGrid, ImportsAHighlightedRowAndPiecesAcrossSixtyFourKilobytes)
{
    // The first two rows take 6 and 7 bytes, so this cell starts at offset 13 and ends at 65545.
    // The 64 KB boundary at 65536 falls inside it, and the next cell begins wholly beyond.
    std::string long_cell(0x10000 - 4, 'a');
    EXPECT_EQ(import("\x03h\tk\r\nplain\r\n" + long_cell + "\tcrossing\r\n"), 1);
    COLORREF background = 0, text = 0;
    // Column 2 of row 1: the leading \x03 colours the whole row, not just the cell it stands in.
    // Row 2 below keeps the default.
    znldll::get_cell_colors(m_grid, 2, 1, &background, &text);
    EXPECT_EQ(background, 0x00C0C0C0u);
    EXPECT_EQ(text, 0x00800000u);
    znldll::get_cell_colors(m_grid, 1, 2, &background, &text);
    EXPECT_EQ(background, GRID_DEFAULT_COLOR);
    // The mark itself is not part of the cell's text.
    EXPECT_EQ(cell(1, 1), "h");
    // The length is asked of the grid directly, because cell() reads through a buffer that cuts
    // long text.
    EXPECT_EQ(znldll::get_cell_text_length(m_grid, 1, 3), static_cast<LONG>(long_cell.size()));
    EXPECT_EQ(cell(3, 2), "crossing");
}

TEST_F(ExtendedTableGrid, NoTextEmptiesTheGrid)
{
    fill(10, 10);
    // A null handle returns 0 where an import returns 1, yet it still clears the cells.
    EXPECT_EQ(grid_set_text_block(m_grid, 0), 0);
    EXPECT_EQ(cell(5, 5), "");
}

TEST_F(ExtendedTableGrid, RowsAndColumnsKeepAtLeastOneAndAtMostTheLimit)
{
    znldll::set_row_count(m_grid, 1);
    znldll::set_column_count(m_grid, 1);
    // The last row and the last column can't be deleted: the calls return 0 and the counts stay at
    // one.
    EXPECT_EQ(grid_delete_row(m_grid, 1), 0);
    EXPECT_EQ(grid_delete_column(m_grid, 1), 0);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(columns(), 1);

    znldll::set_column_count(m_grid, znldll::GRID_MAX_COLUMNS);
    EXPECT_EQ(grid_insert_column(m_grid, 1), 0);
    EXPECT_EQ(columns(), znldll::GRID_MAX_COLUMNS);

    // One column to start with, so the import itself has to widen the grid up to the limit.
    fill(1, 1);
    // Twenty cells more than fit are dropped, and the import still reports success.
    EXPECT_EQ(import(repeated("c\t", znldll::GRID_MAX_COLUMNS + 20) + "\r\n"), 1);
    EXPECT_EQ(columns(), znldll::GRID_MAX_COLUMNS) << "a text row wider than the limit fills the grid up to it";
    EXPECT_EQ(cell(1, znldll::GRID_MAX_COLUMNS), "c");

    fill(3, 3);
    // Column -1 colours the row across its columns, which is why the colour can be read in column
    // 3 below.
    znldll::set_cell_colors(m_grid, -1, 2, 0x000000FF, 0x0000FF00);
    EXPECT_TRUE(grid_insert_row(m_grid, 2));
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(cell(2, 1), "");
    COLORREF background = 0, text = 0;
    // This reads column 3 of row 2, the row just inserted: its text is empty, but it shows the
    // colour given to row 2 before.
    znldll::get_cell_colors(m_grid, 3, 2, &background, &text);
    EXPECT_EQ(background, 0x000000FFu);
    EXPECT_TRUE(grid_delete_row(m_grid, 2));
    EXPECT_EQ(rows(), 3);
    // The old row 2, which the insertion had pushed to row 3, is back in its place with its text.
    EXPECT_EQ(cell(2, 1), "x");
}

TEST_F(ExtendedTableGrid, TitlesSetTheColumnsAndTheirWidths)
{
    // Only the first line counts: its three titles bring the grid from ten columns down to three.
    // The blank after Name is there for the width.
    HGLOBAL titles = new_text_block("Name \tAge\tCity\r\nignored");
    EXPECT_EQ(grid_set_column_headers(m_grid, titles), 1);
    EXPECT_EQ(columns(), 3);
    const struct {
        int column;
        const char* title;
        // Width in characters, as the grid keeps it. "Name " gives 5 because the blank is counted,
        // though the stored title has lost it.
        double width;
    } expected[] = {{1, "Name", 5}, {2, "Age", 3}, {3, "City", 4}};
    for (const auto& e : expected) {
        EXPECT_EQ(cell(0, e.column), e.title);
        EXPECT_DOUBLE_EQ(znldll::get_column_width(m_grid, e.column), e.width);
    }
    // A selected block keeps the titles as they are.
    grid_select_block(m_grid, 1, 1, 2, 2);
    HGLOBAL other = new_text_block("One");
    // The call still returns 1, but neither the count nor the titles follow the single title
    // given.
    EXPECT_EQ(grid_set_column_headers(m_grid, other), 1);
    EXPECT_EQ(columns(), 3);
    EXPECT_EQ(grid_set_column_headers(m_grid, 0), 0);
    // Title blocks stay with the caller, who frees them after the call.
    GlobalFree(titles);
    GlobalFree(other);
}

TEST_F(ExtendedTableGrid, ColoursGoToTheBlockOrTheCurrentCell)
{
    znldll::set_current_cell(m_grid, -1, -1);
    EXPECT_EQ(grid_set_back_color(m_grid, 0x00FF0000), GRID_DEFAULT_COLOR) << "no current cell";
    grid_set_active_cell(m_grid, 2, 3);
    // The return value is the colour now in force, with SYSTEM_COLOR turned into
    // GRID_DEFAULT_COLOR, as the later call shows.
    EXPECT_EQ(grid_set_back_color(m_grid, 0x00FF0000), 0x00FF0000u);
    EXPECT_EQ(grid_set_text_color(m_grid, 0x000000FF), 0x000000FFu);
    COLORREF background = 0, text = 0;
    znldll::get_cell_colors(m_grid, 3, 2, &background, &text);
    EXPECT_EQ(background, 0x00FF0000u) << "the other colour stays";
    EXPECT_EQ(grid_set_back_color(m_grid, SYSTEM_COLOR), GRID_DEFAULT_COLOR);

    grid_select_block(m_grid, 5, 5, 6, 6);
    grid_set_back_color(m_grid, 0x0000FF00);
    znldll::get_cell_colors(m_grid, 6, 6, &background, &text);
    EXPECT_EQ(background, 0x0000FF00u);
    // The current cell went back to the default colour before the block was selected, so green
    // here would mean that the colour had gone to both.
    znldll::get_cell_colors(m_grid, 3, 2, &background, &text);
    EXPECT_EQ(background, GRID_DEFAULT_COLOR) << "the current cell outside the block";
}

TEST_F(ExtendedTableGrid, LongCellsAreReadCutAndSearchedWhole)
{
    std::string long_text(300, 'q');
    // The cell address is packed with the row in the low word and the column in the high word: row
    // 2, column 3.
    ASSERT_TRUE(grid_set_cell_text(m_grid, MAKELONG(2, 3), long_text.c_str()));
    char buffer[GRID_CELL_TEXT_SIZE];
    // The buffer takes 255 characters and the terminator, and the return value is the length
    // copied, not the 300 the cell holds.
    EXPECT_EQ(grid_get_cell_text(m_grid, 2, 3, buffer, sizeof buffer), 255);
    EXPECT_EQ(std::string(buffer), long_text.substr(0, 255));
    // The first 255 characters alone are no match: the search compares the whole cell, not the
    // part a buffer would hold.
    EXPECT_EQ(grid_find_in_row(m_grid, 2, 1, long_text.substr(0, 255).c_str()), 0);
    EXPECT_EQ(grid_find_in_row(m_grid, 2, 1, long_text.c_str()), 3);
    // Both searches take row before column. Here 1 is the row to start from and 3 the column
    // searched, and the result is the row found; a search in a row returns the column.
    EXPECT_EQ(grid_find_in_column(m_grid, 1, 3, long_text.c_str()), 2);

    grid_set_cell_text(m_grid, MAKELONG(4, 1), "Total");
    // Letter case is ignored.
    EXPECT_EQ(grid_find_in_column(m_grid, 1, 1, "TOTAL"), 4);
    EXPECT_EQ(grid_find_in_column(m_grid, 5, 1, "total"), 0) << "before the start row";
    EXPECT_EQ(grid_find_in_row(m_grid, 11, 1, "total"), 0) << "past the rows";
    EXPECT_EQ(grid_find_in_row(m_grid, 4, 0, "total"), 0) << "start column 0";
}

TEST_F(ExtendedTableGrid, CellTextRaisesTheCountsUpToTheLimits)
{
    // Writing past the ten by ten grid raises the counts just far enough to reach the cell, to 15
    // and 12.
    EXPECT_TRUE(grid_set_cell_text(m_grid, MAKELONG(15, 12), "far"));
    EXPECT_EQ(rows(), 15);
    EXPECT_EQ(columns(), 12);
    EXPECT_EQ(cell(15, 12), "far");
    EXPECT_FALSE(grid_set_cell_text(m_grid, MAKELONG(1, znldll::GRID_MAX_COLUMNS + 1), "no"));
    EXPECT_FALSE(grid_set_cell_text(m_grid, MAKELONG(znldll::GRID_MAX_ROWS + 1, 1), "no"));
    // A refused write must leave the counts as they were.
    EXPECT_EQ(rows(), 15);
    EXPECT_EQ(columns(), 12);
    // Row 0 is the title row, so it can be written without being counted.
    EXPECT_TRUE(grid_set_cell_text(m_grid, MAKELONG(0, 2), "Title"));
    EXPECT_EQ(cell(0, 2), "Title");
}

TEST_F(ExtendedTableGrid, SizesAreInPixelsAndTheHeaderUnderAPointIsZero)
{
    int old = grid_set_column_width(m_grid, 2, 90);
    EXPECT_GT(old, 0);
    EXPECT_NEAR(grid_get_column_width(m_grid, 2), 90, 1);
    grid_set_row_height(m_grid, 3, 40);
    EXPECT_NEAR(grid_get_row_height(m_grid, 3), 40, 1);

    // Starting from 9 shows that the call writes both zeros. The point lies in the corner where
    // the row and column headers meet.
    WORD row = 9, column = 9;
    EXPECT_TRUE(grid_cell_at_point(m_grid, POINT{2, 2}, &row, &column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(draw_grid_object(0, rect_of(0, 0, 10, 10)), 0);
}

// ---- The recording stand-in

struct GridCall {
    int ordinal;
    int column;
    int row;
};
// The recording lambdas capture nothing, so their calls have to be collected outside them.
std::vector<GridCall> s_calls;
void record(int ordinal, int column, int row) { s_calls.push_back({ordinal, column, row}); }

GridLibrary recording_library()
{
    // Starting from the real table keeps the entries that aren't replaced below working on the
    // live grid.
    GridLibrary library = znldll_grid_library;
    // Fixed counts of ten let the wrappers see a grid of known size whatever calls are swallowed.
    library.get_row_count = [](HWND) { return 10; };
    library.get_column_count = [](HWND) { return 10; };
    library.set_row_count = [](HWND, int) -> BOOL { return TRUE; };
    library.set_column_count = [](HWND, int) -> BOOL { return TRUE; };
    library.get_cell_text = [](HWND, int c, int r, LPSTR buffer, int) {
        record(3003, c, r);
        // An empty string is stored so that a wrapper reading the buffer finds a terminator.
        buffer[0] = '\0';
        return 0;
    };
    library.get_cell_text_length = [](HWND, int c, int r) -> LONG {
        record(3004, c, r);
        // One character, as long as the "x" the two searches look for.
        return 1;
    };
    library.set_cell_text = [](HWND, int c, int r, LPCSTR) -> BOOL {
        record(3001, c, r);
        return TRUE;
    };
    library.set_current_cell = [](HWND, int c, int r) -> BOOL {
        record(3117, c, r);
        return TRUE;
    };
    library.select_block = [](HWND, const POINT* a, const POINT* b) -> BOOL {
        // Each corner is recorded as a call of its own, with x as the column and y as the row, so
        // a zero in either is caught.
        record(3127, a->x, a->y);
        record(3127, b->x, b->y);
        return TRUE;
    };
    library.insert_row = [](HWND, int r) -> BOOL {
        // Calls that name only a row record column 1, and those that name only a column record row
        // 1. The filler is neither 0 nor the header, so it can't trip or satisfy the check by
        // itself.
        record(2804, 1, r);
        return TRUE;
    };
    library.delete_row = [](HWND, int r) -> BOOL {
        record(2805, 1, r);
        return TRUE;
    };
    library.insert_column = [](HWND, int c) -> BOOL {
        record(2905, c, 1);
        return TRUE;
    };
    library.delete_column = [](HWND, int c) -> BOOL {
        record(2904, c, 1);
        return TRUE;
    };
    library.get_row_height = [](HWND, int r) {
        record(2801, 1, r);
        return 10.0;
    };
    library.set_row_height = [](HWND, int r, double) -> BOOL {
        record(2800, 1, r);
        return TRUE;
    };
    library.get_column_width = [](HWND, int c) {
        record(2901, c, 1);
        return 10.0;
    };
    library.set_column_width = [](HWND, int c, double) -> BOOL {
        record(2900, c, 1);
        return TRUE;
    };
    library.get_cell_colors = [](HWND, int, int, COLORREF*, COLORREF*) -> BOOL { return TRUE; };
    library.set_cell_colors = [](HWND, int, int, COLORREF, COLORREF) -> BOOL { return TRUE; };
    return library;
}

TEST_F(ExtendedTableGrid, RowAndColumnZeroReachTheGridAsTheHeader)
{
    // Each wrapper is called with 0 for the row, the column or both. The lambdas capture nothing,
    // so they fit a plain function pointer.
    const struct {
        const char* name;
        void (*call)(HWND grid);
    } wrappers[] = {
        {"get cell text",
         [](HWND g) {
             char buffer[GRID_CELL_TEXT_SIZE];
             grid_get_cell_text(g, 0, 0, buffer, sizeof buffer);
         }},
        {"set cell text", [](HWND g) { grid_set_cell_text(g, MAKELONG(0, 0), "t"); }},
        {"set active cell", [](HWND g) { grid_set_active_cell(g, 0, 0); }},
        {"select block", [](HWND g) { grid_select_block(g, 0, 0, 0, 0); }},
        {"insert row", [](HWND g) { grid_insert_row(g, 0); }},
        {"delete row", [](HWND g) { grid_delete_row(g, 0); }},
        {"insert column", [](HWND g) { grid_insert_column(g, 0); }},
        {"delete column", [](HWND g) { grid_delete_column(g, 0); }},
        {"row height", [](HWND g) { grid_set_row_height(g, 0, 20); }},
        {"column width", [](HWND g) { grid_set_column_width(g, 0, 20); }},
        {"find in row", [](HWND g) { grid_find_in_row(g, 0, 1, "x"); }},
        {"find in column", [](HWND g) { grid_find_in_column(g, 1, 0, "x"); }},
    };
    // The table is global, so it has to be put back at the end of the test. The loop uses EXPECT,
    // not ASSERT, so a failure can't return before that.
    grid_library = recording_library();
    for (const auto& w : wrappers) {
        SCOPED_TRACE(w.name);
        // Cleared for each wrapper, or the header named by one would pass the next.
        s_calls.clear();
        w.call(m_grid);
        EXPECT_FALSE(s_calls.empty());
        bool named_the_header = false;
        for (const GridCall& c : s_calls) {
            EXPECT_NE(c.row, 0) << c.ordinal;
            EXPECT_NE(c.column, 0) << c.ordinal;
            // Having no zero is not enough, as a wrapper could pass 1 instead. At least one call
            // must carry GRID_HEADER.
            named_the_header = named_the_header || c.row == GRID_HEADER || c.column == GRID_HEADER;
        }
        EXPECT_TRUE(named_the_header);
    }
    grid_library = znldll_grid_library;
}

} // namespace
