// Cascading and tiling MDI children and arranging icons, against the
// Windows 3.x rules, on a client area of 600 x 400 pixels. The cascade step
// is a caption and a frame (20 + 4 = 24 pixels); 400 / (3 x 24) gives 5
// cascade places, so a cascaded child is 600 - 4 x 24 by 400 - 4 x 24.
#include <gtest/gtest.h>

#include "platform/user/mdi/mdi_fixture.h"

using namespace mdi_tests;

namespace {

// RECT has neither comparison nor printing; this copy gives EXPECT_EQ the one and, through the
// operator below, readable failures.
struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.left << "," << b.top << "," << b.right << "," << b.bottom << ")";
}

Box box_of(HWND hwnd)
{
    RECT r = rect_in_parent(hwnd);
    return {r.left, r.top, r.right, r.bottom};
}

// A frame whose client is 600 x 400, with n children; children()[0] is the
// topmost (the last created, which is active).
struct Arranged : MdiFrame {
    // Filled once at creation and never reordered: an index names the same child even after
    // activation changes the z-order.
    std::vector<HWND> top_first;
    explicit Arranged(int n)
    {
        // MdiFrame fitted the client to its frame. This size replaces that, and the numbers
        // expected below rest on it.
        MoveWindow(client, 0, 0, 600, 400, TRUE);
        // Each new child goes in front: with n = 3 the vector holds Doc 3, Doc 2, Doc 1.
        for (int i = 0; i < n; ++i)
            top_first.insert(top_first.begin(), create(("Doc " + std::to_string(i + 1)).c_str(), 10, 10, 100, 80));
    }
    std::vector<Box> boxes() const
    {
        std::vector<Box> out;
        for (HWND h : top_first)
            out.push_back(box_of(h));
        return out;
    }
};

TEST(MdiArrange, ClientAreaIsTheSizeGiven)
{
    Arranged a(1);
    RECT r;
    GetClientRect(a.client, &r);
    EXPECT_EQ(r.right, 600) << "the client's scroll bars stay hidden while the children fit";
    EXPECT_EQ(r.bottom, 400);
}

TEST(MdiArrange, CascadeStepsFromTheBottomChildAndWraps)
{
    Arranged three(3);
    SendMessage(three.client, WM_MDICASCADE, 0, 0);
    // Places run from the bottom child up while the list runs from the top down, so the last entry
    // sits at 0,0. Place i starts at 24 x i and keeps the size 504 x 304: place 2 is 48 to 552 by
    // 48 to 352.
    EXPECT_EQ(three.boxes(), (std::vector<Box>{{48, 48, 552, 352}, {24, 24, 528, 328}, {0, 0, 504, 304}}));

    Arranged six(6);
    SendMessage(six.client, WM_MDICASCADE, 0, 0);
    std::vector<Box> b = six.boxes();
    EXPECT_EQ(b[5], (Box{0, 0, 504, 304})) << "the bottom child";
    // 4 x 24 = 96, and 96 + 504 and 96 + 304 meet the client's far corner exactly; a further step
    // would leave it.
    EXPECT_EQ(b[1], (Box{96, 96, 600, 400})) << "the fifth place is the last";
    EXPECT_EQ(b[0], (Box{0, 0, 504, 304})) << "the sixth starts again";
}

TEST(MdiArrange, TileByTheWindows3Rules)
{
    // Edges are cut by whole division with the remainder in the last tile: 400 / 3 = 133, so the
    // rows end at 133, 266 and 400. Four children make 2 x 2 and five split as 2 + 3, the flag
    // choosing whether these groups are rows or columns.
    const struct {
        int children;
        UINT flags;
        std::vector<Box> expected; // topmost first
    } cases[] = {
        {1, MDITILE_VERTICAL, {{0, 0, 600, 400}}},
        {2, MDITILE_VERTICAL, {{0, 0, 300, 400}, {300, 0, 600, 400}}},
        {3, MDITILE_VERTICAL, {{0, 0, 200, 400}, {200, 0, 400, 400}, {400, 0, 600, 400}}},
        {3, MDITILE_HORIZONTAL, {{0, 0, 600, 133}, {0, 133, 600, 266}, {0, 266, 600, 400}}},
        {4, MDITILE_VERTICAL, {{0, 0, 300, 200}, {300, 0, 600, 200}, {0, 200, 300, 400}, {300, 200, 600, 400}}},
        // Two rows: the last holds the extra child.
        {5,
         MDITILE_VERTICAL,
         {{0, 0, 300, 200}, {300, 0, 600, 200}, {0, 200, 200, 400}, {200, 200, 400, 400}, {400, 200, 600, 400}}},
        // Two columns: the last holds the extra child.
        {5,
         MDITILE_HORIZONTAL,
         {{0, 0, 300, 200}, {0, 200, 300, 400}, {300, 0, 600, 133}, {300, 133, 600, 266}, {300, 266, 600, 400}}},
    };
    for (const auto& c : cases) {
        // MDITILE_VERTICAL is 0, so a set bit here means horizontal.
        SCOPED_TRACE(std::to_string(c.children) + (c.flags ? " horizontal" : " vertical"));
        Arranged a(c.children);
        SendMessage(a.client, WM_MDITILE, c.flags, 0);
        EXPECT_EQ(a.boxes(), c.expected);
    }
}

TEST(MdiArrange, IconsTakeTheirRowAndDisabledChildrenMayStay)
{
    Arranged a(4);
    ShowWindow(a.top_first[3], SW_MINIMIZE);
    EnableWindow(a.top_first[2], FALSE);
    SendMessage(a.client, WM_MDITILE, MDITILE_VERTICAL | MDITILE_SKIPDISABLED, 0);
    // Icon row: 64 pixels; the icon centred in its slot.
    EXPECT_EQ(box_of(a.top_first[3]), (Box{16, 352, 48, 384}));
    EXPECT_EQ(box_of(a.top_first[2]), (Box{10, 10, 110, 90})) << "a disabled child is skipped";
    // The icon row takes 64 of the 400 pixels, which leaves 336; the two children left share the
    // 600 pixels of width.
    EXPECT_EQ(box_of(a.top_first[0]), (Box{0, 0, 300, 336}));
    EXPECT_EQ(box_of(a.top_first[1]), (Box{300, 0, 600, 336}));

    SendMessage(a.client, WM_MDICASCADE, 0, 0);
    EXPECT_NE(box_of(a.top_first[2]), (Box{10, 10, 110, 90})) << "without the flag, every child moves";
}

TEST(MdiArrange, MaximizedChildIsRestoredToArrange)
{
    Arranged a(2);
    SendMessage(a.client, WM_MDIMAXIMIZE, a.top_first[0], 0);
    SendMessage(a.client, WM_MDITILE, MDITILE_VERTICAL, 0);
    EXPECT_FALSE(IsZoomed(a.top_first[0]));
    EXPECT_EQ(a.boxes(), (std::vector<Box>{{0, 0, 300, 400}, {300, 0, 600, 400}}));
}

TEST(MdiArrange, IconArrangeFillsRowsFromTheBottomLeft)
{
    Arranged a(12);
    // Runs topmost first, so index and place agree: [1] gets x = 64 + 16 = 80, and [9], the tenth,
    // opens the second row 64 pixels higher.
    for (HWND h : a.top_first)
        ShowWindow(h, SW_MINIMIZE);
    // Minimizing puts each in the first free place.
    EXPECT_EQ(box_of(a.top_first[0]), (Box{16, 352, 48, 384}));
    EXPECT_EQ(box_of(a.top_first[1]), (Box{80, 352, 112, 384}));
    EXPECT_EQ(box_of(a.top_first[9]), (Box{16, 288, 48, 320}));
    MoveWindow(a.top_first[0], 300, 100, 32, 32, TRUE);
    MoveWindow(a.top_first[11], 300, 10, 32, 32, TRUE);

    SendMessage(a.client, WM_MDIICONARRANGE, 0, 0);
    // Nine places in a row of 600 pixels; the rest go to the row above, in
    // z-order.
    EXPECT_EQ(box_of(a.top_first[0]), (Box{16, 352, 48, 384}));
    EXPECT_EQ(box_of(a.top_first[8]), (Box{528, 352, 560, 384}));
    EXPECT_EQ(box_of(a.top_first[9]), (Box{16, 288, 48, 320}));
    EXPECT_EQ(box_of(a.top_first[11]), (Box{144, 288, 176, 320}));
    // The answer is the height of one row, though two are filled.
    EXPECT_EQ(ArrangeIconicWindows(a.client), 64u);
    EXPECT_EQ(ArrangeIconicWindows(a.frame), 0u) << "no icons: 0";
}

TEST(MdiArrange, ScrollBarsShowWhileAChildReachesOutAndScrollTheChildren)
{
    Arranged a(1);
    HWND child = a.top_first[0];
    // The style bits follow the bars as they show and hide. The fixture creates the client with
    // both set, so the first checks also prove they were cleared.
    auto bar_shown = [&](DWORD bit) { return (GetWindowLong(a.client, GWL_STYLE) & bit) != 0; };
    EXPECT_FALSE(bar_shown(WS_HSCROLL));
    EXPECT_FALSE(bar_shown(WS_VSCROLL));

    MoveWindow(child, 500, 10, 200, 80, TRUE);
    EXPECT_TRUE(bar_shown(WS_HSCROLL));
    EXPECT_FALSE(bar_shown(WS_VSCROLL));
    // Starting values that match neither expected number, so a call that writes nothing fails.
    int min = 1, max = 0;
    GetScrollRange(a.client, SB_HORZ, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100) << "the child reaches 100 pixels past the right edge";
    SendMessage(a.client, WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(GetScrollPos(a.client, SB_HORZ), 100);
    EXPECT_EQ(box_of(child), (Box{400, 10, 600, 90})) << "scrolling moves the children";

    // Out at the top this time: the range starts below zero, at -50, and ends at 0, the position
    // that leaves the children where they are.
    MoveWindow(child, 10, -50, 200, 80, TRUE);
    EXPECT_FALSE(bar_shown(WS_HSCROLL));
    EXPECT_TRUE(bar_shown(WS_VSCROLL));
    GetScrollRange(a.client, SB_VERT, &min, &max);
    EXPECT_EQ(min, -50);
    EXPECT_EQ(max, 0);

    SendMessage(a.client, WM_MDIMAXIMIZE, child, 0);
    EXPECT_FALSE(bar_shown(WS_VSCROLL)) << "no bars while a child is maximized";
}

TEST(MdiArrange, DefaultPlacesCascade)
{
    // Not Arranged, whose children have fixed places: create() without numbers passes
    // CW_USEDEFAULT, and the client then gives the same places and size as WM_MDICASCADE.
    MdiFrame f;
    MoveWindow(f.client, 0, 0, 600, 400, TRUE);
    HWND one = f.create("One");
    HWND two = f.create("Two");
    EXPECT_EQ(box_of(one), (Box{0, 0, 504, 304}));
    EXPECT_EQ(box_of(two), (Box{24, 24, 528, 328}));
}

} // namespace
