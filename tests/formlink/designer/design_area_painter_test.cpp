// The design area's painter on captured pixels: the line of a link, its
// arrangement, the button on its middle, the arrow heads, the label, and
// what is not drawn.
#include "designer_driving.h"

#include "support/test_databases.h"

#include <gtest/gtest.h>

namespace {

using namespace formlink_testing;
using testing_support::Content;
using testing_support::Engine;
using testing_support::TestDatabase;

class DesignAreaPainter : public testing::Test {
protected:
    void SetUp() override
    {
        answer_logon(driver, database.connect_texts());
        ASSERT_TRUE(driver.start(designer_start()));
        main = driver.form("formlink");
        for (int item : {1, 2}) // dept, emp
            double_click_item(driver, "formlink", "SQLLIST", item);
        driver.run();
        dept = static_cast<HWND>(std::stoul(cell(main, "HIDDEN_TABLE_FORM", 1, 2)));
        emp = static_cast<HWND>(std::stoul(cell(main, "HIDDEN_TABLE_FORM", 2, 2)));
        // emp's deptno (item 8) onto dept's deptno (item 1): emp is the
        // source, dept the destination.
        drag_field(driver, emp, 8, dept, 1).run();
        join = join_at(designer().current_join);
        ASSERT_TRUE(join && join->in_use && join->has_button);
    }

    // Places both windows (client coordinates), then paints the design area.
    void place(int source_x, int source_y, int destination_x, int destination_y)
    {
        driver.then([=, this] {
            SetWindowPos(emp, 0, source_x, source_y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            SetWindowPos(dept, 0, destination_x, destination_y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        });
        repaint();
    }
    void repaint()
    {
        driver.then([] {
            InvalidateRect(designer().design_area, nullptr, TRUE);
            UpdateWindow(designer().design_area);
        }).run();
    }
    AreaPixels capture() const { return capture_design_area(main); }

    TestDatabase database{Engine::Sqlite, Content::Sample};
    FormDriver driver;
    HWND main = 0, dept = 0, emp = 0;
    JoinRecord* join = nullptr;
};

TEST_F(DesignAreaPainter, WindowsSideBySideAtOneHeightGiveAStraightLineWithTheButtonOnItsMiddle)
{
    place(420, 100, 40, 100);
    RECT r = client_rect_of(emp), t = client_rect_of(dept);
    // The source lies right of the destination: from its left edge to the
    // destination's right edge, at the windows' middle height.
    int y = r.bottom - (r.bottom - r.top) / 2;
    int bend = t.right - (t.right - r.left) / 2;
    EXPECT_EQ(join->button_left, bend - 5);
    EXPECT_EQ(join->button_top, y - 5);
    EXPECT_EQ(join->button_right, bend + 5);
    EXPECT_EQ(join->button_bottom, y + 5);
    RECT button = client_rect_of(join->button_window);
    int w = button.right - button.left, h = button.bottom - button.top;
    EXPECT_EQ(button.left, bend - w / 2);
    EXPECT_EQ(button.top, y - h / 2);

    AreaPixels area = capture();
    for (int x = t.right + 16; x < r.left; ++x) {
        if (x >= button.left - 1 && x <= button.right)
            continue;
        SCOPED_TRACE(x);
        EXPECT_EQ(area.at(x, y), BLACK);
        EXPECT_NE(area.at(x, y - 2), BLACK) << "one pixel wide";
        EXPECT_NE(area.at(x, y + 2), BLACK);
    }
}

// A window 5 pixels below the other still counts as beside it; 6 pixels
// make the line run vertically.
TEST_F(DesignAreaPainter, TheArrangementIsVerticalOnlyBeyondFivePixels)
{
    RECT size = client_rect_of(emp);
    int height = size.bottom - size.top;
    for (int gap : {5, 6}) {
        SCOPED_TRACE(gap);
        place(100, 10, 300, 10 + height + gap);
        RECT r = client_rect_of(emp), t = client_rect_of(dept);
        if (gap == 5) {
            int bend = t.left - (t.left - r.right) / 2;
            int middle_y = (t.bottom - (t.bottom - t.top) / 2) +
                           ((r.bottom - (r.bottom - r.top) / 2) - (t.bottom - (t.bottom - t.top) / 2)) / 2;
            EXPECT_EQ(join->button_left, bend - 5);
            EXPECT_EQ(join->button_top, middle_y - 5);
        } else {
            int a_x = r.right - (r.right - r.left) / 2, e_x = t.right - (t.right - t.left) / 2;
            int bend_y = r.bottom + (t.top - r.bottom) / 2;
            EXPECT_EQ(join->button_left, a_x + (e_x - a_x) / 2 - 5);
            EXPECT_EQ(join->button_top, bend_y - 5);
            EXPECT_EQ(join->button_right, e_x - (e_x - a_x) / 2 + 5);
            EXPECT_EQ(join->button_bottom, bend_y + 5);
        }
    }
}

// The heads at the destination point four ways; a to-one link has one, a
// link whose relation was never set two.
TEST_F(DesignAreaPainter, ArrowHeadsPointToTheDestinationOneForToOneAndTwoOtherwise)
{
    RECT size = client_rect_of(emp);
    int width = size.right - size.left, height = size.bottom - size.top;
    // Far enough apart that the button on the middle covers no head.
    const struct {
        const char* way;
        int x, y;
        int dx, dy; // from E one step back along the line
    } ways[] = {
        {"right", 300 + width + 80, 120, -1, 0},
        {"left", 300 - width - 80, 120, 1, 0},
        {"down", 300, 120 + height + 100, 0, -1},
        {"up", 300, 120 - height - 100, 0, 1},
    };
    for (const auto& way : ways) {
        for (WORD relation : {TO_ONE, WORD{0}}) {
            SCOPED_TRACE(std::string(way.way) + (relation ? " to-one" : " not set"));
            join->relation = relation;
            place(300, 120, way.x, way.y);
            RECT t = client_rect_of(dept);
            POINT e{};
            if (way.dx < 0)
                e = POINT{static_cast<int16_t>(t.left), static_cast<int16_t>(t.bottom - (t.bottom - t.top) / 2)};
            else if (way.dx > 0)
                e = POINT{static_cast<int16_t>(t.right), static_cast<int16_t>(t.bottom - (t.bottom - t.top) / 2)};
            else
                e = POINT{static_cast<int16_t>(t.right - (t.right - t.left) / 2),
                          static_cast<int16_t>(way.dy < 0 ? t.top : t.bottom)};
            AreaPixels area = capture();
            // Off the line itself, 2 pixels to its side, inside each head.
            auto head_pixel = [&](int back) {
                int x = e.x + way.dx * back + (way.dx == 0 ? -2 : 0);
                int y = e.y + way.dy * back + (way.dy == 0 ? -2 : 0);
                return area.at(x, y);
            };
            EXPECT_EQ(head_pixel(6), BLACK) << "the first head";
            EXPECT_EQ(head_pixel(14) == BLACK, relation != TO_ONE) << "the second head";
            EXPECT_NE(head_pixel(22), BLACK) << "no third";
        }
    }
}

TEST_F(DesignAreaPainter, OnlyTheJoinWithTheButtonIsDrawnAndOnlyWhenTheAreaPaints)
{
    place(420, 100, 40, 100);
    RECT r = client_rect_of(emp), t = client_rect_of(dept);
    int y = r.bottom - (r.bottom - r.top) / 2;
    int x = t.right + 30;
    EXPECT_EQ(capture().at(x, y), BLACK);

    // Moving a window leaves the button where the last paint put it.
    RECT before = client_rect_of(join->button_window);
    driver.then([&] {
        SetWindowPos(dept, 0, 40, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        RECT now = client_rect_of(join->button_window);
        EXPECT_EQ(now.left, before.left);
        EXPECT_EQ(now.top, before.top);
    });
    repaint();
    EXPECT_NE(client_rect_of(join->button_window).top, before.top) << "the next paint moves it";

    place(420, 100, 40, 100);
    join->has_button = 0;
    repaint();
    EXPECT_NE(capture().at(x, y), BLACK) << "a join without the button is not drawn";
}

// Cascade and Tile move every window at once: the links are drawn again
// between the windows where they now stand, none is left where they stood.
TEST_F(DesignAreaPainter, CascadeAndTileDrawTheLinksAgain)
{
    for (const char* item : {"IDM_CASCADE", "IDM_TILE"}) {
        SCOPED_TRACE(item);
        place(420, 100, 40, 100);
        RECT t = client_rect_of(dept), r = client_rect_of(emp);
        POINT old_line{static_cast<int16_t>(t.right + 30), static_cast<int16_t>(r.bottom - (r.bottom - r.top) / 2)};
        ASSERT_EQ(capture().at(old_line.x, old_line.y), BLACK);
        command(driver, item).run();
        t = client_rect_of(dept);
        r = client_rect_of(emp);
        ASSERT_FALSE(PtInRect(&t, old_line) || PtInRect(&r, old_line));
        AreaPixels area = capture();
        EXPECT_NE(area.at(old_line.x, old_line.y), BLACK) << "no line where the windows stood";
        RECT button = client_rect_of(join->button_window);
        int middle_y = button.top + (button.bottom - button.top) / 2;
        if (std::string(item) == "IDM_TILE") { // side by side, the destination on the left
            EXPECT_EQ(area.at(r.left - 3, middle_y), BLACK) << "the line where they stand";
        }
    }
}

TEST_F(DesignAreaPainter, TheLabelIsWrittenUnderTheLinesMiddle)
{
    place(420, 100, 40, 100);
    RECT r = client_rect_of(emp), t = client_rect_of(dept);
    int y = r.bottom - (r.bottom - r.top) / 2;
    int bend = t.right - (t.right - r.left) / 2;
    auto dark_pixels = [&](const AreaPixels& area) {
        int dark = 0;
        for (int py = y + 10; py < y + 40; ++py)
            for (int px = bend - 40; px < bend + 40; ++px)
                dark += area.at(px, py) == BLACK ? 1 : 0;
        return dark;
    };
    EXPECT_EQ(dark_pixels(capture()), 0);
    lstrcpyn(join->label, "ORDERS", sizeof join->label);
    repaint();
    EXPECT_GT(dark_pixels(capture()), 20);
}

// The links of a window that closes, alone or in a Clear, leave the design
// area with it: the line between the windows, where no window covered it,
// is painted over too.
struct WindowGoing {
    const char* name;
    void (*close)(FormDriver& driver, HWND window);
};
const WindowGoing windows_going[] = {
    {"closed", [](FormDriver& driver, HWND window) {
         driver.then([=] { PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0); });
     }},
    {"cleared", [](FormDriver& driver, HWND) { command(driver, "ID_WINCLEAR"); }},
};
void PrintTo(const WindowGoing& going, std::ostream* out) { *out << going.name; }

class DesignAreaWithoutTheLink : public DesignAreaPainter, public testing::WithParamInterface<WindowGoing> {};

TEST_P(DesignAreaWithoutTheLink, KeepsNoLineOfIt)
{
    place(420, 100, 40, 100);
    RECT r = client_rect_of(emp), t = client_rect_of(dept);
    int y = r.bottom - (r.bottom - r.top) / 2;
    int x = t.right + 30;
    ASSERT_EQ(capture().at(x, y), BLACK);
    GetParam().close(driver, dept);
    driver.run();
    EXPECT_FALSE(IsWindow(dept));
    EXPECT_NE(capture().at(x, y), BLACK);
}

INSTANTIATE_TEST_SUITE_P(WhenItsWindowGoes, DesignAreaWithoutTheLink, testing::ValuesIn(windows_going),
                         [](const testing::TestParamInfo<WindowGoing>& info) { return std::string(info.param.name); });

} // namespace
