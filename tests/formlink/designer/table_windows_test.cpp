// Table windows of the design area: opened from "SQLLIST" with their
// columns, placed row by row, listed in HIDDEN_TABLE_FORM, refused twice
// and beyond the design's 80, arranged by Cascade and Tile, and cleared.
#include "designer_driving.h"

#include "shell/shell.h"
#include "support/test_databases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace formlink_testing;
using testing_support::Content;
using testing_support::Engine;
using testing_support::TestDatabase;

// The table windows of the design, in HIDDEN_TABLE_FORM's order.
std::vector<HWND> table_windows(HWND main)
{
    // Column 2 of each row holds the window handle as a decimal number; rows follow the order of
    // opening.
    std::vector<HWND> windows;
    int rows = api_get_row_count(main, "HIDDEN_TABLE_FORM");
    for (int row = 1; row <= rows; ++row)
        windows.push_back(static_cast<HWND>(std::stoul(cell(main, "HIDDEN_TABLE_FORM", row, 2))));
    return windows;
}

std::vector<std::pair<int, int>> places_of(const std::vector<HWND>& windows)
{
    // Pairs can be compared with ==, and GoogleTest prints them when a comparison fails.
    std::vector<std::pair<int, int>> places;
    for (HWND window : windows) {
        POINT p = place_of(window);
        places.emplace_back(p.x, p.y);
    }
    return places;
}

using Places = std::vector<std::pair<int, int>>;

// Starts the designer on the sample database with no table window open; each test opens the ones
// it needs.
class TableWindows : public testing::Test {
protected:
    void SetUp() override
    {
        answer_logon(driver, database.connect_texts());
        ASSERT_TRUE(driver.start(designer_start()));
        main = driver.form("formlink");
        ASSERT_NE(main, 0);
    }
    // Positions count from 0: customer, dept, emp, orders. All double clicks are queued first and
    // carried out by the one run() at the end.
    void open_items(std::initializer_list<int> items)
    {
        for (int item : items)
            double_click_item(driver, "formlink", "SQLLIST", item);
        driver.run();
    }

    TestDatabase database{Engine::Sqlite, Content::Sample};
    FormDriver driver;
    HWND main = 0;
};

TEST_F(TableWindows, EachOpensWithTheTablesColumnsAndARowOfHiddenTableForm)
{
    open_items({0, 1, 2}); // customer, dept, emp
    std::vector<HWND> windows = table_windows(main);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(designer().table_window_count, 3);
    EXPECT_EQ(designer().opened_since_clear, 3);
    EXPECT_EQ(designer().is_dirty, 1);

    HWND emp = windows[2];
    char title[64] = "";
    GetWindowText(emp, title, sizeof title);
    EXPECT_STREQ(title, "emp");
    // The list must hold the table's columns in their own order and without any key mark, so the
    // catalog's answer can be compared with it directly.
    EXPECT_EQ(list_items(control_of(emp, "ID_LIST")), first_cells(database.tool("select name from pragma_table_info('emp');")));
    const struct {
        int column;
        std::string text;
    } cells[] = {{1, "emp"}, {2, std::to_string(static_cast<unsigned>(emp))}, {3, "1"}, {4, "emp"}, {8, "0"}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(cell(main, "HIDDEN_TABLE_FORM", 3, c.column), c.text);
    }
    // Beside each other from x 20, each its width plus 60 further on.
    RECT r{};
    GetWindowRect(emp, &r);
    // The step is measured from emp's window and used for all three places, so the check also
    // relies on the windows being equally wide.
    int step = r.right - r.left + 60;
    EXPECT_EQ(places_of(windows), (Places{{20, 5}, {20 + step, 5}, {20 + 2 * step, 5}}));
}

TEST_F(TableWindows, AnOwnersTableGetsThePanelNameAfterThePoint)
{
    // A catalog entry with an owner, as a server with schemas lists it.
    api_add_item(main, "SQLLIST", "OWNER.ORDERS");
    // The added entry stands behind the four sample tables, at position 4.
    open_items({4});
    ASSERT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 1);
    EXPECT_EQ(cell(main, "HIDDEN_TABLE_FORM", 1, 1), "OWNER.ORDERS");
    // Column 1 keeps the name with its owner, and only column 4, the panel name, is cut at the
    // point.
    EXPECT_EQ(cell(main, "HIDDEN_TABLE_FORM", 1, 4), "ORDERS");
}

TEST_F(TableWindows, ATableOpenedTwiceInAnotherCaseIsRefusedButMarksTheDesignChanged)
{
    open_items({2});
    api_add_item(main, "SQLLIST", "EMP");
    // Opening emp has set the flag already; cleared here, it shows that the refused attempt sets
    // it again.
    designer().is_dirty = 0;
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    // Position 4 is the added "EMP", while the open window is "emp" from position 2, so the names
    // must be compared without regard to case.
    open_items({4});
    ASSERT_EQ(boxes_since(boxes), std::vector<std::string>{"A table can only be used once!"});
    EXPECT_EQ(platform::shown_message_boxes().back().caption, "Quenloft");
    // The whole mask is compared, because a style with only some of its bits set would give a
    // value other than zero as well.
    EXPECT_EQ(platform::shown_message_boxes().back().style & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 1);
    EXPECT_EQ(designer().table_window_count, 1);
    EXPECT_EQ(designer().is_dirty, 1);
}

TEST_F(TableWindows, ANarrowDesignAreaWrapsToANewRowAndClearStartsOver)
{
    open_items({0});
    size_t boxes = platform::shown_message_boxes().size();
    command(driver, "ID_WINCLEAR").run();
    // The design was changed by the opening, yet Clear asks no question; it also leaves the design
    // marked as unchanged.
    EXPECT_TRUE(boxes_since(boxes).empty());
    EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 0);
    EXPECT_EQ(driver.form("listwnd"), 0);
    EXPECT_EQ(designer().table_window_count, 0);
    EXPECT_EQ(designer().is_dirty, 0);

    // Room for two windows in a row, not three.
    driver.then([&] { SetWindowPos(main, 0, 0, 0, 450, 560, SWP_NOMOVE | SWP_NOZORDER); }).run();
    open_items({0, 1, 2});
    std::vector<HWND> windows = table_windows(main);
    ASSERT_EQ(windows.size(), 3u);
    RECT r{}, area{};
    GetWindowRect(windows[0], &r);
    GetClientRect(designer().design_area, &area);
    int step = r.right - r.left + 60, height = r.bottom - r.top;
    // These two conditions check the test's own setup: a second window's place must lie inside the
    // area and a third's outside, or the wrap would not be tried at all.
    ASSERT_LE(20 + step, area.right);
    ASSERT_GT(20 + 2 * step, area.right);
    // The first window is at 20,5 again, although one was opened before Clear, so the placement
    // was reset too. The third goes back to x 20, one window height plus 20 further down.
    EXPECT_EQ(places_of(windows), (Places{{20, 5}, {20 + step, 5}, {20, 5 + height + 20}}));
}

TEST_F(TableWindows, CascadeAndTilePlaceTheWindowsInTheirOrder)
{
    open_items({0, 1, 2});
    std::vector<HWND> windows = table_windows(main);
    ASSERT_EQ(windows.size(), 3u);
    command(driver, "IDM_CASCADE").run();
    // Each window is 10 to the right and 22 below the one before, starting at 10,17: x is 10, 20,
    // 30 and y is 17, 39, 61.
    EXPECT_EQ(places_of(windows), (Places{{10, 17}, {20, 39}, {30, 61}}));

    RECT r{}, area{};
    GetWindowRect(windows[0], &r);
    GetClientRect(designer().design_area, &area);
    int width = r.right - r.left, height = r.bottom - r.top;
    command(driver, "IDM_TILE").run();
    // Tile starts at x 10 and leaves 50 between the windows, where opening them starts at x 20 and
    // leaves 60.
    EXPECT_EQ(places_of(windows), (Places{{10, 5}, {10 + width + 50, 5}, {10 + 2 * (width + 50), 5}}));

    // A design area too narrow for the third: it starts a row of its own.
    driver.then([&] { SetWindowPos(main, 0, 0, 0, 2 * width + 110, 560, SWP_NOMOVE | SWP_NOZORDER); }).run();
    GetClientRect(designer().design_area, &area);
    // Both sides are checked after the resize, since the area's width depends on the main form's
    // frame and not only on the width asked for.
    ASSERT_LE(10 + (width + 50) + width, area.right);
    ASSERT_GT(10 + 2 * (width + 50) + width, area.right);
    command(driver, "IDM_TILE").run();
    EXPECT_EQ(places_of(windows), (Places{{10, 5}, {10 + width + 50, 5}, {10, 5 + height + 20}}));
}

TEST_F(TableWindows, WithoutTableWindowsTheArrangingCommandsOnlyWarn)
{
    // Each command is paired with the exact text of its warning, spelled as the designer shows it.
    const struct {
        const char* item;
        const char* warning;
    } commands[] = {
        {"IDM_CASCADE", "No tables avaliable to CASCADE!"},
        {"IDM_TILE", "No tables avaliable to TILE!"},
        {"IDM_DEFINE_FORM", "You cannot define a form before selecting tables!"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        size_t boxes = platform::shown_message_boxes().size();
        size_t beeps = platform::message_beeps().size();
        driver.answer_message_box(IDOK);
        command(driver, c.item).run();
        EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{c.warning});
        EXPECT_EQ(platform::shown_message_boxes().back().caption, "Quenloft");
        // An ASSERT, because the next line reads the entry at this index, which exists only if a
        // beep was added.
        ASSERT_GT(platform::message_beeps().size(), beeps);
        EXPECT_EQ(platform::message_beeps()[beeps], 0u) << "the designer's own beep before the box";
        // The last command would open "genform"; after the warning it must not.
        EXPECT_EQ(driver.form("genform"), 0);
    }
}

TEST_F(TableWindows, NewAsksNothingOnACleanDesignAndTheResetCommandLeavesUntitled)
{
    size_t boxes = platform::shown_message_boxes().size();
    command(driver, "IDM_F_NEW").run();
    EXPECT_TRUE(boxes_since(boxes).empty());
    // New leaves "Untitled.ZFD" and the reset command plain "Untitled"; both names have to count
    // as a design without a file.
    EXPECT_EQ(driver.caption("formlink"), "Untitled.ZFD");
    command(driver, "IDM_F_UNTITLED").run();
    EXPECT_TRUE(boxes_since(boxes).empty());
    EXPECT_EQ(driver.caption("formlink"), "Untitled");
    EXPECT_STREQ(designer().design_name, "Untitled");

    // An untitled design has no file yet: Save asks for its name (here
    // cancelled), as for "Untitled.ZFD", and writes no file "Untitled".
    open_items({2});
    // An empty answer stands for a cancelled file dialog.
    command(driver, "IDM_F_SAVE").answer_file_dialog("").run();
    EXPECT_FALSE(std::filesystem::exists(driver.directory().file("Untitled")));
    // Both spellings are looked for, since file names can be case sensitive and the name might be
    // written in capitals.
    EXPECT_FALSE(std::filesystem::exists(driver.directory().file("UNTITLED")));
    // Nothing was saved, so the design must still count as changed.
    EXPECT_EQ(designer().is_dirty, 1);
}

// Closing the main form with unsaved changes: Cancel keeps it, Yes tries a
// save (cancelled at its file dialog, so the close stops too), No lets it go.
TEST_F(TableWindows, TheSavePromptDecidesWhetherTheMainFormCloses)
{
    open_items({2});
    // Both answers must leave the form open and the design unsaved, so that the next round, and
    // the No after the loop, meet the same prompt again.
    for (int answer : {IDCANCEL, IDYES}) {
        SCOPED_TRACE(answer);
        size_t boxes = platform::shown_message_boxes().size();
        driver.answer_message_box(answer);
        // Posted and not sent, so the close is handled from the message queue while the driver is
        // running and can answer the prompt.
        driver.then([&] { PostMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0); });
        // Yes saves: the save asks for a name, and cancelling it keeps
        // the form open.
        if (answer == IDYES)
            driver.answer_file_dialog("");
        driver.run();
        ASSERT_EQ(boxes_since(boxes),
                  std::vector<std::string>{"The file 'Untitled.ZFD' has changed!\r\r Do you want to save the changes?"});
        EXPECT_EQ(platform::shown_message_boxes().back().style & MB_YESNOCANCEL, static_cast<UINT>(MB_YESNOCANCEL));
        // Yes alone does not close the form: with the save cancelled, closing would lose the
        // changes.
        EXPECT_TRUE(driver.is_running());
        EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 1) << "the design is kept";
        EXPECT_NE(driver.form("listwnd"), 0);
    }
    driver.answer_message_box(IDNO);
    driver.then([&] { PostMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0); }).run();
    // No ends the designer although the design still has unsaved changes.
    EXPECT_FALSE(driver.is_running());
}

TEST_F(TableWindows, PreviewShowsTheDesignAreaScaledIntoItsWindow)
{
    open_items({0, 1});
    command(driver, "IDM_PREVIEW").run();
    HWND preview = driver.form("preview");
    ASSERT_NE(preview, 0);
    std::vector<uint32_t> shown, source;
    int shown_width = 0, shown_height = 0, source_width = 0, source_height = 0;
    // The captured pixels cover the whole window with its frame, so points inside the client area
    // must be shifted before they are looked up.
    ASSERT_TRUE(platform::capture_window_pixels(preview, &shown, &shown_width, &shown_height));
    ASSERT_TRUE(platform::capture_window_pixels(main, &source, &source_width, &source_height));

    RECT preview_frame{}, main_frame{}, target{}, area{};
    GetWindowRect(preview, &preview_frame);
    GetWindowRect(main, &main_frame);
    GetClientRect(preview, &target);
    GetClientRect(designer().design_area, &area);
    POINT preview_origin{0, 0}, area_origin{0, 0};
    ClientToScreen(preview, &preview_origin);
    ClientToScreen(designer().design_area, &area_origin);
    // Turns a point of the design area into an index of the main form's picture: the area's origin
    // on the screen minus the frame's corner gives the shift, and each row is source_width pixels
    // long.
    auto source_at = [&](int x, int y) {
        return source[static_cast<size_t>((area_origin.y - main_frame.top + y) * source_width + area_origin.x -
                                          main_frame.left + x)];
    };
    // Sampled where the design area's pixels around the point are all
    // alike, so rounding in the stretch cannot change the colour.
    int compared = 0;
    uint32_t first_colour = 0;
    // Takes every seventh pixel in both directions and keeps two pixels away from the border of
    // the preview.
    for (int ty = 2; ty < target.bottom - 2; ty += 7) {
        for (int tx = 2; tx < target.right - 2; tx += 7) {
            // Scales the preview point up to the design area. With a preview 200 wide and an area
            // 400 wide, tx 9 gives sx 18.
            int sx = tx * area.right / target.right, sy = ty * area.bottom / target.bottom;
            uint32_t colour = source_at(sx, sy);
            bool is_uniform = true;
            // Looks at the 7 by 7 pixels around the point and stops at the first that differs.
            for (int dy = -3; dy <= 3 && is_uniform; ++dy)
                for (int dx = -3; dx <= 3 && is_uniform; ++dx) {
                    // Near an edge the square would reach outside the area, so its points are held
                    // at the last pixel inside.
                    int x = std::clamp(sx + dx, 0, static_cast<int>(area.right) - 1);
                    int y = std::clamp(sy + dy, 0, static_cast<int>(area.bottom) - 1);
                    is_uniform = source_at(x, y) == colour;
                }
            if (!is_uniform)
                continue;
            uint32_t seen = shown[static_cast<size_t>((preview_origin.y - preview_frame.top + ty) * shown_width +
                                                      preview_origin.x - preview_frame.left + tx)];
            EXPECT_EQ(seen, colour) << "preview point " << tx << "," << ty;
            // The colour of the first point compared serves as the background in the count below.
            if (compared++ == 0)
                first_colour = colour;
        }
    }
    // Points with mixed surroundings are skipped, so without this check the loop could pass having
    // compared next to nothing.
    EXPECT_GT(compared, 50);
    // The lists are drawn in the window colour like the design area, so the
    // table windows show in the preview by their frames, captions and texts.
    int drawn = 0;
    // Goes over every pixel of the preview this time, as frames and letters are the very places
    // the sampling above leaves out. Each comparison adds 1 for a pixel that is not the
    // background.
    for (int ty = 0; ty < target.bottom; ++ty)
        for (int tx = 0; tx < target.right; ++tx)
            drawn += shown[static_cast<size_t>((preview_origin.y - preview_frame.top + ty) * shown_width +
                                               preview_origin.x - preview_frame.left + tx)] != first_colour;
    EXPECT_GT(drawn, 500) << "the table windows show as well as the background";
}

// Stands outside the fixture because it needs a database of its own with one table more than the
// limit.
TEST(TableWindowLimit, AnEightyFirstTableWindowIsRefusedAndNothingChanges)
{
    TestDatabase database(Engine::Sqlite);
    std::string tables;
    // Names run from t01 to t81. The leading zero keeps sorting by name equal to counting: t09
    // comes before t10, where t9 would come after it.
    for (int i = 1; i <= MAX_TABLE_WINDOWS + 1; ++i)
        tables += "create table t" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " (a integer);";
    ASSERT_EQ(database.tool(tables), "");
    FormDriver driver;
    answer_logon(driver, database.connect_texts());
    ASSERT_TRUE(driver.start(designer_start()));
    HWND main = driver.form("formlink");
    HWND list = control_of(main, "SQLLIST");
    // Checked first, because the steps below choose tables by position and count on the last one
    // being the 81st.
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), MAX_TABLE_WINDOWS + 1);
    // The first 80 as the list's action opens them, the 81st by a double click.
    for (int item = 0; item < MAX_TABLE_WINDOWS; ++item) {
        // item is copied into the step, since the step runs only in run(), after the loop variable
        // is gone; main and list live to the end of the test and may be held by reference.
        driver.then([&, item] {
            SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
            dispatch_designer_form(main, 9, 2, "formlink", "", "");
        });
    }
    // The steps for all 80 windows are carried out in this one run, which is therefore given a
    // larger limit.
    driver.run(60000);
    ASSERT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), MAX_TABLE_WINDOWS);
    designer().is_dirty = 0;
    // A copy and not a reference, so it keeps the place from before the refused double click.
    PlacementCursor before = designer().placement;
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    // Positions count from 0, so position 80 is the 81st table.
    double_click_item(driver, "formlink", "SQLLIST", MAX_TABLE_WINDOWS).run();
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{"A design can hold at most 80 tables!"});
    EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), MAX_TABLE_WINDOWS);
    EXPECT_EQ(designer().table_window_count, MAX_TABLE_WINDOWS);
    // Unlike a table opened twice, which marks the design as changed, this refusal must leave the
    // flag alone.
    EXPECT_EQ(designer().is_dirty, 0);
    // The place for the next window must not move on either, or a later window would leave a gap.
    EXPECT_EQ(designer().placement.x, before.x);
    EXPECT_EQ(designer().placement.y, before.y);
}

} // namespace
