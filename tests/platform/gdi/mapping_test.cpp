// Mapping modes: the fixed modes' scales, window and viewport origins and
// extents with MulDiv rounding, isotropic correction, and drawing and
// metrics seen through a mapping.
#include <gtest/gtest.h>

#include "canvas.h"

namespace {

// Takes int for the callers' convenience, but POINT holds 16-bit values here, so arguments must
// fit that range or the casts change them.
POINT to_device(HDC dc, int x, int y)
{
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    LPtoDP(dc, &p, 1);
    return p;
}

} // namespace

TEST(Mapping, FixedModesScaleToTheLogicalInch)
{
    // The screen has 96 pixels per inch, so one inch in any unit gives 96: 254 tenths of a
    // millimetre or 1440 twips. Logical y points up in these modes except MM_TEXT, hence the
    // changed sign. A HIENGLISH y of 1 is 0.096 pixels and rounds to 0.
    const struct {
        int mode;
        int x, y;         // logical
        int dx, dy;       // device
    } cases[] = {
        {MM_TEXT, 10, 20, 10, 20},        {MM_LOMETRIC, 254, 254, 96, -96}, {MM_HIMETRIC, 2540, -2540, 96, 96},
        {MM_LOENGLISH, 100, 50, 96, -48}, {MM_HIENGLISH, 1000, 1, 96, 0},   {MM_TWIPS, 1440, 15, 96, -1},
        {MM_TWIPS, 7, -8, 0, 1}, // 0.47 rounds down, 0.53 up
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.mode << ": " << t.x << "," << t.y);
        // A new canvas for each case, so no mapping state carries over from the one before.
        Canvas c(2, 2);
        SetMapMode(c.dc, t.mode);
        POINT p = to_device(c.dc, t.x, t.y);
        EXPECT_EQ(p.x, t.dx);
        EXPECT_EQ(p.y, t.dy);
    }
}

TEST(Mapping, OriginsExtentsAndTheWayBack)
{
    Canvas c(2, 2);
    // Has to precede the extents, since a fixed mode ignores them, as the end of this test shows.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowOrg(c.dc, 100, 50);
    SetWindowExt(c.dc, 3, 2);
    SetViewportOrg(c.dc, 10, 20);
    // The setter returns the previous extents packed in a DWORD, here still the 1, 1 in force
    // before the call.
    EXPECT_EQ(SetViewportExt(c.dc, 2, -4), static_cast<DWORD>(MAKELONG(1, 1)));
    POINT p = to_device(c.dc, 103, 51);
    EXPECT_EQ(p.x, 12); // (103-100)*2/3 + 10
    EXPECT_EQ(p.y, 18); // (51-50)*-4/2 + 20
    POINT q = to_device(c.dc, 101, 50); // 2/3 rounds to 1
    EXPECT_EQ(q.x, 11);
    // The way back swaps the extents: (12 - 10) * 3 / 2 + 100 = 103 and (18 - 20) * 2 / -4 + 50 =
    // 51.
    DPtoLP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 103);
    EXPECT_EQ(p.y, 51);
    EXPECT_EQ(SetWindowExt(c.dc, 0, 5), 0u); // a zero extent is refused
    EXPECT_EQ(GetWindowExt(c.dc), static_cast<DWORD>(MAKELONG(3, 2)));

    // In a fixed mode the extents stay.
    SetMapMode(c.dc, MM_TWIPS);
    // MM_TWIPS has set its own window extents of 1440, and this call must leave them alone.
    SetWindowExt(c.dc, 5, 5);
    EXPECT_EQ(GetWindowExt(c.dc), static_cast<DWORD>(MAKELONG(1440, 1440)));
}

TEST(Mapping, IsotropicKeepsUnitsSquare)
{
    Canvas c(2, 2);
    SetMapMode(c.dc, MM_ISOTROPIC);
    SetWindowExt(c.dc, 100, 100);
    // The window is 100x100, so the request means 4 pixels per unit across and 2 down. The larger
    // scale gives way: x shrinks to 200, and y keeps its size and its sign.
    SetViewportExt(c.dc, 400, -200);
    EXPECT_EQ(GetViewportExt(c.dc), static_cast<DWORD>(MAKELONG(200, static_cast<WORD>(-200))));
}

TEST(Mapping, ShapesAndMetricsGoThroughTheMapping)
{
    Canvas c(8, 6);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExt(c.dc, 2, 2);
    SetViewportExt(c.dc, 1, 1);
    // Two logical units make a pixel, counted from -2. The left edge is (0 + 2) / 2 = 1, and the
    // right edge (9 + 2) / 2 = 5.5 rounds to 6. Vertically 2 gives 1, and 4.5 rounds to 5.
    SetWindowOrg(c.dc, -2, 0);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(c.dc, 0, 2, 9, 9); // device (1,1)-(6,5) without its last column and row
    SetMapMode(c.dc, MM_TEXT);     // read the pixels back in device units
    // SetMapMode does not reset the origins, so the -2 has to be cleared separately.
    SetWindowOrg(c.dc, 0, 0);
    EXPECT_EQ(c.grid(), rows({"........",
                              ".####...",
                              ".####...",
                              ".####...",
                              "........",
                              "........"}));

    // The twips mapping the input boxes and report fonts use: 1440 per inch.
    Canvas t(2, 2);
    SetMapMode(t.dc, MM_ANISOTROPIC);
    SetWindowExt(t.dc, 1440, 1440);
    // 1440 units over 96 pixels make 15 units a pixel. The metrics below are therefore pixels
    // times 15: 13 * 15 = 195 and 5 * 15 = 75.
    SetViewportExt(t.dc, GetDeviceCaps(t.dc, LOGPIXELSX), GetDeviceCaps(t.dc, LOGPIXELSY));
    HFONT font = CreateFont(-150, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"); // 10 pixels
    SelectObject(t.dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(t.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 195);       // the 13-pixel strike
    EXPECT_EQ(tm.tmAveCharWidth, 75);  // 5 pixels
    EXPECT_EQ(HIWORD(GetTextExtent(t.dc, "x", 1)), 195);
    // Puts a stock font in place of the created one, which can then be deleted.
    SelectObject(t.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Mapping, DeviceCapsDescribeTheScreen)
{
    Canvas c(2, 2);
    // The sizes in millimetres agree with the resolution: 1024 / 96 * 25.4 is about 271, and 768 /
    // 96 * 25.4 about 203.
    const struct {
        int index, value;
    } caps[] = {{LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {HORZRES, 1024}, {VERTRES, 768}, {BITSPIXEL, 32},
                {PLANES, 1},      {TECHNOLOGY, DT_RASDISPLAY},        {HORZSIZE, 271}, {VERTSIZE, 203}};
    for (const auto& cap : caps)
        EXPECT_EQ(GetDeviceCaps(c.dc, cap.index), cap.value) << cap.index;
    EXPECT_TRUE(GetDeviceCaps(c.dc, RASTERCAPS) & RC_BITBLT);
    // A new memory DC holds a monochrome 1x1 bitmap until another is selected, so it reports one
    // bit.
    HDC mono = CreateCompatibleDC(0);
    EXPECT_EQ(GetDeviceCaps(mono, BITSPIXEL), 1);
    DeleteDC(mono);
}
