// Regions and clipping: region arithmetic against a per-pixel golden, and
// every drawing path held inside the DC's clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>
#include <set>

#include "canvas.h"

namespace {

// The side of the square that random rectangles stay in; the pixel scans go two pixels beyond it
// on each side, so that stray pixels just outside show up too.
constexpr int EDGE = 24;

using PixelSet = std::set<std::pair<int, int>>;

// Asks PtInRegion about each pixel from -2 to EDGE + 1 both ways. Whatever a region holds farther
// out goes unnoticed, so test shapes must stay within that range.
PixelSet pixels_of(HRGN region)
{
    PixelSet set;
    for (int y = -2; y < EDGE + 2; ++y)
        for (int x = -2; x < EDGE + 2; ++x)
            if (PtInRegion(region, x, y))
                set.insert({x, y});
    return set;
}

// The right and bottom edges are excluded, as in GDI rectangles: (0, 0, 5, 10) gives 50 pixels,
// and a rectangle with equal sides gives none.
PixelSet rect_pixels(const RECT& r)
{
    PixelSet set;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            set.insert({x, y});
    return set;
}

// Sorting each pair of coordinates keeps the rectangle from being reversed, but it is empty when a
// pair is equal.
RECT random_rect(std::mt19937& random)
{
    std::uniform_int_distribution<int> coordinate(0, EDGE);
    int a = coordinate(random), b = coordinate(random), c = coordinate(random), d = coordinate(random);
    return RECT{static_cast<int16_t>(std::min(a, b)), static_cast<int16_t>(std::min(c, d)),
                static_cast<int16_t>(std::max(a, b)), static_cast<int16_t>(std::max(c, d))};
}

// Whether the centre of pixel (x, y) lies inside the polygon: crossings of
// the row through it left of it, counted (even-odd) or summed by direction
// (winding).
bool centre_inside(const std::vector<POINT>& polygon, int x, int y, bool winding)
{
    // Corners have whole coordinates and centres lie at halves, so a row's centre line cannot pass
    // through a corner.
    double px = x + 0.5, py = y + 0.5;
    int count = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        POINT a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        // Skips edges that do not cross the centre line; leaving out level edges also keeps the
        // division below from dividing by zero.
        if (a.y == b.y || py < std::min(a.y, b.y) || py >= std::max(a.y, b.y))
            continue;
        // For the edge (0, 0) to (4, 8) and y = 1, py is 1.5 and the crossing lies at 0.75: right
        // of the centre of pixel 0 (0.5), left of that of pixel 1 (1.5).
        double cross = a.x + (py - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
        // A crossing exactly on the centre counts as left of it, so a centre on a left edge is
        // inside and one on a right edge is outside.
        if (cross <= px)
            count += winding ? (b.y > a.y ? 1 : -1) : 1;
    }
    // The two modes part where the outline goes round twice: a count of 2 is inside by winding but
    // outside by even-odd.
    return winding ? count != 0 : count % 2 == 1;
}

// Three to nine corners in random order, so edges often cross. Corners may lie one pixel outside
// the square, which still fits in the range that pixels_of scans.
std::vector<POINT> random_polygon(std::mt19937& random)
{
    std::uniform_int_distribution<int> coordinate(-1, EDGE + 1), corners(3, 9);
    std::vector<POINT> points(static_cast<size_t>(corners(random)));
    for (POINT& p : points)
        p = POINT{static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random))};
    return points;
}

} // namespace

// Polygon regions hold exactly the pixels whose centres lie inside, by
// either fill mode, for polygons that cross themselves too.
TEST(Regions, PolygonRegionsHoldThePixelsWhoseCentresLieInside)
{
    // The fixed seed repeats the same shapes on each run with the same library, so the round
    // number in a failure message is enough to find the case again.
    std::mt19937 random(11);
    for (int round = 0; round < 80; ++round) {
        std::vector<POINT> polygon = random_polygon(random);
        for (bool winding : {false, true}) {
            HRGN region = CreatePolygonRgn(polygon.data(), static_cast<int>(polygon.size()), winding ? WINDING : ALTERNATE);
            PixelSet want;
            for (int y = -2; y < EDGE + 2; ++y)
                for (int x = -2; x < EDGE + 2; ++x)
                    if (centre_inside(polygon, x, y, winding))
                        want.insert({x, y});
            ASSERT_EQ(pixels_of(region), want) << "round " << round << (winding ? " winding" : " alternate");
            DeleteObject(region);
        }
    }
}

// Builds two regions and, beside them, the sets of pixels they should hold, then compares each
// combining mode with the same operation on the sets.
TEST(Regions, CombineMatchesSetArithmeticOnPixels)
{
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        // CombineRgn writes into a region that already exists, so even the results start as empty
        // regions.
        HRGN a = CreateRectRgn(0, 0, 0, 0), b = CreateRectRgn(0, 0, 0, 0), out = CreateRectRgn(0, 0, 0, 0);
        PixelSet pa, pb;
        // Polygons give regions of many bands and several intervals a band.
        if (round % 2) {
            std::vector<POINT> pa_shape = random_polygon(random), pb_shape = random_polygon(random);
            HRGN polygon_a = CreatePolygonRgn(pa_shape.data(), static_cast<int>(pa_shape.size()), ALTERNATE);
            HRGN polygon_b = CreatePolygonRgn(pb_shape.data(), static_cast<int>(pb_shape.size()), WINDING);
            // RGN_COPY uses only the first source, so the second may be null.
            CombineRgn(a, polygon_a, 0, RGN_COPY);
            CombineRgn(b, polygon_b, 0, RGN_COPY);
            // The starting sets are read from the polygon regions themselves; whether those are
            // right is the business of the polygon test above.
            pa = pixels_of(polygon_a);
            pb = pixels_of(polygon_b);
            DeleteObject(polygon_a);
            DeleteObject(polygon_b);
        }
        for (int k = 0; k < 3; ++k) {
            RECT ra = random_rect(random), rb = random_rect(random);
            HRGN ta = CreateRectRgnIndirect(&ra), tb = CreateRectRgnIndirect(&rb);
            // The destination is also a source here, so combining in place is tested along the
            // way.
            CombineRgn(a, a, ta, RGN_OR);
            CombineRgn(b, b, tb, RGN_OR);
            DeleteObject(ta);
            DeleteObject(tb);
            pa.merge(rect_pixels(ra));
            pb.merge(rect_pixels(rb));
        }
        // Checks the operands first, so that a wrong union is not taken for a fault of the modes
        // below.
        ASSERT_EQ(pixels_of(a), pa);
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
            // The same region receives all four results, so each call must replace what the last
            // one left.
            int kind = CombineRgn(out, a, b, mode);
            PixelSet want;
            for (int y = -2; y < EDGE + 2; ++y)
                for (int x = -2; x < EDGE + 2; ++x) {
                    bool in_a = pa.count({x, y}) > 0, in_b = pb.count({x, y}) > 0;
                    bool in = mode == RGN_AND ? in_a && in_b
                              : mode == RGN_OR ? in_a || in_b
                              : mode == RGN_XOR ? in_a != in_b
                                                : in_a && !in_b;
                    if (in)
                        want.insert({x, y});
                }
            ASSERT_EQ(pixels_of(out), want) << "round " << round << " mode " << mode;
            // Only emptiness is compared: the pixel sets do not tell a simple region from a
            // complex one.
            EXPECT_EQ(kind == NULLREGION, want.empty());
        }
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(out);
    }
}

TEST(Regions, EqualSetsAreEqualRegionsAndBoxesBoundThem)
{
    // Two halves make the same region as the whole.
    HRGN left = CreateRectRgn(0, 0, 5, 10), right = CreateRectRgn(5, 0, 10, 10), whole = CreateRectRgn(0, 0, 10, 10);
    HRGN joined = CreateRectRgn(0, 0, 0, 0);
    // The halves meet at x = 5 over the same rows, so the union must come out as one rectangle and
    // not as two side by side.
    EXPECT_EQ(CombineRgn(joined, left, right, RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(joined, whole));
    EXPECT_EQ(CombineRgn(joined, left, whole, RGN_DIFF), NULLREGION);
    HRGN ellipse = CreateEllipticRgn(0, 0, 10, 6);
    RECT box;
    EXPECT_EQ(GetRgnBox(ellipse, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 6);
    // The corner lies inside the bounding box but outside the curve.
    EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
    EXPECT_TRUE(PtInRegion(ellipse, 5, 3));
    // The region moves in place, so the point (5, 3) is found at (105, 3) afterwards.
    EXPECT_EQ(OffsetRgn(ellipse, 100, 0), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(ellipse, 105, 3));
    // Every mode but RGN_COPY needs both sources; a null one is an error.
    EXPECT_EQ(CombineRgn(joined, left, 0, RGN_AND), ERROR);
    for (HRGN r : {left, right, whole, joined, ellipse})
        EXPECT_TRUE(DeleteObject(r));
}

TEST(Clipping, DrawingStaysInsideClipRectanglesAndRegions)
{
    Canvas c(12, 8);
    EXPECT_EQ(IntersectClipRect(c.dc, 2, 1, 10, 7), SIMPLEREGION);
    // Cuts columns 4 and 5 of rows 3 and 4 out of the clipping; the bounding box read next stays
    // that of the outer rectangle.
    EXPECT_EQ(ExcludeClipRect(c.dc, 4, 3, 6, 5), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 7);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // Larger than the canvas, so only the clipping limits it. Everything drawn here is black, and
    // any leak shows as '#' in the margin or the hole.
    Rectangle(c.dc, -5, -5, 20, 20);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 12, 8);
    // With an opaque background the text would paint its cells white over the black already drawn.
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 0, 0, "MM", 2);
    EXPECT_FALSE(PtVisible(c.dc, 4, 3));
    EXPECT_TRUE(PtVisible(c.dc, 3, 3));
    // The clipping must go before the grid is read: GetPixel gives CLR_INVALID outside it, which
    // grid would show as '?'.
    SelectClipRgn(c.dc, 0);
    EXPECT_EQ(c.grid(), rows({"............",
                              "..########..",
                              "..########..",
                              "..##..####..",
                              "..##..####..",
                              "..########..",
                              "..########..",
                              "............"}));
}

TEST(Clipping, SelectClipRgnCopiesTheRegionAndSaveDcRestoresIt)
{
    Canvas c(10, 6);
    HRGN region = CreateRectRgn(1, 1, 4, 3);
    int saved = SaveDC(c.dc);
    EXPECT_EQ(SelectClipRgn(c.dc, region), SIMPLEREGION);
    SetRectRgn(region, 0, 0, 10, 6); // the DC kept its own copy
    RECT all{0, 0, 10, 6};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The pixel exists on the bitmap but lies outside the clipping, so it cannot be read.
    EXPECT_EQ(GetPixel(c.dc, 0, 0), CLR_INVALID);
    SelectClipRgn(c.dc, 0);
    EXPECT_EQ(c.grid(), rows({"..........",
                              ".###......",
                              ".###......",
                              "..........",
                              "..........",
                              ".........."}));
    SelectClipRgn(c.dc, region);
    EXPECT_TRUE(RestoreDC(c.dc, saved)); // back to no clipping
    EXPECT_FALSE(RestoreDC(c.dc, saved)); // that level is gone
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(GetPixel(c.dc, 9, 5), RGB(128, 128, 128));
    // A clip region selected by SelectObject, and removed by a null one.
    EXPECT_EQ(static_cast<int>(SelectObject(c.dc, region)), SIMPLEREGION);
    EXPECT_EQ(SelectClipRgn(c.dc, 0), SIMPLEREGION);
    // The DC holds only a copy, so the region can be deleted although it was selected.
    EXPECT_TRUE(DeleteObject(region));
}

// The row painter's vectorised solid rows against single pixels set one by
// one, over many rectangles (empty, reversed and outside ones included) and
// clipping sets, for each ROP2 mode through PatBlt's equivalents.
TEST(Clipping, RowPaintingMatchesPixelByPixelPainting)
{
    std::mt19937 random(11);
    const DWORD rops[] = {PATCOPY, PATINVERT, DSTINVERT, 0x00A000C9u /* DPa */, 0x00FA0089u /* DPo */};
    for (int round = 0; round < 40; ++round) {
        Canvas fast(EDGE, EDGE, RGB(0x12, 0x34, 0x56)), slow(EDGE, EDGE, RGB(0x12, 0x34, 0x56));
        RECT clip = random_rect(random);
        RECT hole = random_rect(random);
        RECT r = random_rect(random);
        // Shifts of -4 to 4 push some rectangles past the edges of the canvas.
        int dx = static_cast<int>(random() % 9) - 4, dy = static_cast<int>(random() % 9) - 4;
        // Forty rounds use each of the five codes eight times, four with a positive height and
        // four with a negated one.
        DWORD rop = rops[round % 5];
        COLORREF color = RGB(random() % 256, random() % 256, random() % 256);
        HBRUSH brush = CreateSolidBrush(color);
        SelectObject(fast.dc, brush);
        IntersectClipRect(fast.dc, clip.left, clip.top, clip.right, clip.bottom);
        ExcludeClipRect(fast.dc, hole.left, hole.top, hole.right, hole.bottom);
        PatBlt(fast.dc, r.left + dx, r.top + dy, r.right - r.left, (r.bottom - r.top) * (round % 2 ? -1 : 1), rop);
        int height = (r.bottom - r.top) * (round % 2 ? -1 : 1);
        // A negative height paints upwards from the start row: start 11 and height -4 cover rows 7
        // to 10, so top is 7 and bottom 11.
        int top = std::min<int>(r.top + dy, r.top + dy + height), bottom = std::max<int>(r.top + dy, r.top + dy + height);
        for (int y = top; y < bottom; ++y)
            for (int x = r.left + dx; x < r.right + dx; ++x) {
                POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
                // The slow canvas has no clip region; this test does the same work pixel by pixel,
                // with the bitmap's edges, the clip rectangle and the hole.
                if (x < 0 || y < 0 || x >= EDGE || y >= EDGE || !PtInRect(&clip, p) || PtInRect(&hole, p))
                    continue;
                SelectObject(slow.dc, brush);
                PatBlt(slow.dc, x, y, 1, 1, rop);
            }
        // Both DCs must let go of the brush before it is deleted.
        SelectObject(fast.dc, GetStockObject(WHITE_BRUSH));
        SelectObject(slow.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
        // Without this, pixels outside the clipping would read as CLR_INVALID and not as the
        // untouched background.
        SelectClipRgn(fast.dc, 0);
        for (int y = 0; y < EDGE; ++y)
            for (int x = 0; x < EDGE; ++x)
                ASSERT_EQ(GetPixel(fast.dc, x, y), GetPixel(slow.dc, x, y)) << "round " << round << " at " << x << "," << y;
    }
}
