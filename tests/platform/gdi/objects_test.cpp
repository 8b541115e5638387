// GDI objects: stock objects, descriptions through GetObject, selection and
// deletion rules, SaveDC/RestoreDC, and what brushes and pens paint.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas.h"

TEST(Objects, GetObjectGivesTheLogicalDescriptions)
{
    // The negative width comes back as 3 below: a pen keeps the size of the number and drops its
    // sign.
    HPEN pen = CreatePen(PS_DASH, -3, RGB(1, 2, 3));
    LOGPEN lp{};
    // The result is the number of bytes written, here 2 for the style, 4 for a point of two 16-bit
    // values and 4 for the colour.
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 10);
    // The unary plus hands EXPECT_EQ a value in place of a reference to the member, since a member
    // of a packed structure cannot be bound to a reference.
    EXPECT_EQ(+lp.lopnStyle, PS_DASH);
    EXPECT_EQ(+lp.lopnWidth.x, 3);
    EXPECT_EQ(+lp.lopnColor, RGB(1, 2, 3));

    HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), 8);
    EXPECT_EQ(+lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(+lb.lbHatch, HS_CROSS);

    HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, FF_SWISS, "Arial");
    LOGFONT lf{};
    // Five 16-bit numbers, eight single bytes and a face name of 32 characters make 50. Unlike the
    // pen's width, the negative height keeps its sign.
    EXPECT_EQ(GetObject(font, sizeof lf, &lf), 50);
    EXPECT_EQ(+lf.lfHeight, -12);
    EXPECT_EQ(+lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    // Without a buffer the call gives the size needed, so a caller can measure before it
    // allocates.
    EXPECT_EQ(GetObject(font, 0, nullptr), 50);
    EXPECT_EQ(GetObject(font, 10, &lf), 10); // a short buffer takes what fits

    LOGBRUSH white{};
    GetObject(GetStockObject(WHITE_BRUSH), sizeof white, &white);
    EXPECT_EQ(+white.lbColor, RGB(255, 255, 255));
    LOGFONT system{};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system);
    EXPECT_STREQ(system.lfFaceName, "System");
    EXPECT_EQ(+system.lfHeight, 16);

    for (HGDIOBJ h : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(font)})
        EXPECT_TRUE(DeleteObject(h));
    // The pen was deleted just above, so its handle describes nothing. The three calls after it
    // get 0 for a bad argument, not some default object; stock index 9 lies in the gap between
    // NULL_PEN (8) and OEM_FIXED_FONT (10).
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0);
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(CreateHatchBrush(17, 0), 0);
    EXPECT_EQ(CreatePen(9, 1, 0), 0);
}

// A pen is held by a DC that has it selected and by any saved state that names it; deletion
// succeeds only once both have let go.
TEST(Objects, SelectedObjectsCannotBeDeletedAndStockObjectsStay)
{
    Canvas c(2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(c.dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));
    int saved = SaveDC(c.dc);
    SelectObject(c.dc, old);
    EXPECT_FALSE(DeleteObject(pen)); // the saved state still holds it
    // The restore puts the red pen back into the DC, as the line drawn next shows, and uses up the
    // saved state. Selecting the old pen afterwards therefore removes the last hold.
    RestoreDC(c.dc, saved);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 2, 0);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 0, 0));
    SelectObject(c.dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    // Deleting a stock object reports success but has no effect: the size query on the next line
    // still finds the brush.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_NE(GetObject(GetStockObject(BLACK_BRUSH), 0, nullptr), 0);
    EXPECT_EQ(SelectObject(c.dc, pen), 0);
}

// RestoreDC takes either a level from SaveDC or a negative count back from the newest state. Here
// -1 undoes the second save (colour 2, MM_TWIPS), then the level in first undoes the other (colour
// 1, MM_TEXT). Nothing is left for the last -1, which fails.
TEST(Objects, SaveDcRestoresAttributesByLevel)
{
    Canvas c(2, 2);
    SetTextColor(c.dc, RGB(1, 1, 1));
    int first = SaveDC(c.dc);
    SetTextColor(c.dc, RGB(2, 2, 2));
    SetMapMode(c.dc, MM_TWIPS);
    SaveDC(c.dc);
    SetTextColor(c.dc, RGB(3, 3, 3));
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetTextColor(c.dc), RGB(2, 2, 2));
    EXPECT_TRUE(RestoreDC(c.dc, first));
    EXPECT_EQ(GetTextColor(c.dc), RGB(1, 1, 1));
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    EXPECT_FALSE(RestoreDC(c.dc, -1));
}

TEST(Objects, HatchAndPatternBrushesFollowColoursModeAndOrigin)
{
    // Both canvases start grey, so a gap painted with the white background colour differs from one
    // left untouched.
    Canvas opaque(8, 8, RGB(192, 192, 192)), transparent(8, 8, RGB(192, 192, 192));
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    RECT all{0, 0, 8, 8};
    SetBkColor(opaque.dc, RGB(255, 255, 255));
    FillRect(opaque.dc, &all, hatch);
    SetBkMode(transparent.dc, TRANSPARENT);
    FillRect(transparent.dc, &all, hatch);
    // The hatch repeats every 8 pixels, with its vertical line in column 4 and its horizontal line
    // in row 7. OPAQUE turns the gaps white; TRANSPARENT leaves them grey.
    EXPECT_EQ(opaque.grid(), rows({"....#...", "....#...", "....#...", "....#...", "....#...", "....#...",
                                   "....#...", "########"}));
    EXPECT_EQ(transparent.grid(), rows({"gggg#ggg", "gggg#ggg", "gggg#ggg", "gggg#ggg", "gggg#ggg",
                                        "gggg#ggg", "gggg#ggg", "########"}));
    DeleteObject(hatch);

    // A monochrome pattern: 0 bits take the text colour, 1 bits the
    // background colour; the brush origin shifts it.
    const uint8_t bits[8 * 2] = {0x7F, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
    // Bitmap rows are padded to 16 bits, so eight one-bit pixels take two bytes a row.
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(pattern);
    Canvas c(8, 2);
    SetTextColor(c.dc, RGB(255, 0, 0));
    SetBkColor(c.dc, RGB(0, 0, 255));
    // The origin has to be set before the fill. The single red pixel expected at column 2, row 1
    // is the pattern's top-left corner moved to that origin.
    SetBrushOrg(c.dc, 2, 1);
    UnrealizeObject(brush);
    RECT strip{0, 0, 8, 2};
    FillRect(c.dc, &strip, brush);
    EXPECT_EQ(c.grid(), rows({"bbbbbbbb", "bbrbbbbb"}));
    DeleteObject(brush);
    DeleteObject(pattern);
}

TEST(Objects, StyledPensPaintGapsOnlyWhenOpaque)
{
    Canvas opaque(30, 1), transparent(30, 1, RGB(192, 192, 192));
    for (Canvas* c : {&opaque, &transparent}) {
        HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        SelectObject(c->dc, dot);
        SetBkColor(c->dc, RGB(0, 0, 255));
        SetBkMode(c->dc, c == &opaque ? OPAQUE : TRANSPARENT);
        MoveTo(c->dc, 0, 0);
        LineTo(c->dc, 12, 0);
        // The dotted pen must leave the DC first, because a selected pen cannot be deleted.
        SelectObject(c->dc, GetStockObject(BLACK_PEN));
        DeleteObject(dot);
    }
    // Three pixels on and three off, twice over, cover x 0 to 11. LineTo leaves out its end point,
    // so x 12 keeps the canvas colour.
    EXPECT_EQ(opaque.grid(), rows({"###bbb###bbb.................."}));
    EXPECT_EQ(transparent.grid(), rows({"###ggg###ggggggggggggggggggggg"}));
}

TEST(Objects, StyledOutlinesOfFiguresAreDashed)
{
    Canvas c(40, 40);
    HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    SelectObject(c.dc, dash);
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    SetBkMode(c.dc, TRANSPARENT);
    Ellipse(c.dc, 0, 0, 40, 40);
    // The same ellipse with the DC's own solid black pen is the reference: it gives the outline's
    // place and its pixel count. Neither figure is filled, so black can only come from a pen.
    Canvas solid(40, 40);
    SelectObject(solid.dc, GetStockObject(NULL_BRUSH));
    Ellipse(solid.dc, 0, 0, 40, 40);
    // The check after the loops allows a tenth of the outline as slack: of 100 solid pixels, 65 to
    // 85 must be dashed, as the outline need not hold a whole number of 24-pixel periods.
    int dashed_ink = 0, solid_ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            bool ink = GetPixel(c.dc, x, y) == RGB(0, 0, 0);
            dashed_ink += ink;
            solid_ink += GetPixel(solid.dc, x, y) == RGB(0, 0, 0);
            if (ink) { // dashes lie on the outline
                ASSERT_EQ(GetPixel(solid.dc, x, y), RGB(0, 0, 0)) << x << "," << y;
            }
        }
    // Runs of 18 on and 6 off: three quarters of the outline.
    EXPECT_NEAR(dashed_ink, solid_ink * 3 / 4, solid_ink / 10);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dash);
}

TEST(Objects, FocusAndInvertRectanglesUndoThemselves)
{
    Canvas c(6, 5, RGB(192, 192, 192));
    RECT r{0, 0, 6, 5};
    // The focus rectangle inverts every other border pixel, those where x + y is even; grey 192
    // becomes 255 - 192 = 63. Inverting again gives 192, so a second identical call erases it.
    DrawFocusRect(c.dc, &r);
    std::string once = c.grid({{RGB(63, 63, 63), 'x'}});
    EXPECT_EQ(once, rows({"xgxgxg", "gggggx", "xggggg", "gggggx", "xgxgxg"}));
    DrawFocusRect(c.dc, &r);
    EXPECT_EQ(c.grid(), rows({"gggggg", "gggggg", "gggggg", "gggggg", "gggggg"}));
    // Right and bottom edges are excluded, so this covers only the pixels (1,1) and (2,1).
    RECT inner{1, 1, 3, 2};
    InvertRect(c.dc, &inner);
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(63, 63, 63));
    InvertRect(c.dc, &inner);
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(192, 192, 192));
    // FrameRect paints a border one pixel wide with a brush and does not undo itself, so it comes
    // last.
    FrameRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.grid(), rows({"######", "#gggg#", "#gggg#", "#gggg#", "######"}));
}
