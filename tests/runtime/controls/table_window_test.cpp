// The table window: its class and creation, painting checked by pixels
// against the drawing rules, the selection marks and the focus, scrolling
// and the scroll bars, and what the content store does for the window.
#include "table_window_fixture.h"

#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>

namespace {

TEST_F(TableWindowTest, ATableObjectGetsItsStyleAndAWindowOfTheTableClass)
{
    int index = add(ObjectKind::Table, "Orders", 0, rect_of(10, 10, 300, 200));
    init_object_properties(m_record, kind_code(ObjectKind::Table), static_cast<int16_t>(index));
    HGLOBAL style = object(index).style;
    ASSERT_NE(style, 0);
    // The size is 337 bytes of style plus 35 for each of 11 column entries: the row-number column
    // and the 10 data columns.
    EXPECT_EQ(GlobalSize(style), 722u);
    EXPECT_EQ(int{style_of(index).row_count}, 10);
    EXPECT_EQ(int{style_of(index).column_count}, 10);
    int captioned = table("Captioned", rect_of(10, 210, 300, 290));
    // The frame option is set before the form opens, so the window is created with it.
    edit_style(captioned, [](TableStyle& s, TableColumn*) { s.frame_options = 2; });
    open_form();

    HWND window = window_of(index);
    ASSERT_NE(window, 0);
    char class_name[16];
    GetClassName(window, class_name, sizeof class_name);
    EXPECT_STREQ(class_name, "ZnlTable");
    EXPECT_EQ(GetDlgCtrlID(window), object(index).id);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(title(window), "Orders");
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(GetModuleHandle(nullptr), "ZnlTable", &wc));
    EXPECT_EQ(wc.style, UINT{CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS});
    EXPECT_EQ(wc.cbWndExtra, 4);
    DWORD styles = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    DWORD wanted = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER;
    EXPECT_EQ(styles & wanted, wanted);
    // WS_CAPTION includes the bit of WS_BORDER, so testing for a nonzero result would pass for a
    // plain border. Comparing the masked value shows that only the border bit is set.
    EXPECT_EQ(styles & WS_CAPTION, WS_BORDER) << "frame option 1 has no caption";
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window_of(captioned), GWL_STYLE)) & WS_CAPTION, DWORD{WS_CAPTION});
    EXPECT_EQ(register_table_class(GetModuleHandle(nullptr)), register_table_class(0)) << "registered once";

    // Moving the window must write its new place back to the object. The table was 290 pixels
    // wide, from 10 to 300, so at left 30 its right edge becomes 320.
    SetWindowPos(window, 0, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT moved = object(index).rect;
    EXPECT_EQ(moved.left, 30);
    EXPECT_EQ(moved.top, 40);
    EXPECT_EQ(moved.right, 320) << "the size stays";
}

TEST_F(TableWindowTest, ATenByTenTablePaintsItsGridTitlesAndRowNumbers)
{
    int index = table("Grid", rect_of(10, 10, 390, 250));
    open_form();
    HWND window = window_of(index);
    capture();

    // The title row takes the place of row 0, so data row r starts at r * ROW and row 3 at pixel
    // 51. The checks below rely on that and on nothing being scrolled.
    RECT title_a = cell(0, 1);
    EXPECT_EQ(pixel(window, title_a.left + 3, 3), button_face()) << "the title row in button face";
    EXPECT_EQ(pixel(window, title_a.left + 3, 0), WHITE) << "its white top line";
    EXPECT_EQ(pixel(window, title_a.left + 3, ROW - 1), BLACK) << "its black bottom line";
    EXPECT_EQ(pixel(window, title_a.left, 5), WHITE) << "each title's white left line";
    EXPECT_EQ(pixel(window, title_a.right - 1, 5), BLACK) << "and black right line";
    // The rectangle leaves out the edge lines, whose black would otherwise be counted as part of
    // the letter.
    EXPECT_GT(count(window, BLACK, rect_of(title_a.left + 2, 2, title_a.right - 2, ROW - 2)), 10) << "the letter A";
    EXPECT_EQ(pixel(window, 0, 3 * ROW + 5), WHITE) << "the row-number column's white left line";
    EXPECT_EQ(pixel(window, NUMBERS - 1, 3 * ROW + 5), BLACK) << "and black right line";
    EXPECT_EQ(pixel(window, 5, 3 * ROW + 3), button_face());
    EXPECT_GT(count(window, BLACK, rect_of(2, 3 * ROW + 2, NUMBERS - 2, 4 * ROW - 2)), 5) << "the number 3";

    RECT c = cell(2, 2);
    EXPECT_EQ(pixel(window, c.right - 1, c.top + 5), GRID) << "vertical grid line left of the boundary";
    EXPECT_EQ(pixel(window, c.left + 5, c.bottom - 1), GRID) << "horizontal grid line above the boundary";
    EXPECT_EQ(pixel(window, c.left + 5, c.top + 5), WHITE) << "an empty cell shows the background";
    // The window has room for more than 10 rows, so painting ends with the row count and not with
    // the client area.
    EXPECT_EQ(int{style_of(index).last_painted_row}, 10);
    RECT client;
    GetClientRect(window, &client);
    // The division rounds up, because a column cut by the edge is painted too. A client width of
    // 360 leaves 320 pixels for data and gives column 4, while 361 gives column 5.
    EXPECT_EQ(int{style_of(index).last_painted_column}, (client.right - NUMBERS + COLUMN - 1) / COLUMN)
        << "the last column reached, cut by the client area";
    expect_reference_image(window, "table_ten_by_ten");
}

// A table that keeps its values whole (a session's rows) draws a value
// holding the data separator in one cell, and the next cell in its place;
// the same text elsewhere splits there.
TEST_F(TableWindowTest, AValueKeptWholeIsDrawnInOneCell)
{
    // Three tables of equal size allow pixel counts to be compared cell by cell. In the split
    // table "A;B" fills cells 2 and 3 and pushes "last" into cell 4, so its third cell differs
    // from that of the other two.
    int whole = table("Whole", rect_of(10, 10, 300, 60), "1\tA;B\tlast");
    int split = table("Split", rect_of(10, 70, 300, 120), "1\tA;B\tlast");
    int plain = table("Plain", rect_of(10, 130, 300, 180), "1\tA\tlast");
    open_form();
    // The mark comes after the content, which the window may have drawn.
    HWND shown = window_of(whole);
    // The first update paints the value split. The second repaints only if keep_table_values_whole
    // has itself made the window need painting, since the test invalidates nothing.
    UpdateWindow(shown);
    keep_table_values_whole(m_record, whole);
    UpdateWindow(shown);
    capture();
    EXPECT_EQ(count(shown, BLACK, cell(1, 3)), count(window_of(plain), BLACK, cell(1, 3))) << "last";
    EXPECT_GT(count(shown, BLACK, cell(1, 2)), count(window_of(split), BLACK, cell(1, 2))) << "A;B, not A";
    EXPECT_NE(count(shown, BLACK, cell(1, 3)), count(window_of(split), BLACK, cell(1, 3))) << "the split shows B";
}

TEST_F(TableWindowTest, GridLinesTitlesAndRowNumbersCanBeOff)
{
    const struct {
        const char* name;
        WORD grid, titles, numbers;
        // Hiding the title row moves the cells up by ROW, and hiding the row numbers moves them
        // left by NUMBERS. The corner is therefore given for each case instead of using cell(),
        // which assumes that both are shown.
        POINT first_cell; // top-left of cell (1, 1)
    } cases[] = {
        {"no grid lines", 0, 1, 1, {NUMBERS, ROW}},
        {"no title row", 1, 0, 1, {NUMBERS, 0}},
        {"no row numbers", 1, 1, 0, {0, ROW}},
        {"none of them", 0, 0, 0, {0, 0}},
    };
    std::vector<int> indexes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The tables are 55 pixels high and start 60 apart, so all four fit on one form without
        // covering each other and a single capture serves them all.
        int index = table("T", rect_of(10, 10 + static_cast<int>(i) * 60, 390, 65 + static_cast<int>(i) * 60),
                          "ab\tcd\r\nef");
        edit_style(index, [&](TableStyle& s, TableColumn*) {
            s.grid_lines = cases[i].grid;
            s.title_row_shown = cases[i].titles;
            s.row_number_column_shown = cases[i].numbers;
        });
        indexes.push_back(index);
    }
    open_form();
    capture();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        HWND window = window_of(indexes[i]);
        POINT o = cases[i].first_cell;
        RECT first = rect_of(o.x, o.y, o.x + COLUMN, o.y + ROW);
        EXPECT_GT(count(window, BLACK, first), 5) << "ab in cell (1, 1)";
        // The first point lies on the cell's right edge away from its bottom line, the second on
        // its bottom edge beyond the text. Without grid lines both must show the background.
        EXPECT_EQ(pixel(window, first.right - 1, first.top + 8), cases[i].grid ? GRID : WHITE);
        EXPECT_EQ(pixel(window, first.left + 60, first.bottom - 1), cases[i].grid ? GRID : WHITE);
        if (!cases[i].titles) {
            EXPECT_EQ(count(window, button_face(), rect_of(NUMBERS + 2, 0, NUMBERS + 60, 3)), 0) << "no title row";
        }
        if (!cases[i].numbers) {
            EXPECT_EQ(count(window, button_face(), rect_of(0, ROW + 2, 30, 2 * ROW)), 0) << "no row-number column";
        }
    }
}

TEST_F(TableWindowTest, AHeadingRowIsFilledWithButtonFaceAndDrawnBold)
{
    // Both rows hold the same text and only the first has the marker byte in front. Any difference
    // in fill, position or amount of ink therefore comes from the marker.
    int index = table("Heads", rect_of(10, 10, 390, 250), "\x03Total\tx\r\nTotal\tx");
    open_form();
    HWND window = window_of(index);
    capture();
    RECT heading = cell(1, 1);
    RECT plain = cell(2, 1);
    EXPECT_EQ(pixel(window, heading.right - 5, heading.top + 2), button_face());
    // The row has text in two cells only, so the fill in cell 3 shows that the heading covers the
    // cells without content too.
    EXPECT_EQ(pixel(window, cell(1, 3).left + 40, heading.top + 2), button_face()) << "every cell of the row";
    EXPECT_EQ(pixel(window, heading.right - 1, heading.top + 2), GRID) << "less the right pixel";
    EXPECT_EQ(pixel(window, heading.left + 5, heading.bottom - 1), GRID) << "and the bottom pixel";
    EXPECT_EQ(pixel(window, plain.right - 5, plain.top + 2), WHITE);
    RECT bold = bounds(window, BLACK, rect_of(heading.left + 1, heading.top + 1, heading.right - 1, heading.bottom - 1));
    RECT normal = bounds(window, BLACK, rect_of(plain.left + 1, plain.top + 1, plain.right - 1, plain.bottom - 1));
    // Equal left edges show that the marker takes up no width. More black pixels for the same
    // letters then mean bold type.
    EXPECT_EQ(bold.left, normal.left) << "the marker byte is not shown";
    EXPECT_GT(count(window, BLACK, heading), count(window, BLACK, plain)) << "bold";
}

TEST_F(TableWindowTest, AColourCodeGivesTheCellItsColoursAndNumbersStandRight)
{
    // The escape byte is followed by the text colour 1 and the background colour 4, and the cell's
    // text is the remaining "12". The literal is split so that the digits do not become part of
    // the hex escape.
    int index = table("Colours", rect_of(10, 10, 390, 250), "\x1b" "1412\tabc\t-5\t12 ab");
    open_form();
    HWND window = window_of(index);
    capture();
    COLORREF red = color_index_to_rgb(1);
    COLORREF yellow = color_index_to_rgb(4);
    RECT c = cell(1, 1);
    EXPECT_EQ(pixel(window, c.left + 3, c.top + 2), yellow);
    EXPECT_EQ(pixel(window, c.right - 1, c.top + 2), GRID) << "filled less the right pixel";
    RECT text = bounds(window, red, c);
    ASSERT_FALSE(IsRectEmpty(&text)) << "12 in red";
    EXPECT_GE(text.left, c.left + COLUMN / 2) << "right-aligned";
    // The text must end 2 to 4 pixels before the cell's right edge, which leaves a little play for
    // the blank margin of the last digit.
    EXPECT_GE(text.right, c.right - 2 - 2);
    EXPECT_LE(text.right, c.right - 2);

    // Only a cell that is a number as a whole stands right: "-5" does, while "12 ab" begins with
    // digits and still stands left.
    const struct {
        int column;
        bool is_right;
    } alignments[] = {{2, false}, {3, true}, {4, false}};
    for (const auto& a : alignments) {
        SCOPED_TRACE(a.column);
        RECT r = cell(1, a.column);
        RECT ink = bounds(window, BLACK, rect_of(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
        ASSERT_FALSE(IsRectEmpty(&ink));
        if (a.is_right) {
            EXPECT_GT(ink.left, r.left + COLUMN / 2);
        } else {
            EXPECT_LE(ink.left, r.left + 4);
        }
    }
}

TEST_F(TableWindowTest, LongCellsAreCutAtTheirCellAndColumnColoursApply)
{
    int index = table("Long", rect_of(10, 10, 390, 250),
                      "a very long text that runs far past its cell\t\r\n12345678901234567890\tblue");
    // The column number is the index as it stands, because entry 0 of the array is the row-number
    // column.
    edit_style(index, [](TableStyle&, TableColumn* columns) { columns[2].color = 3; });
    open_form();
    HWND window = window_of(index);
    capture();
    RECT next = cell(1, 2);
    EXPECT_EQ(count(window, BLACK, rect_of(next.left, next.top + 1, next.right - 1, next.bottom - 1)), 0)
        << "nothing of cell (1, 1) spills into (1, 2)";
    // A number keeps its right alignment when it is too long, so the overflow is on the left and
    // ink starts right at the cell's left edge. Text is cut on the right instead.
    RECT numbers = bounds(window, BLACK, cell(2, 1));
    EXPECT_LT(numbers.left, cell(2, 1).left + 4) << "a number longer than its cell is cut at its left";
    EXPECT_GT(count(window, color_index_to_rgb(3), cell(2, 2)), 5) << "column 2 draws in colour 3";
}

// A BMP made by netpbm: the left half red, the right half blue.
std::string make_bmp(const testing_support::TempDir& dir)
{
    std::string ppm = dir.file("pic.ppm");
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n20 10\n255\n";
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            out << (x < 10 ? std::string("\xff\x00\x00", 3) : std::string("\x00\x00\xff", 3));
    // The file must be closed before the converter runs, or the last pixels could still be in the
    // stream's buffer.
    out.close();
    std::string command = "ppmtobmp '" + ppm + "' > '" + dir.file("PIC.BMP") + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return dir.dos_file("PIC.BMP");
}

TEST_F(TableWindowTest, APictureCellDrawsTheFileItsBracesName)
{
    testing_support::TempDir dir;
    std::string bmp = make_bmp(dir);
    int index = table("Pictures", rect_of(10, 10, 390, 250), "{" + bmp + "}\t{NOSUCH.BMP}");
    open_form();
    HWND window = window_of(index);
    capture();
    RECT c = cell(1, 1);
    // The halves have different colours, so their bounds show that the picture is neither mirrored
    // nor scaled, which a count of pixels would not.
    RECT red = bounds(window, RGB(255, 0, 0), c);
    RECT blue = bounds(window, RGB(0, 0, 255), c);
    ASSERT_FALSE(IsRectEmpty(&red));
    ASSERT_FALSE(IsRectEmpty(&blue));
    EXPECT_EQ(red.right, blue.left) << "red left of blue";
    EXPECT_EQ(blue.right - red.left, 20) << "drawn at its size, it fits";
    // The text rectangle is 2 pixels in from each side and loses one more for the grid line: 80 -
    // 4 - 1 leaves 75. A picture 20 pixels wide has 55 to spare, half of which is 27, so it starts
    // 29 pixels into the cell.
    EXPECT_EQ(red.left, c.left + 2 + (COLUMN - 4 - 1 - 20) / 2) << "centred in the text rectangle";
    RECT missing = cell(1, 2);
    EXPECT_EQ(count(window, BLACK, rect_of(missing.left, missing.top, missing.right - 1, missing.bottom - 1)), 0)
        << "a file that does not load draws nothing, not its name";
}

// A caption, a heading row, colour codes, a picture, numbers, long texts,
// a coloured column and a selection, as the reference images show them.
TEST_F(TableWindowTest, EveryFeatureTogetherMatchesTheReferenceImages)
{
    testing_support::TempDir dir;
    std::string bmp = make_bmp(dir);
    // The two characters after an escape byte are its colour code, so these cells show "12%" and
    // "negative". The blanks around "East" must not move its text.
    int shown = table("Everything", rect_of(10, 10, 390, 150),
                      "\x03Region\tSales\tShare\r\n"
                      "North\t1234.50\t\x1b" "2712%\r\n"
                      "South and far beyond the edge\t-17\t{" + bmp + "}\r\n"
                      "  East  \t\x1b" "F0negative\t3");
    edit_style(shown, [](TableStyle& s, TableColumn* columns) {
        s.frame_options = 2;
        s.selected_row = 2;
        s.selected_column = 2;
        columns[3].color = 11;
        // Wider than the standard column, this one moves all that follow, so the cell() rectangles
        // do not fit this table. It is compared as a whole image, with its frame and scroll bars.
        columns[1].width = 120;
    });
    int bare = table("Bare", rect_of(10, 160, 390, 260), "a\tb\r\nc\td");
    edit_style(bare, [](TableStyle& s, TableColumn*) {
        s.title_row_shown = 0;
        s.row_number_column_shown = 0;
        s.grid_lines = 0;
        s.selected_row = 0;
        s.selected_column = 2;
    });
    open_form();
    expect_reference_image(window_of(shown), "table_every_feature");
    expect_reference_image(window_of(bare), "table_without_grid_titles_or_numbers");
}

TEST_F(TableWindowTest, AFocusableTableShowsItsSelectionOnlyWhileFocused)
{
    int fixed = table("Fixed", rect_of(10, 10, 390, 120));
    int focusable = table("Focusable", rect_of(10, 130, 390, 240));
    int other = add(ObjectKind::EditBox, "Other", 0, rect_of(10, 245, 100, 265));
    // The edit box is there to hold the focus while the focusable table must not have it.
    init_object_properties(m_record, kind_code(ObjectKind::EditBox), static_cast<int16_t>(other));
    // This flag alone separates the two tables. The one without it cannot take the focus and shows
    // its selection all the time.
    set_flags(focusable, OBJECT_SELECTABLE);
    for (int index : {fixed, focusable})
        edit_style(index, [](TableStyle& s, TableColumn*) {
            s.selected_row = 2;
            s.selected_column = 1;
        });
    open_form();
    SetFocus(window_of(other));
    pump_input();
    capture();
    RECT c = cell(2, 1);
    EXPECT_EQ(pixel(window_of(fixed), c.left + 5, c.top + 5), BLACK) << "inverted white";
    EXPECT_EQ(pixel(window_of(fixed), c.right - 1, c.top + 5), GRID) << "less its rightmost pixel column";
    EXPECT_EQ(pixel(window_of(focusable), c.left + 5, c.top + 5), WHITE);
    EXPECT_NE(pixel(window_of(focusable), 5, c.top + 3), button_face()) << "the row number's mark shows always";

    SetFocus(window_of(focusable));
    pump_input();
    capture();
    EXPECT_EQ(pixel(window_of(focusable), c.left + 5, c.top + 5), BLACK) << "shown on focus";
    // The selection is drawn by inverting, and inverting twice restores the white. The focus
    // change and a full painting must each leave it inverted exactly once.
    repaint(window_of(focusable));
    EXPECT_EQ(pixel(window_of(focusable), c.left + 5, c.top + 5), BLACK) << "and painted while focused";
    SetFocus(window_of(other));
    pump_input();
    capture();
    EXPECT_EQ(pixel(window_of(focusable), c.left + 5, c.top + 5), WHITE) << "hidden when the focus goes";
}

TEST_F(TableWindowTest, ScrollCodesMoveTheFirstVisibleRowAndColumn)
{
    std::string content;
    for (int r = 1; r <= 30; ++r)
        content += std::to_string(r) + "\tx\ty\r\n";
    int index = table("Scrolled", rect_of(10, 10, 390, 250), content);
    edit_style(index, [](TableStyle& s, TableColumn* columns) {
        s.column_count = 10;
        // A first column of another width makes the horizontal scroll distance depend on which
        // column leaves the view.
        columns[1].width = 50;
    });
    open_form();
    HWND window = window_of(index);
    const struct {
        UINT message;
        WORD code;
        WORD thumb;
        int row, column;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 2, 1},  {WM_VSCROLL, SB_PAGEDOWN, 0, 10, 1}, {WM_VSCROLL, SB_LINEUP, 0, 9, 1},
        {WM_VSCROLL, SB_THUMBTRACK, 20, 9, 1}, {WM_VSCROLL, SB_THUMBPOSITION, 20, 20, 1},
        {WM_VSCROLL, SB_BOTTOM, 0, 30, 1},   {WM_VSCROLL, SB_PAGEDOWN, 0, 30, 1}, {WM_VSCROLL, SB_PAGEUP, 0, 22, 1},
        {WM_VSCROLL, SB_TOP, 0, 1, 1},       {WM_HSCROLL, SB_LINEDOWN, 0, 1, 2},  {WM_HSCROLL, SB_PAGEDOWN, 0, 1, 10},
        {WM_HSCROLL, SB_LINEUP, 0, 1, 9},    {WM_HSCROLL, SB_TOP, 0, 1, 1},       {WM_HSCROLL, SB_THUMBPOSITION, 3, 1, 3},
        {WM_HSCROLL, SB_LINEUP, 0, 1, 2},    {WM_VSCROLL, SB_PAGEDOWN, 0, 9, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.message << " " << s.code);
        std::vector<uint32_t> before;
        SendMessage(window, s.message, s.code, MAKELONG(s.thumb, 0));
        EXPECT_EQ(int{style_of(index).first_visible_row}, s.row);
        EXPECT_EQ(int{style_of(index).first_visible_column}, s.column);
        EXPECT_EQ(GetScrollPos(window, SB_VERT), s.row);
        EXPECT_EQ(GetScrollPos(window, SB_HORZ), s.column);
        capture();
        before = m_pixels;
        // Scrolling may shift the old pixels and paint only the strip that is uncovered. A full
        // painting is taken as the measure, so a wrong distance or a strip left unpainted shows as
        // a difference.
        repaint(window);
        EXPECT_EQ(before, m_pixels) << "the scrolled pixels and the uncovered part equal a whole painting";
    }
}

TEST_F(TableWindowTest, WithoutRowsOrColumnsABarHidesAndTheTableRefusesTheFocus)
{
    int empty = table("Empty", rect_of(10, 10, 390, 120));
    int full = table("Full", rect_of(10, 130, 390, 240));
    // The creation style counts 10 rows even without content, which is what the other table keeps.
    // Detaching brings this one to 0.
    table_set_content(m_record, empty, 0, TABLE_DETACH);
    for (int index : {empty, full})
        set_flags(index, OBJECT_SELECTABLE);
    open_form();
    int low = -1;
    int high = -1;
    GetScrollRange(window_of(empty), SB_VERT, &low, &high);
    EXPECT_EQ(high, 0) << "0 rows: the vertical bar is hidden";
    GetScrollRange(window_of(empty), SB_HORZ, &low, &high);
    EXPECT_EQ(high, 10) << "the columns keep theirs";
    GetScrollRange(window_of(full), SB_VERT, &low, &high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 10);
    EXPECT_FALSE(table_accepts_focus(object(empty)));
    EXPECT_TRUE(table_accepts_focus(object(full)));

    click_at(in_form(window_of(empty), 100, 30));
    EXPECT_NE(GetFocus(), window_of(empty)) << "a click gives it no focus";
    click_at(in_form(window_of(full), 100, 30));
    EXPECT_EQ(GetFocus(), window_of(full));

    edit_style(full, [](TableStyle& s, TableColumn*) {
        s.scroll_forced = 0;
        s.control.option_95 = 1;
    });
    // Editing the style record directly tells the window nothing, so the bars must be updated by
    // hand here.
    update_table_scrollbars(window_of(full), TRUE);
    GetScrollRange(window_of(full), SB_VERT, &low, &high);
    EXPECT_EQ(high, 0) << "vertical scrolling is off";
    GetScrollRange(window_of(full), SB_HORZ, &low, &high);
    EXPECT_EQ(high, 10);
}

TEST_F(TableWindowTest, CountChangesUpdateTheBarsAndFilePositionsAreClamped)
{
    int index = table("Counts", rect_of(10, 10, 390, 250), "a\r\nb\r\nc");
    // These positions lie outside 3 rows and 10 columns, as a saved form might contain them, and
    // opening the form must bring them into range. As a WORD, -3 is 65533, yet it becomes 0 and
    // not 10, so it is read as a negative number.
    edit_style(index, [](TableStyle& s, TableColumn*) {
        s.first_visible_row = 50;
        s.first_visible_column = 40;
        s.selected_row = 70;
        s.selected_column = static_cast<WORD>(-3);
    });
    open_form();
    HWND window = window_of(index);
    TableStyle s = style_of(index);
    EXPECT_EQ(int{s.first_visible_row}, 3);
    EXPECT_EQ(int{s.first_visible_column}, 10);
    EXPECT_EQ(int{s.selected_row}, 3);
    EXPECT_EQ(int{s.selected_column}, 0);

    int low = 0;
    int high = 0;
    // From here on the bars must follow each edit without a call from the test: row 12 raises the
    // 3 rows to 12, title 14 raises the 10 columns to 14, and the deletions take one off each.
    table_set_cell(m_form, index, 12, 1, "new");
    GetScrollRange(window, SB_VERT, &low, &high);
    EXPECT_EQ(high, 12);
    table_set_cell(m_form, index, 0, 14, "N");
    GetScrollRange(window, SB_HORZ, &low, &high);
    EXPECT_EQ(high, 14);
    table_delete_columns(m_form, index, 1);
    GetScrollRange(window, SB_HORZ, &low, &high);
    EXPECT_EQ(high, 13);
    table_set_cell(m_form, index, 2, 1, "\b");
    GetScrollRange(window, SB_VERT, &low, &high);
    EXPECT_EQ(high, 11);

    // The command travels in the high word of lParam. Freeing the content leaves 0 rows, which
    // hides the vertical bar.
    SendMessage(window, TABLE_COMMAND, 0, MAKELONG(0, TABLE_FREE));
    GetScrollRange(window, SB_VERT, &low, &high);
    EXPECT_EQ(high, 0) << "an owner command updates the bars";
}

TEST_F(TableWindowTest, FortyThousandRowsKeepEveryRowAndCountAtMost32767)
{
    std::string content;
    // The number of rows goes beyond the largest signed 16-bit value, 32767. The style's count
    // stops there while the index covers all the rows, so cell 40000 can still be read, though
    // scrolling to the bottom ends at row 32767.
    for (int r = 1; r <= 40000; ++r)
        content += "r" + std::to_string(r) + "\r\n";
    int index = table("Big", rect_of(10, 10, 390, 250), content);
    EXPECT_EQ(int{style_of(index).row_count}, 32767);
    open_form();
    EXPECT_EQ(table_find_in_column(m_form, index, 32767, 1, "r32767"), 32767);
    HGLOBAL last = table_get_cell(m_form, index, 40000, 1, FALSE);
    ASSERT_NE(last, 0) << "every row still reads";
    LockedBlock<const char> cell_text(last);
    EXPECT_STREQ(cell_text.get(), "r40000");
    SendMessage(window_of(index), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(int{style_of(index).first_visible_row}, 32767);
    GlobalFree(last);
}

TEST_F(TableWindowTest, SearchesCompareWholeCellsBeyond255Characters)
{
    std::string long_cell(300, 'x');
    // The digits replace the last 10 of 300 characters, so the first 255 are the same in both
    // rows. A comparison cut off at 255 would find row 1 for the long text and row 2 for the short
    // one.
    long_cell.replace(290, 10, "0123456789");
    std::string first_255 = long_cell.substr(0, 255);
    int index = table("Search", rect_of(10, 10, 390, 250), first_255 + "\r\n" + long_cell);
    open_form();
    EXPECT_EQ(table_find_in_column(m_form, index, 1, 1, long_cell.c_str()), 2);
    EXPECT_EQ(table_find_in_column(m_form, index, 2, 1, first_255.c_str()), 0) << "not by its first 255";
    EXPECT_EQ(table_find_in_row(m_form, index, 2, 1, first_255.c_str()), 0);
    // The list of values needs a zero after each value, and the one appended here belongs to the
    // data, apart from the terminator that c_str adds.
    std::string values = long_cell + '\0';
    const int columns[] = {1};
    EXPECT_EQ(table_find_row_by_columns(m_form, index, 1, values.c_str(), columns), 2);
}

} // namespace
