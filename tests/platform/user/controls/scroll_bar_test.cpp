// SCROLLBAR: range and position through the SB_CTL calls, the scroll codes
// from the mouse and the keyboard.
#include "controls_fixture.h"

using namespace controls_tests;

namespace {

// Checks the SCROLLBAR control from the outside: each test makes a bar under the fixture's parent
// window, drives it with API calls, mouse or keys, and then looks at what the parent logged, at
// the stored position or at painted pixels. scrolls() reduces the log to pairs, so that a whole
// gesture can be compared in order. The tests rest on one split of work: API calls change the
// position silently, while user input only sends messages and leaves the position to the parent.
class ScrollBar : public ControlTest {};

// The scroll codes (and positions of the thumb codes) the parent got.
std::vector<std::pair<int, int>> scrolls(UINT message)
{
    std::vector<std::pair<int, int>> out;
    // For scroll messages id_or_code holds the scroll code and code holds the position, so each
    // pair reads {scroll code, position}.
    for (const Notification& n : logged(message))
        out.push_back({n.id_or_code, n.code});
    return out;
}

TEST_F(ScrollBar, RangeAndPosition)
{
    HWND bar = make("SCROLLBAR", "", SBS_HORZ, 10, 10, 200, 16, 1);
    // Starting at -1, a value the bar should not report, makes a call that writes nothing fail the
    // checks below.
    int min = -1, max = -1;
    GetScrollRange(bar, SB_CTL, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
    SetScrollRange(bar, SB_CTL, 10, 20, FALSE);
    GetScrollRange(bar, SB_CTL, &min, &max);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 20);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10) << "the position is pulled into the range";
    // SetScrollPos returns the position it replaces, so the results chain: setting 15 returns 10,
    // then setting 99 returns 15 and stores 20, the top of the range.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 15, TRUE), 10);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, TRUE), 15);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
    // The position 20 lies above the new range and drops to 5; the -3 that follows shows that
    // negative positions survive unchanged.
    SetScrollRange(bar, SB_CTL, -5, 5, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
    SetScrollPos(bar, SB_CTL, -3, FALSE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), -3);
    EXPECT_TRUE(logged(WM_HSCROLL).empty()) << "setting the position reports nothing";
}

TEST_F(ScrollBar, MouseOnArrowsAndTrack)
{
    HWND bar = make("SCROLLBAR", "", SBS_VERT, 10, 10, 16, 200, 1);
    SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
    // Position 5 of 0 to 10 puts the thumb in the middle, so y 30 hits the track above it and y
    // 170 the track below; y 3 and 196 fall on the two arrows.
    SetScrollPos(bar, SB_CTL, 5, TRUE);
    click(bar, 8, 3);
    click(bar, 8, 196);
    click(bar, 8, 30);
    click(bar, 8, 170);
    // Each click must give exactly one action and one SB_ENDSCROLL. An extra repeat while the
    // button is down would break this comparison.
    std::vector<std::pair<int, int>> expected = {
        {SB_LINEUP, 0},   {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0},
        {SB_PAGEUP, 0},   {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0},
    };
    EXPECT_EQ(scrolls(WM_VSCROLL), expected);
    EXPECT_EQ(logged(WM_VSCROLL)[0].control, bar);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5) << "the parent moves the thumb, not the bar";
    EXPECT_TRUE(logged(WM_HSCROLL).empty());
}

TEST_F(ScrollBar, DraggingTheThumb)
{
    HWND bar = make("SCROLLBAR", "", SBS_HORZ, 10, 10, 200, 16, 1);
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
    // The drag points are derived from the arrow size, so they fit whatever the metric returns.
    // With an arrow of 16 the press is at 24 and the far end at 176, which makes x 100 exactly
    // halfway.
    int arrow = GetSystemMetrics(SM_CXHSCROLL);
    press(bar, arrow + arrow / 2, 8);
    move_to(bar, 100, 8);
    move_to(bar, 200 - arrow - arrow / 2, 8);
    release();
    std::vector<std::pair<int, int>> got = scrolls(WM_HSCROLL);
    // An assertion that stops the test, because the lines below index four entries: one for each
    // of the two moves and two for the release. The press itself reports nothing.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].first, SB_THUMBTRACK);
    // Halfway along the travel is about 50 of 100; the limits leave room for rounding and for the
    // thumb's length.
    EXPECT_GT(got[0].second, 30);
    EXPECT_LT(got[0].second, 70);
    EXPECT_EQ(got[1], std::make_pair(SB_THUMBTRACK, 100));
    EXPECT_EQ(got[2], std::make_pair(SB_THUMBPOSITION, 100));
    EXPECT_EQ(got[3].first, SB_ENDSCROLL);
    // The bar must let go of the mouse when the drag ends, or later mouse input would still go to
    // it.
    EXPECT_EQ(GetCapture(), 0);
}

// A dragged thumb shows under the pointer, though the parent sets no
// position; with the pointer away from the bar (in a band of four times its
// thickness it still tracks) it shows, and reports, where the drag began.
TEST_F(ScrollBar, ADraggedThumbFollowsThePointerAndGoesBackAwayFromTheBar)
{
    HWND bar = make("SCROLLBAR", "", SBS_HORZ, 10, 10, 200, 16, 1);
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
    int arrow = GetSystemMetrics(SM_CXHSCROLL);
    int start_x = arrow + arrow / 2;
    // Row 1 of the thumb is its white raised edge; the track's is gray.
    auto thumb_at = [&](int x) { return pixel(bar, x, 1) == rgb_pixel(255, 255, 255); };
    press(bar, start_x, 8);
    move_to(bar, 100, 8);
    EXPECT_TRUE(thumb_at(100)) << "under the pointer";
    EXPECT_FALSE(thumb_at(start_x));
    // The bar is 16 thick, so its band reaches 64 beyond the edge. y 58 is about 42 below the bar
    // and still tracks; y 108 is about 92 below and does not.
    move_to(bar, 150, 8 + 50);
    EXPECT_TRUE(thumb_at(150)) << "still in the band below the bar";
    move_to(bar, 150, 8 + 100);
    EXPECT_TRUE(thumb_at(start_x)) << "back where it started";
    EXPECT_FALSE(thumb_at(150));
    // The button comes up while the pointer is outside the band, so the final position is the 0
    // from before the drag, not the one for x 150.
    release();
    std::vector<std::pair<int, int>> got = scrolls(WM_HSCROLL);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].first, SB_THUMBTRACK);
    EXPECT_EQ(got[1].first, SB_THUMBTRACK);
    EXPECT_GT(got[1].second, got[0].second);
    EXPECT_EQ(got[2], std::make_pair(SB_THUMBTRACK, 0)) << "the position the drag began at";
    EXPECT_EQ(got[3], std::make_pair(SB_THUMBPOSITION, 0));
    EXPECT_EQ(got[4].first, SB_ENDSCROLL);
    EXPECT_TRUE(thumb_at(start_x)) << "at the position, which the parent left";
}

TEST_F(ScrollBar, Keys)
{
    HWND bar = make("SCROLLBAR", "", SBS_HORZ | WS_TABSTOP, 10, 10, 200, 16, 1);
    SetFocus(bar);
    // Both pairs of arrow keys work on this horizontal bar: up counts as left and down as right.
    for (BYTE vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END})
        key(vk);
    std::vector<int> codes;
    for (auto [code, pos] : scrolls(WM_HSCROLL))
        if (code != SB_ENDSCROLL)
            codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<int>{SB_LINEUP, SB_LINEDOWN, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
                                        SB_TOP, SB_BOTTOM}));
    EXPECT_EQ(scrolls(WM_HSCROLL).size(), 16u) << "each key ends with SB_ENDSCROLL";
    // This answer tells a dialog to leave the arrow keys to the bar instead of moving the focus
    // with them.
    EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ScrollBar, WindowsLook)
{
    HWND bar = make("SCROLLBAR", "", SBS_HORZ, 10, 10, 200, 17, 1);
    SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
    // The middle position places the thumb over x 100 and leaves x 40 on bare track.
    SetScrollPos(bar, SB_CTL, 5, TRUE);
    make("SCROLLBAR", "", SBS_VERT, 250, 10, 17, 150, 2);
    save_screenshot("scroll_bars");
    EXPECT_EQ(pixel(bar, 0, 8), rgb_pixel(0, 0, 0)) << "frame";
    EXPECT_EQ(pixel(bar, 100, 1), rgb_pixel(255, 255, 255)) << "the thumb's raised edge in the middle";
    EXPECT_EQ(pixel(bar, 40, 8), rgb_pixel(192, 192, 192)) << "track";
    parent_brush() = CreateSolidBrush(RGB(0, 128, 0));
    // The bar was already painted without the brush, so it has to be painted again to ask the
    // parent for one.
    InvalidateRect(bar, nullptr, TRUE);
    EXPECT_EQ(pixel(bar, 40, 8), rgb_pixel(0, 128, 0)) << "the track in the parent's brush";
    EXPECT_EQ(logged(WM_CTLCOLOR).back().code, CTLCOLOR_SCROLLBAR);
    DeleteObject(parent_brush());
    parent_brush() = 0;
}

} // namespace
