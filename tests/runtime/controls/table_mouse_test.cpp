// The mouse in a table window, injected on the headless display: selecting
// cells and columns, resizing columns, clicks and double clicks that run the
// object's action with the cell's text, drags onto objects of the same form
// and onto other form windows, and what goes on to the form window.
#include "table_window_fixture.h"

#include "win/resources.h"

namespace {

using platform::MouseButton;

// These are bits of an object's event mask. A table given DOUBLE_CLICK alone does not run its
// action on a single click.
constexpr WORD CLICK = 1;
constexpr WORD DOUBLE_CLICK = 2;
constexpr WORD DROP = 32;

// Points are given in the table's own client coordinates, and in_form turns them into the form's,
// which the mouse helpers take. Press and release are separate so that a test can move and look at
// the screen between them.
class TableMouse : public TableWindowTest {
protected:
    void press_at(HWND table, int x, int y)
    {
        // The button acts where the pointer is, so the move comes first.
        mouse_to(in_form(table, x, y));
        mouse_button(true);
    }
    void release_at(HWND table, int x, int y)
    {
        // The move to the release point is itself part of a drag and brings it to its final
        // position before the button comes up.
        mouse_to(in_form(table, x, y));
        mouse_button(false);
    }
    void click_cell(HWND table, int row, int column)
    {
        RECT c = cell(row, column);
        click_at(in_form(table, c.left + 10, c.top + 5));
    }
    std::pair<int, int> selection(int index)
    {
        TableStyle s = style_of(index);
        return {static_cast<int16_t>(s.selected_row), static_cast<int16_t>(s.selected_column)};
    }
    // Loading the same cursor from the same module again gives the same handle, so the result can
    // be compared with GetCursor().
    HCURSOR program_cursor(LPCSTR name) { return LoadCursor(GetModuleHandle(nullptr), name); }
};

TEST_F(TableMouse, ATitleSelectsItsColumnACellItselfAndAPointOutsideNothing)
{
    int index = table("Pick", rect_of(10, 10, 390, 250), "a\tb\r\nc\td\r\ne\tf");
    set_flags(index, OBJECT_SELECTABLE);
    open_form();
    HWND window = window_of(index);
    click_cell(window, 2, 1);
    EXPECT_EQ(selection(index), std::make_pair(2, 1));
    EXPECT_EQ(GetFocus(), window) << "the click gave the table the focus";
    capture();
    EXPECT_EQ(pixel(window, cell(2, 1).left + 3, cell(2, 1).top + 3), BLACK) << "the cell's mark";

    // Row 0 stands for the title row. A click there selects row 0 with the column's number, which
    // means the whole column.
    click_at(in_form(window, cell(0, 2).left + 20, 5));
    EXPECT_EQ(selection(index), std::make_pair(0, 2)) << "the whole column B";
    capture();
    EXPECT_NE(pixel(window, cell(0, 2).left + 5, 5), button_face()) << "the title's mark shows";
    EXPECT_EQ(pixel(window, cell(2, 1).left + 3, cell(2, 1).top + 3), WHITE) << "the cell's mark is gone";

    // The table has three rows, so row 5 is empty space; the click there clears the selection to
    // (0, 0) instead of leaving the old one.
    click_cell(window, 5, 1);
    EXPECT_EQ(selection(index), std::make_pair(0, 0)) << "below the last row";
    capture();
    EXPECT_EQ(pixel(window, cell(0, 2).left + 5, 5), button_face()) << "no mark is left";
    // A point 10 pixels from the left lies in the row-number column, beside row 2.
    click_at(in_form(window, 10, cell(2, 1).top + 5));
    EXPECT_EQ(selection(index), std::make_pair(0, 0)) << "a row number is no cell";
}

TEST_F(TableMouse, DraggingABorderResizesTheColumnButNeverBelowZero)
{
    int index = table("Widths", rect_of(10, 10, 390, 250), "a\tb\tc");
    open_form();
    HWND window = window_of(index);
    int border = NUMBERS + COLUMN; // between A and B
    // One pixel beside the border still counts as on it, while 20 pixels away does not.
    mouse_to(in_form(window, border + 1, 30));
    EXPECT_EQ(GetCursor(), program_cursor("WIDCUR")) << "over a border";
    mouse_to(in_form(window, border + 20, 30));
    EXPECT_NE(GetCursor(), program_cursor("WIDCUR"));

    press_at(window, border - 2, 30);
    // The press was at border - 2 and the pointer is now at border - 40, a move of 38 pixels. The
    // line keeps its distance to the pointer and so goes from border - 1 to border - 1 - 38.
    mouse_to(in_form(window, border - 40, 30));
    capture();
    EXPECT_EQ(pixel(window, border - 1 - 38, 60), BLACK) << "the inverted line moved as the mouse did";
    EXPECT_EQ(pixel(window, border - 1, 60), GRID) << "and left the border";
    // From the press at border - 2 this is 148 pixels to the left, more than the column's width of
    // 80, so the width stops at 0 and does not turn negative.
    release_at(window, border - 150, 30);
    EXPECT_EQ(column_width(index, 1), 0) << "past its left edge";
    EXPECT_EQ(selection(index), std::make_pair(0, 0)) << "a border press selects nothing";

    // Column A is 0 wide now: C's right edge is at 40 + 2 x 80.
    press_at(window, NUMBERS + 2 * COLUMN, 30);
    // The press was on C's right edge at x = 200 and the release is 25 pixels further on, so C
    // grows from 80 to 105.
    release_at(window, NUMBERS + 2 * COLUMN + 25, 30);
    EXPECT_EQ(column_width(index, 3), COLUMN + 25);
    press_at(window, NUMBERS - 1, 30);
    release_at(window, NUMBERS + 50, 30);
    EXPECT_EQ(column_width(index, 0), NUMBERS) << "the row-number column is never resized";
}

TEST_F(TableMouse, AClickRunsTheActionWithTheCellTextAndAPictureCellGivesItsName)
{
    int index = table("Clicks", rect_of(10, 10, 390, 250), "plain text\t{C:\\PICS\\LOGO.BMP}", CLICK, "none");
    open_form();
    HWND window = window_of(index);
    click_cell(window, 1, 1);
    EXPECT_EQ(title(), "plain text");
    click_cell(window, 1, 2);
    EXPECT_EQ(title(), "C:\\PICS\\LOGO.BMP") << "without its braces";
    // The title still shows the picture's name from the click before, so an empty title proves
    // that the action ran for this cell too and was not skipped.
    click_cell(window, 3, 1);
    EXPECT_EQ(title(), "") << "an empty cell passes an empty text";
}

TEST_F(TableMouse, ADoubleClickRunsTheDoubleClickEvent)
{
    int index = table("Double", rect_of(10, 10, 390, 250), "twice", DOUBLE_CLICK, "none");
    open_form();
    HWND window = window_of(index);
    click_cell(window, 1, 1);
    // The title is where the action's argument shows, so an unchanged "Form" means that the action
    // did not run.
    EXPECT_EQ(title(), "Form") << "a single click is not in the mask";
    // Both clicks queued at once, well within the double-click time, away
    // from the first one.
    POINT p = on_screen(window, cell(1, 1).left + 40, cell(1, 1).top + 5);
    platform::inject_mouse_move(p.x, p.y);
    // Down, up, down, up at one point without a pump in between, so the second press follows the
    // first directly.
    for (bool is_down : {true, false, true, false})
        platform::inject_mouse_button(MouseButton::Left, is_down);
    pump_input();
    EXPECT_EQ(title(), "twice");
}

TEST_F(TableMouse, ADragOntoAnotherObjectOfTheFormRunsTheDropWithItsName)
{
    int index = table("Source", rect_of(10, 10, 200, 250), "row one", DROP, "none");
    set_flags(index, OBJECT_DRAG_SOURCE);
    // The table ends at x = 200 and this rectangle starts at 250, so the drop at (300, 100) falls
    // in its middle and well outside the source.
    add(ObjectKind::Rectangle, "Target", 0, rect_of(250, 50, 350, 150));
    open_form();
    HWND window = window_of(index);
    RECT c = cell(1, 1);
    press_at(window, c.left + 5, c.top + 5);
    mouse_to(POINT{300, 100});
    EXPECT_EQ(GetCursor(), program_cursor(MAKEINTRESOURCE(92))) << "the drag cursor";
    mouse_button(false);
    EXPECT_EQ(title(), "Target");

    // Released on the table itself, the drag is a click.
    SetWindowText(m_form, "Form");
    // The title was set back to "Form" just above, so any action run by this second drag would
    // show.
    press_at(window, c.left + 40, c.top + 5);
    mouse_to(in_form(window, c.left + 30, c.top + 20));
    mouse_button(false);
    EXPECT_EQ(title(), "Form") << "no drop on the source, and its mask has no click";
}

TEST_F(TableMouse, ADragOntoAnotherFormWindowHandsItTheSourceCellAndTheCellUnderThePoint)
{
    int source = table("Source", rect_of(10, 10, 390, 250), "a\tb\r\nc\td");
    set_flags(source, OBJECT_DRAG_SOURCE);
    open_form();
    // The second form needs a record of its own, and the index in dest counts within that record
    // and not within the first form's.
    HGLOBAL other_record = new_record();
    int dest = table("Dest", rect_of(10, 10, 390, 250), "1\t2\r\n3\t4\r\n5\t6", 0, nullptr, &other_record);
    HWND other = open_window(&other_record, 520, 100);
    HWND dest_window = window_of(dest, other_record);
    HWND window = window_of(source);

    RECT from = cell(2, 1);
    press_at(window, from.left + 5, from.top + 5);
    EXPECT_EQ(selection(source), std::make_pair(2, 1));
    RECT to = cell(3, 2);
    // The target lies in another form window, so the point is worked out in screen coordinates and
    // injected directly; mouse_to takes points of the first form.
    POINT target = on_screen(dest_window, to.left + 5, to.top + 5);
    platform::inject_mouse_move(target.x, target.y);
    pump_input();
    mouse_button(false);
    pump_input();

    DragRecord record{};
    // The record is filled when the call returns 1, so the test stops here if there was no drop to
    // read.
    ASSERT_EQ(get_last_drop_record(0, &record), 1);
    EXPECT_STREQ(record.source_name, "Source");
    // The source cell (2, 1) and the target cell (3, 2) differ in both row and column, so mixing
    // up the two cells would be noticed.
    EXPECT_EQ(int{record.source_row}, 2);
    EXPECT_EQ(int{record.source_column}, 1);
    EXPECT_EQ(record.target_window, other);
    EXPECT_STREQ(record.target_name, "Dest");
    EXPECT_EQ(int{record.drop_row}, 3);
    EXPECT_EQ(int{record.drop_column}, 2);
}

TEST_F(TableMouse, WhatTheTableDoesNotTakeGoesToTheFormInItsCoordinates)
{
    int main = add_main(16);
    int index = table("Right", rect_of(10, 10, 390, 250), "a");
    open_form();
    click_at(in_form(window_of(index), 50, 50), MouseButton::Right);
    PostedEvents events = posted();
    // The event is searched for and the list not compared as a whole, so other events may stand
    // beside it.
    EXPECT_NE(std::find(events.begin(), events.end(), PostedEvent{main, 20}), events.end())
        << "the form's right-button event";
}

} // namespace
