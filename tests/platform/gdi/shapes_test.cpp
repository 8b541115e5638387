// Figures with the Windows edge and pen rules, against small hand-drawn grids.
#include <gtest/gtest.h>

#include "canvas.h"

#include <string>
#include <vector>

namespace {

// Stock objects belong to the system, so the tests select them and never delete them.
HGDIOBJ stock(int index) { return GetStockObject(index); }

} // namespace

TEST(Shapes, RectangleOutlineIsItsBorderAndInteriorTakesTheBrush)
{
    Canvas c(8, 6, RGB(192, 192, 192));
    SelectObject(c.dc, stock(BLACK_PEN));
    SelectObject(c.dc, stock(WHITE_BRUSH));
    // The right and bottom edges are exclusive: the figure takes columns 1 to 5 and rows 1 to 4,
    // and the border lies within them.
    Rectangle(c.dc, 1, 1, 6, 5);
    EXPECT_EQ(c.grid(), rows({"gggggggg",
                              "g#####gg",
                              "g#...#gg",
                              "g#...#gg",
                              "g#####gg",
                              "gggggggg"}));
}

TEST(Shapes, WithoutPenAFigureLosesItsRightColumnAndBottomRow)
{
    Canvas c(8, 6, RGB(192, 192, 192));
    SelectObject(c.dc, stock(NULL_PEN));
    SelectObject(c.dc, stock(BLACK_BRUSH));
    // The same box as with a pen now fills only columns 1 to 4 and rows 1 to 3.
    Rectangle(c.dc, 1, 1, 6, 5);
    EXPECT_EQ(c.grid(), rows({"gggggggg",
                              "g####ggg",
                              "g####ggg",
                              "g####ggg",
                              "gggggggg",
                              "gggggggg"}));
}

TEST(Shapes, WidePensCentreOnTheBorderOrStayInsideTheFrame)
{
    Canvas centred(9, 9), inside(9, 9);
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HPEN frame = CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
    SelectObject(centred.dc, wide);
    SelectObject(centred.dc, stock(NULL_BRUSH));
    // The border runs along columns and rows 2 and 6. A pen of 3 adds a pixel on each side,
    // covering 1 to 3 and 5 to 7, so only the pixel at (4, 4) stays free.
    Rectangle(centred.dc, 2, 2, 7, 7);
    EXPECT_EQ(centred.grid(), rows({".........",
                                    ".#######.",
                                    ".#######.",
                                    ".#######.",
                                    ".###.###.",
                                    ".#######.",
                                    ".#######.",
                                    ".#######.",
                                    "........."}));
    SelectObject(inside.dc, frame);
    SelectObject(inside.dc, stock(NULL_BRUSH));
    // This box is a pixel larger on each side, but the pen stays within it, so the picture is the
    // same as the centred one.
    Rectangle(inside.dc, 1, 1, 8, 8);
    EXPECT_EQ(inside.grid(), rows({".........",
                                   ".#######.",
                                   ".#######.",
                                   ".#######.",
                                   ".###.###.",
                                   ".#######.",
                                   ".#######.",
                                   ".#######.",
                                   "........."}));
    // The pens must be out of both DCs before they are deleted, so stock pens take their places
    // first.
    SelectObject(centred.dc, stock(BLACK_PEN));
    SelectObject(inside.dc, stock(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(wide));
    EXPECT_TRUE(DeleteObject(frame));
}

// Slow and obviously correct: a pixel is inside when its centre is inside the
// inscribed ellipse; the outline is every inside pixel with a 4-neighbour outside.
std::string golden_ellipse(int width, int height, int l, int t, int r, int b)
{
    // The half axes are a and bb, and the centre may fall between pixels. The box must have some
    // width and height, or the divisions have a zero divisor.
    auto inside = [&](int x, int y) {
        double a = (r - l) / 2.0, bb = (b - t) / 2.0, cx = (l + r) / 2.0, cy = (t + b) / 2.0;
        double dx = (x + 0.5 - cx) / a, dy = (y + 0.5 - cy) / bb;
        // The small allowance keeps a pixel centre that lies exactly on the ellipse inside,
        // whatever the rounding of the divisions.
        return dx * dx + dy * dy <= 1.0 + 1e-12;
    };
    std::string out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The neighbours are worked out from the formula and not read from a bitmap, so x - 1
            // may be -1 without harm.
            bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            // Outside is tested first, because a pixel outside can also have neighbours outside.
            // The letters are those of Canvas::grid: white, black pen and light grey brush.
            out += !inside(x, y) ? '.' : edge ? '#' : 'g';
        }
        out += '\n';
    }
    return out;
}

TEST(Shapes, EllipseMatchesThePixelCentreRule)
{
    // Even sizes put the centre between pixels and odd ones on a pixel. The boxes one pixel high
    // or wide have no interior: each of their pixels has a neighbour outside, so they are all
    // outline.
    const struct {
        int l, t, r, b;
    } boxes[] = {{1, 1, 9, 7}, {0, 0, 11, 11}, {2, 1, 17, 6}, {0, 3, 16, 4}, {3, 0, 4, 12}, {1, 1, 20, 14}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(testing::Message() << box.l << "," << box.t << "," << box.r << "," << box.b);
        // The canvas must have the size given to golden_ellipse below, or the two strings have
        // rows of different lengths.
        Canvas c(22, 16);
        SelectObject(c.dc, stock(BLACK_PEN));
        SelectObject(c.dc, stock(LTGRAY_BRUSH));
        Ellipse(c.dc, box.l, box.t, box.r, box.b);
        EXPECT_EQ(c.grid(), golden_ellipse(22, 16, box.l, box.t, box.r, box.b));
    }
}

TEST(Shapes, LineToLeavesOutItsLastPoint)
{
    Canvas c(6, 4);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 5, 0);
    // This line starts at (5, 0), the point the first one left out, and so closes the corner. Its
    // own end at (5, 3) stays blank.
    LineTo(c.dc, 5, 3);
    // The position moves to the end point although it is not drawn. It comes packed with x in the
    // low word and y in the high one.
    EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(5, 3)));
    EXPECT_EQ(c.grid(), rows({"######",
                              ".....#",
                              ".....#",
                              "......"}));
}

TEST(Shapes, PolygonFillsPixelCentresInsideAndStrokesItsEdges)
{
    Canvas c(7, 6);
    SelectObject(c.dc, stock(NULL_PEN));
    SelectObject(c.dc, stock(BLACK_BRUSH));
    // The slanted edge is x + y = 6. In row 0 the centre of pixel 4 is at (4.5, 0.5), inside; that
    // of pixel 5 is at (5.5, 0.5), exactly on the edge, and is left out. Each row below is one
    // pixel shorter.
    POINT triangle[] = {{0, 0}, {6, 0}, {0, 6}};
    Polygon(c.dc, triangle, 3);
    EXPECT_EQ(c.grid(), rows({"#####..",
                              "####...",
                              "###....",
                              "##.....",
                              "#......",
                              "......."}));
}

TEST(Shapes, PieKeepsTheSectorCounterClockwiseFromStartToEnd)
{
    // The upper-right quarter: from the radial to the right to the one upwards.
    Canvas c(10, 10);
    SelectObject(c.dc, stock(NULL_PEN));
    SelectObject(c.dc, stock(BLACK_BRUSH));
    // Without a pen the box of 11 fills the 10 by 10 canvas. The last four numbers are the points
    // the radials go through: (10, 5) to the right of the centre and (5, 0) above it.
    Pie(c.dc, 0, 0, 11, 11, 10, 5, 5, 0);
    std::string g = c.grid();
    // A row of the grid is 10 pixels and a line end, so pixel (x, y) is at y * 11 + x.
    EXPECT_EQ(g[static_cast<size_t>(2 * 11 + 7)], '#');  // up and right of the centre
    EXPECT_EQ(g[static_cast<size_t>(2 * 11 + 2)], '.');  // up and left
    EXPECT_EQ(g[static_cast<size_t>(7 * 11 + 7)], '.');  // down and right
}

TEST(Shapes, RoundRectCornersFollowTheCornerEllipse)
{
    Canvas c(10, 8);
    SelectObject(c.dc, stock(NULL_PEN));
    SelectObject(c.dc, stock(BLACK_BRUSH));
    // Without a pen the figure is 10 by 8, the whole canvas. The corner ellipse has a radius of 2:
    // the centre of pixel (0, 0) is 1.5 away from its centre both ways, and 4.5 is more than 4, so
    // that pixel is cut. Pixel (1, 0) gives 2.5 and stays.
    RoundRect(c.dc, 0, 0, 11, 9, 4, 4);
    EXPECT_EQ(c.grid(), rows({".########.",
                              "##########",
                              "##########",
                              "##########",
                              "##########",
                              "##########",
                              "##########",
                              ".########."}));
}

TEST(Shapes, ArcAndChordKeepTheirSideOfTheEllipse)
{
    // Upper half of a circle: from the radial to the right, counter-clockwise
    // to the one to the left.
    Canvas arc(12, 12), chord(12, 12);
    SelectObject(arc.dc, stock(BLACK_PEN));
    Arc(arc.dc, 0, 0, 12, 12, 12, 6, 0, 6);
    std::string full_outline = golden_ellipse(12, 12, 0, 0, 12, 12);
    std::string g = arc.grid();
    for (size_t i = 0; i < g.size(); ++i) {
        int y = static_cast<int>(i / 13);
        // The arc must be the full outline cut to rows 0 to 5, above the centre at y = 6. The
        // interior letters of the golden ellipse become blank, since an arc fills nothing.
        char want = full_outline[i] == '#' && y < 6 ? '#' : full_outline[i] == '\n' ? '\n' : '.';
        ASSERT_EQ(g[i], want) << "at " << i % 13 << "," << y;
    }
    SelectObject(chord.dc, stock(NULL_PEN));
    SelectObject(chord.dc, stock(BLACK_BRUSH));
    // The box is 13 because the missing pen takes off a column and a row. The two pixels checked
    // lie above and below the closing line through the centre.
    Chord(chord.dc, 0, 0, 13, 13, 13, 6, 0, 6);
    EXPECT_EQ(GetPixel(chord.dc, 6, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(chord.dc, 6, 9), RGB(255, 255, 255));
}

// Lines and polygons that reach far outside a small bitmap draw there what
// they draw on the same part of a bitmap large enough to hold them whole:
// cutting them to the bitmap changes no pixel, and dashes keep their
// phase along the parts that are not drawn.
TEST(Shapes, FiguresReachingFarOutsideDrawTheirPartOfTheWhole)
{
    // Logical coordinates; the small bitmap sees [0, 64) x [0, 48).
    const std::vector<POINT> zigzag = {{-280, -200}, {-280, 250}, {340, 30}, {-250, 20}, {300, -210}, {10, 260}};
    // Two triangles that overlap within the small bitmap, at (10, 20) for one, and turn the same
    // way round: alternate filling leaves the overlap empty, while winding fills it.
    const POINT crossing[] = {{-270, -210}, {330, 250}, {-270, 250}, {330, -200}, {-100, 255}, {60, -215}};
    const int counts[] = {3, 3};
    const struct {
        const char* name;
        void (*draw)(HDC dc, const std::vector<POINT>& zigzag, const POINT* crossing, const int* counts);
    } cases[] = {
        {"dashed line, gaps in the background colour",
         [](HDC dc, const std::vector<POINT>& zigzag, const POINT*, const int*) {
             HPEN pen = CreatePen(PS_DASHDOT, 1, RGB(255, 0, 0));
             HGDIOBJ old = SelectObject(dc, pen);
             SetBkMode(dc, OPAQUE);
             // With an opaque background the gaps are painted blue, so a dash pattern out of phase
             // shows as wrong pixels in the gaps too.
             SetBkColor(dc, RGB(0, 0, 255));
             Polyline(dc, zigzag.data(), static_cast<int>(zigzag.size()));
             // Selecting the old pen back returns the one just used, which is then free to be
             // deleted.
             DeleteObject(SelectObject(dc, old));
         }},
        {"wide line",
         [](HDC dc, const std::vector<POINT>& zigzag, const POINT*, const int*) {
             HPEN pen = CreatePen(PS_SOLID, 9, RGB(255, 0, 0));
             HGDIOBJ old = SelectObject(dc, pen);
             Polyline(dc, zigzag.data(), static_cast<int>(zigzag.size()));
             DeleteObject(SelectObject(dc, old));
         }},
        {"polygons, alternate",
         [](HDC dc, const std::vector<POINT>&, const POINT* crossing, const int* counts) {
             HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
             HGDIOBJ old = SelectObject(dc, brush);
             PolyPolygon(dc, crossing, counts, 2);
             DeleteObject(SelectObject(dc, old));
         }},
        {"polygons, winding, dotted outline",
         [](HDC dc, const std::vector<POINT>&, const POINT* crossing, const int* counts) {
             HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
             HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
             HGDIOBJ old_brush = SelectObject(dc, brush), old_pen = SelectObject(dc, pen);
             // The mode stays set in the DC, which is harmless here because each case draws on
             // canvases of its own.
             SetPolyFillMode(dc, WINDING);
             PolyPolygon(dc, crossing, counts, 2);
             DeleteObject(SelectObject(dc, old_brush));
             DeleteObject(SelectObject(dc, old_pen));
         }},
    };
    std::string every_pixel_same;
    for (int y = 0; y < 48; ++y)
        every_pixel_same += std::string(64, '.') + '\n';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas small(64, 48), whole(640, 480);
        // Logical (0, 0) moves to pixel (288, 216), which leaves room for the negative
        // coordinates: the points reach from -280 to 340 across and from -215 to 260 down.
        // GetPixel takes logical coordinates too, so the same x and y name the same place in both
        // bitmaps.
        SetViewportOrg(whole.dc, 288, 216);
        c.draw(small.dc, zigzag, crossing, counts);
        c.draw(whole.dc, zigzag, crossing, counts);
        // Differences are collected as a picture, with an X for each wrong pixel, so that a
        // failure shows where the figure departs from the whole.
        std::string seen;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x)
                seen += GetPixel(whole.dc, x, y) == GetPixel(small.dc, x, y) ? '.' : 'X';
            seen += '\n';
        }
        EXPECT_EQ(seen, every_pixel_same);
        // Two bitmaps left blank would also agree, so some red of the figure must be seen.
        EXPECT_NE(small.grid().find('r'), std::string::npos) << "the figure reaches the small bitmap";
    }
}
