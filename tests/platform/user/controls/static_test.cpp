// STATIC: texts in their parent's colours, rectangles and frames, icons.
#include "controls_fixture.h"

using namespace controls_tests;

namespace {

// Checks the STATIC control by its pixels: each test makes statics of some style under the
// fixture's parent and searches the picture for the expected colours. Where the exact glyph shapes
// don't matter, a test only asks whether any black pixel lies in an area, so it depends little on
// the font.
class Static : public ControlTest {};

TEST_F(Static, TextAsksTheParentForItsColours)
{
    // The brush has to be in place before the static is made, since the parent hands it out when
    // the control paints.
    parent_brush() = CreateSolidBrush(RGB(255, 0, 0));
    HWND s = make("STATIC", "Name:", SS_LEFT, 10, 10, 100, 20, 5);
    std::vector<Notification> colors = logged(WM_CTLCOLOR);
    ASSERT_FALSE(colors.empty());
    EXPECT_EQ(colors.back().control, s);
    EXPECT_EQ(colors.back().code, CTLCOLOR_STATIC);
    // The last pixel of the 100 by 20 control lies away from the short text, so red there comes
    // from the fill.
    EXPECT_EQ(pixel(s, 99, 19), rgb_pixel(255, 0, 0)) << "the parent's brush fills the control";
    EXPECT_TRUE(shot().any(s, 0, 0, 40, 16, rgb_pixel(0, 0, 0)));
    EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // The window goes before its brush, so nothing can paint with a deleted handle.
    DestroyWindow(s);
    DeleteObject(parent_brush());
    parent_brush() = 0;
}

TEST_F(Static, AlignmentAndWrapping)
{
    // The same text: left, centred and right-aligned statics put their
    // first dark pixel at growing x; SS_LEFT wraps a long text onto a
    // second line, SS_LEFTNOWORDWRAP and SS_SIMPLE do not.
    auto first_dark_x = [&](HWND s) {
        // One picture serves the whole scan, so all columns come from the same moment.
        Shot now = shot();
        for (int x = 0; x < 200; ++x)
            if (now.any(s, x, 0, x + 1, 16, rgb_pixel(0, 0, 0)))
                return x;
        // No dark pixel gives -1, which the check that l is at least 0 catches.
        return -1;
    };
    auto has_second_line = [&](HWND s) { return shot().any(s, 0, 18, 100, 34, rgb_pixel(0, 0, 0)); };
    HWND left = make("STATIC", "Hi", SS_LEFT, 0, 0, 200, 16, 1);
    HWND center = make("STATIC", "Hi", SS_CENTER, 0, 20, 200, 16, 2);
    HWND right = make("STATIC", "Hi", SS_RIGHT, 0, 40, 200, 16, 3);
    int l = first_dark_x(left), c = first_dark_x(center), r = first_dark_x(right);
    EXPECT_GE(l, 0);
    // With 200 pixels of width and a text 14 wide, for example, the three would start near 0, 93
    // and 186, so a gap of 50 tells them apart.
    EXPECT_GT(c, l + 50);
    EXPECT_GT(r, c + 50);
    // The width of 100 is too narrow for the text, and the height of 40 leaves room for a second
    // line, which would show in rows 18 to 33.
    HWND wrap = make("STATIC", "many words to wrap here", SS_LEFT, 0, 70, 100, 40, 4);
    HWND nowrap = make("STATIC", "many words to wrap here", SS_LEFTNOWORDWRAP, 0, 120, 100, 40, 5);
    HWND simple = make("STATIC", "many words to wrap here", SS_SIMPLE, 0, 170, 100, 40, 6);
    EXPECT_TRUE(has_second_line(wrap));
    EXPECT_FALSE(has_second_line(nowrap));
    EXPECT_FALSE(has_second_line(simple));
    save_screenshot("statics");
}

TEST_F(Static, RectanglesAndFrames)
{
    const struct {
        DWORD style;
        COLORREF inside;
        COLORREF edge;
    } cases[] = {
        {SS_BLACKRECT, rgb_pixel(0, 0, 0), rgb_pixel(0, 0, 0)},
        {SS_WHITERECT, rgb_pixel(255, 255, 255), rgb_pixel(255, 255, 255)},
        {SS_BLACKFRAME, rgb_pixel(192, 192, 192), rgb_pixel(0, 0, 0)},
        {SS_WHITEFRAME, rgb_pixel(192, 192, 192), rgb_pixel(255, 255, 255)},
    };
    for (const auto& c : cases) {
        // Names the style in a failure message, as the checks are the same for every case.
        SCOPED_TRACE(c.style);
        HWND s = make("STATIC", "", c.style, 20, 20, 30, 30, 1);
        EXPECT_EQ(pixel(s, 15, 15), c.inside);
        EXPECT_EQ(pixel(s, 0, 15), c.edge);
        // The bottom right pixel shows that a frame reaches the last row and column.
        EXPECT_EQ(pixel(s, 29, 29), c.edge);
        DestroyWindow(s);
    }
}

TEST_F(Static, TextChangesRepaint)
{
    HWND s = make("STATIC", "", SS_LEFT, 10, 10, 100, 20, 1);
    EXPECT_EQ(pixel(s, 3, 8), rgb_pixel(255, 255, 255));
    // Nothing here invalidates the window, so the new text can only appear if setting it causes
    // the repaint.
    SetWindowText(s, "WWWW");
    EXPECT_TRUE(shot().any(s, 0, 0, 40, 16, rgb_pixel(0, 0, 0)));
    char text[8];
    EXPECT_EQ(GetWindowText(s, text, sizeof text), 4);
}

} // namespace
