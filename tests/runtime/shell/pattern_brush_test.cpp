// Pattern brushes from monochrome bitmap resources.
#include <gtest/gtest.h>

#include "shell/pattern_brush.h"
#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/modules.h"

namespace {

constexpr WORD pattern_bitmap_id = 401;
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// The fixture's top row is set, and in the other rows only the rightmost
// pixel: set pixels take the background colour, clear ones the foreground.
COLORREF expected_pixel(int x, int y, COLORREF foreground, COLORREF background)
{
    bool is_set = y % 8 == 0 || x % 8 == 7;
    return is_set ? background : foreground;
}

TEST(PatternBrush, PaintsThePatternInTheGivenColours)
{
    HBRUSH brush = make_pattern_brush(GetModuleHandle(nullptr), pattern_bitmap_id, red, blue);
    ASSERT_NE(brush, 0);
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP canvas = CreateCompatibleBitmap(display, 16, 16);
    HGDIOBJ old_bitmap = SelectObject(dc, canvas);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, brush);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            ASSERT_EQ(GetPixel(dc, x, y), expected_pixel(x, y, red, blue));
        }
    }
    SelectObject(dc, old_bitmap);
    DeleteObject(canvas);
    DeleteDC(dc);
    DeleteDC(display);
    DeleteObject(brush);
}

TEST(PatternBrush, MissingBitmapGivesNoBrush)
{
    EXPECT_EQ(make_pattern_brush(GetModuleHandle(nullptr), 499, red, blue), 0);
}

} // namespace
