// The grid on the headless display: the mouse, the keys, editing in place,
// the focus notifications, and what it paints.
#include "grid_fixture.h"

#include "win/gdi.h"

#include <cstring>
#include <string>
#include <vector>

using namespace grid_tests;

namespace {

// Mouse and key input is sent to a grid on the headless display, and the tests read back the
// current cell, the block, the focus, the parent's notifications and single pixels. Cell gives
// positions a type that can be compared and printed in a failure; current_of and block_of fill it
// from the grid. Points to press come from the fixture's hit testing, so they follow the sizes and
// scrolling at that moment and must be taken again after either changes. Posted input takes effect
// when messages are pumped, which the helpers or an explicit pump call see to.
struct Cell {
    int column, row;
    bool operator==(const Cell&) const = default;
};

// The test library finds this through the type's namespace and prints positions with it when a
// comparison fails; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Cell& c) { return out << "(" << c.column << ", " << c.row << ")"; }

Cell current_of(HWND grid)
{
    Cell c{};
    get_current_cell(grid, &c.column, &c.row);
    return c;
}

std::pair<Cell, Cell> block_of(HWND grid)
{
    POINT top_left{}, bottom_right{};
    get_selected_block(grid, &top_left, &bottom_right);
    return {{top_left.x, top_left.y}, {bottom_right.x, bottom_right.y}};
}

// Shift goes down before the key and comes up after it, all before the pump. Left down, it would
// change the keys of later steps.
void key_with_shift(BYTE vk)
{
    platform::inject_key(VK_SHIFT, true);
    platform::inject_key(vk, true);
    platform::inject_key(vk, false);
    platform::inject_key(VK_SHIFT, false);
    pump();
}

COLORREF pixel_of(COLORREF color) { return rgb_pixel(GetRValue(color), GetGValue(color), GetBValue(color)); }

TEST_F(GridTest, MouseMakesCellsCurrentAndSelectsBlocksRowsAndColumns)
{
    click_cell(3, 2);
    EXPECT_EQ(current_of(grid), (Cell{3, 2}));
    EXPECT_EQ(GetFocus(), grid);

    POINT from = middle_of(2, 2), to = middle_of(4, 5);
    press(grid, from.x, from.y);
    move_to(grid, to.x, to.y);
    release();
    EXPECT_EQ(block_of(grid), std::make_pair(Cell{2, 2}, Cell{4, 5}));
    // The current cell is the one where the drag began, not the one where it ended.
    EXPECT_EQ(current_of(grid), (Cell{2, 2}));

    // A drag past the last column and the last row reaches the last column
    // and the last row shown.
    set_column_count(grid, 3);
    RECT client;
    GetClientRect(grid, &client);
    int ignored = 0, last_row = 0;
    // At the bottom edge there may be a row or just empty space. Where no cell is found, the grid
    // ends above that edge and the last row is the row count.
    if (!cell_at_point(grid, &ignored, &last_row, 0, client.bottom - 1))
        last_row = get_row_count(grid);
    from = middle_of(1, 3);
    press(grid, from.x, from.y);
    move_to(grid, rect_of(3, 1).right + 20, client.bottom - 1);
    release();
    EXPECT_EQ(block_of(grid), std::make_pair(Cell{1, 3}, Cell{3, last_row}));
    // The columns are put back because the rest of the test expects the full width again.
    set_column_count(grid, 10);

    click_cell(3, GRID_HEADER);
    EXPECT_EQ(block_of(grid), std::make_pair(Cell{3, 1}, Cell{3, -1})) << "a whole column";

    // The drag goes upwards from row 4 to row 2, yet the block must come out with its top row
    // first and -1 for all columns.
    from = middle_of(GRID_HEADER, 4);
    to = middle_of(GRID_HEADER, 2);
    press(grid, from.x, from.y);
    move_to(grid, to.x, to.y);
    release();
    EXPECT_EQ(block_of(grid), std::make_pair(Cell{1, 2}, Cell{-1, 4})) << "whole rows";

    click_cell(1, 1);
    POINT none{};
    EXPECT_FALSE(get_selected_block(grid, &none, &none)) << "a click ends the block";
}

TEST_F(GridTest, DraggingAHeaderBorderSizesTheColumnOrRowBeforeIt)
{
    RECT column = rect_of(2, GRID_HEADER);
    int width = column.right - column.left;
    // The border is gripped at the column's last pixel, right - 1. Moving to right + 14 is 15
    // pixels further, which is the growth expected below.
    press(grid, column.right - 1, column.top + 3);
    move_to(grid, column.right + 14, column.top + 3);
    release();
    EXPECT_EQ(width_to_pixels(grid, get_column_width(grid, 2)), width + 15);

    RECT row = rect_of(GRID_HEADER, 3);
    press(grid, row.left + 3, row.bottom - 1);
    // The pointer ends 10 pixels above the row's own top, so the height worked out from it would
    // be negative; it has to stop at 0.
    move_to(grid, row.left + 3, row.top - 10);
    release();
    EXPECT_DOUBLE_EQ(get_row_height(grid, 3), 0.0) << "never below nothing";
}

TEST_F(GridTest, KeysMoveTheCurrentCell)
{
    // The 10 rows a grid starts with could leave too little below row 3 for a whole page down.
    set_row_count(grid, 40);
    SetFocus(grid);
    pump();
    // Every step starts where the one before it ended, so the entries cannot be reordered. At
    // column 10 Tab goes on to column 1 of the next row and Shift+Tab goes back the same way,
    // while Up in row 1 and Left in column 1 stay put.
    const struct {
        BYTE key;
        bool is_shifted;
        Cell then;
    } steps[] = {
        {VK_UP, false, {1, 1}},     {VK_RIGHT, false, {2, 1}}, {VK_DOWN, false, {2, 2}},
        {VK_TAB, false, {3, 2}},    {VK_TAB, true, {2, 2}},    {VK_END, false, {10, 2}},
        {VK_TAB, false, {1, 3}},    {VK_TAB, true, {10, 2}},   {VK_HOME, false, {1, 2}},
        {VK_RETURN, false, {1, 3}}, {VK_LEFT, false, {1, 3}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << int(s.key) << (s.is_shifted ? " with Shift" : ""));
        if (s.is_shifted)
            key_with_shift(s.key);
        else
            key(s.key);
        EXPECT_EQ(current_of(grid), s.then);
    }
    // A page is the rows shown, and the first row shown moves with it.
    int rows_shown = 0;
    // rect_of gives a bottom of -1 for a row that is not shown, which ends the count at the
    // window's edge; the 200 pixels end it sooner in a tall window.
    for (int r = 3; rect_of(1, r).bottom > 0 && rect_of(1, r).bottom <= rect_of(1, 3).top + 200; ++r)
        ++rows_shown;
    key(VK_NEXT);
    Cell paged = current_of(grid);
    EXPECT_GT(paged.row, 3 + rows_shown / 2);
    // A row out of view would have a top of -1, so this fails if the grid moved the current cell
    // without scrolling to it.
    EXPECT_GE(rect_of(1, paged.row).top, 0) << "the new current cell is in view";
    key(VK_PRIOR);
    EXPECT_EQ(current_of(grid), (Cell{1, 3}));

    // Moving ends a block.
    POINT from{2, 2}, to{3, 3};
    select_block(grid, &from, &to);
    key(VK_DOWN);
    POINT a{}, b{};
    EXPECT_FALSE(get_selected_block(grid, &a, &b));
}

TEST_F(GridTest, EditsTheCurrentCellInPlace)
{
    set_cell_text(grid, 2, 2, "Hi");
    SetFocus(grid);
    set_current_cell(grid, 2, 3);
    type("x");
    EXPECT_EQ(text_at(grid, 2, 3), "") << "editing is off until the option is on";

    set_grid_option(grid, GRID_OPTION_EDITING, 1);
    type("Oslo");
    EXPECT_NE(GetFocus(), grid) << "the editor holds the focus";
    key(VK_RETURN);
    EXPECT_EQ(text_at(grid, 2, 3), "Oslo");
    EXPECT_EQ(current_of(grid), (Cell{2, 4}));
    EXPECT_EQ(GetFocus(), grid);

    type("gone");
    // Escape throws the typed text away and stays on the cell, where Enter had stored the text and
    // moved down.
    key(VK_ESCAPE);
    EXPECT_EQ(text_at(grid, 2, 4), "");
    EXPECT_EQ(current_of(grid), (Cell{2, 4}));

    // A double click edits the text the cell has; Tab stores and moves on.
    POINT p = middle_of(2, 2);
    click(grid, p.x, p.y);
    // Two clicks on one point, with nothing between them, make the double click. The typed mark
    // then lands after the "Hi" already there.
    click(grid, p.x, p.y);
    type("!");
    key(VK_TAB);
    EXPECT_EQ(text_at(grid, 2, 2), "Hi!");
    EXPECT_EQ(current_of(grid), (Cell{3, 2}));
}

TEST_F(GridTest, TellsItsParentWhenItGainsAndLosesTheFocus)
{
    // The second control starts at 275, below the grid's bottom edge at 10 + 260 = 270, so the two
    // do not overlap.
    HWND other = make("EDIT", "", WS_BORDER, 10, 275, 100, 20, 9);
    set_grid_option(grid, GRID_OPTION_EDITING, 1);
    notifications().clear();
    SetFocus(grid);
    pump();
    EXPECT_EQ(codes_from(grid), std::vector<int>{GRID_NOTIFY_SETFOCUS});

    // Its own editor taking the focus is no loss; the focus leaving the
    // editor for another window is, and stores the text.
    type("kept");
    EXPECT_EQ(codes_from(grid), std::vector<int>{GRID_NOTIFY_SETFOCUS});
    SetFocus(other);
    pump();
    EXPECT_EQ(codes_from(grid), (std::vector<int>{GRID_NOTIFY_SETFOCUS, GRID_NOTIFY_KILLFOCUS}));
    EXPECT_EQ(text_at(grid, 1, 1), "kept");

    notifications().clear();
    SetFocus(grid);
    // The focus comes and goes before any messages are pumped, and the parent must still hear of
    // both, once each and in order.
    SetFocus(other);
    pump();
    EXPECT_EQ(codes_from(grid), (std::vector<int>{GRID_NOTIFY_SETFOCUS, GRID_NOTIFY_KILLFOCUS}));
}

TEST_F(GridTest, PaintsNoChangeWhileRedrawIsOff)
{
    // The grid is painted once before redraw goes off, so the white pixel below is the old picture
    // and not a window that was yet to be drawn.
    pump();
    RECT cell = rect_of(2, 2);
    set_grid_option(grid, GRID_OPTION_REDRAW, 0);
    set_cell_colors(grid, 2, 2, RGB(255, 0, 0), GRID_DEFAULT_COLOR);
    EXPECT_EQ(pixel(grid, cell.left + 3, cell.top + 3), rgb_pixel(255, 255, 255));
    set_grid_option(grid, GRID_OPTION_REDRAW, 1);
    // Turning redraw on has to bring out the colour set in the meantime, with no further change to
    // the cell.
    EXPECT_EQ(pixel(grid, cell.left + 3, cell.top + 3), rgb_pixel(255, 0, 0));
}

TEST_F(GridTest, PaintsHeadersColoursFontsTheCurrentCellAndTheBlock)
{
    // The colours are fixed so that the pixel checks do not hang on the defaults: white behind the
    // cells, and 0x80 grey, which is looked for later as the line at a cell's right edge.
    set_grid_colors(grid, RGB(255, 255, 255), RGB(0x80, 0x80, 0x80));
    set_column_count(grid, 4);
    set_row_count(grid, 6);
    // 24 points are 32 pixels, which gives the letters of the 24-pixel font room in row 2.
    set_row_height(grid, 2, 24.0);
    set_column_width(grid, 4, 4.0);
    set_cell_text(grid, 1, GRID_HEADER, "Town");
    set_cell_colors(grid, 2, 1, RGB(255, 0, 0), RGB(255, 255, 255));
    set_cell_colors(grid, 3, 4, RGB(255, 0, 0), GRID_DEFAULT_COLOR);
    HFONT big = make_font("Arial", 24);
    set_cell_font(grid, 1, 2, big, 0);
    DeleteObject(big);
    set_cell_text(grid, 1, 2, "Big");
    set_cell_text(grid, 2, 2, "Small");
    set_current_cell(grid, 2, 3);
    POINT from{3, 4}, to{4, 5};
    select_block(grid, &from, &to);
    save_screenshot("grid");

    Shot shot = this->shot();
    const COLORREF white = rgb_pixel(255, 255, 255), black = rgb_pixel(0, 0, 0), red = rgb_pixel(255, 0, 0);
    RECT header = rect_of(1, GRID_HEADER);
    EXPECT_EQ(shot.at(grid, header.left + 3, header.top + 2), pixel_of(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(shot.at(grid, header.left, header.top + 2), pixel_of(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(shot.at(grid, header.right - 1, header.top + 2), pixel_of(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_TRUE(shot.any(grid, header.left, header.top, header.right, header.bottom,
                         pixel_of(GetSysColor(COLOR_BTNTEXT))))
        << "the title is drawn";

    RECT coloured = rect_of(2, 1);
    EXPECT_EQ(shot.at(grid, coloured.left + 1, coloured.top + 1), red);
    EXPECT_EQ(shot.at(grid, coloured.right - 1, coloured.top + 1), rgb_pixel(0x80, 0x80, 0x80)) << "a grid line";

    // Two fonts: the big one's letters are taller.
    auto text_rows = [&](const RECT& r) {
        // This counts the pixel lines that have any black in them, a measure of how tall the
        // letters are. The margin of 2 on every side keeps grid lines and cell edges out of the
        // count.
        int rows = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            if (shot.any(grid, r.left + 2, y, r.right - 2, y + 1, black))
                ++rows;
        return rows;
    };
    EXPECT_GT(text_rows(rect_of(1, 2)), text_rows(rect_of(2, 2)) + 3);

    RECT current = rect_of(2, 3);
    // The frame of the current cell is 2 pixels thick: offsets 0 and 1 are black and offset 2 is
    // the cell's white again.
    EXPECT_EQ(shot.at(grid, current.left, current.top + 5), black);
    EXPECT_EQ(shot.at(grid, current.left + 1, current.top + 5), black);
    EXPECT_EQ(shot.at(grid, current.left + 2, current.top + 5), white);

    // The block is inverted: red shows cyan, white black.
    RECT in_block = rect_of(3, 4);
    // Inverting takes each part from 255, so (255, 0, 0) becomes (0, 255, 255).
    EXPECT_EQ(shot.at(grid, in_block.left + 3, in_block.top + 3), rgb_pixel(0, 255, 255));
    RECT plain_in_block = rect_of(4, 5);
    EXPECT_EQ(shot.at(grid, plain_in_block.left + 3, plain_in_block.top + 3), black);
    // This point is level with a row of the block but 10 pixels right of column 4, so the
    // inversion must end with the last column.
    EXPECT_EQ(shot.at(grid, plain_in_block.right + 10, plain_in_block.top + 3), white) << "past the last column";
}

} // namespace
