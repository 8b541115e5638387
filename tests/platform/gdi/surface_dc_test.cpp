// DCs on a window manager's surface: origin, visible rectangles, and that
// drawing never leaves them.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/surface.h"
#include "win/gdi.h"

namespace {

// Owns the pixels that the surface points into, so a copied object would still draw into the first
// one's buffer. Rows lie end to end, which is what lets at() index by width. The starting value
// 0x00123456 matches no colour drawn here, so an untouched pixel can be told apart.
struct TestSurface {
    std::vector<uint32_t> pixels;
    platform::Surface surface;
    TestSurface(int w, int h) : pixels(static_cast<size_t>(w * h), 0x00123456)
    {
        surface = platform::Surface{pixels.data(), w, h, w};
    }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * surface.width + x)]; }
};

} // namespace

TEST(SurfaceDc, FillStaysInsideVisibleRectanglesAtTheOrigin)
{
    TestSurface s(60, 40);
    // These are surface coordinates: the check below compares them with pixel positions without
    // adding the origin.
    std::vector<RECT> visible{{10, 5, 30, 25}, {40, 5, 50, 15}};
    HDC dc = platform::create_surface_dc(&s.surface, POINT{10, 5}, visible, 77);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(platform::surface_dc_window(dc), 77);
    // Shifted by the origin this covers -90..210 by -95..205, past the surface on all sides, so
    // only clipping bounds the fill.
    RECT everything{-100, -100, 200, 200};
    FillRect(dc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            bool inside = (x >= 10 && x < 30 && y >= 5 && y < 25) || (x >= 40 && x < 50 && y >= 5 && y < 15);
            ASSERT_EQ(s.at(x, y), inside ? 0u : 0x00123456u) << x << "," << y;
        }
    // Logical (0,0) is the origin; pixels read back through the DC.
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    // COLORREF keeps red in its low byte, the surface in bits 16 to 23.
    EXPECT_EQ(s.at(10, 5), 0x00FF0000u);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    // Logical x 25 is surface x 35, past 30 and short of 40.
    EXPECT_EQ(GetPixel(dc, 25, 0), CLR_INVALID); // between the two visible rectangles
    platform::destroy_surface_dc(dc);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
}

TEST(SurfaceDc, MovingTheVisibleSetKeepsAttributes)
{
    TestSurface s(20, 20);
    HDC dc = platform::create_surface_dc(&s.surface, POINT{0, 0}, {RECT{0, 0, 20, 20}}, 0);
    SetTextColor(dc, RGB(1, 2, 3));
    platform::set_surface_dc_visible(dc, POINT{5, 5}, {RECT{5, 5, 10, 10}});
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(s.at(5, 5), 0x00FFFFFFu);
    // Right and bottom edges are exclusive, so (10, 10) is already outside.
    EXPECT_EQ(s.at(10, 10), 0x00123456u);
    EXPECT_EQ(s.at(4, 4), 0x00123456u);
    platform::destroy_surface_dc(dc);
}

TEST(SurfaceDc, RefusesMissingSurface)
{
    EXPECT_EQ(platform::create_surface_dc(nullptr, POINT{0, 0}, {}, 0), 0);
}

TEST(SurfaceDc, DrawingHoldsToASurfaceResizedUnderTheDc)
{
    TestSurface s(20, 20);
    HDC dc = platform::create_surface_dc(&s.surface, POINT{0, 0}, {RECT{0, 0, 20, 20}}, 0);
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); // the clipping is computed now
    std::vector<uint32_t> smaller(100, 0x00123456);
    // The DC was given the address of this struct, and its visible rectangle still says 20 by 20.
    s.surface = platform::Surface{smaller.data(), 10, 10, 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(smaller[99], 0x00FFFFFFu);
    // Inside the visible rectangle but beyond the new 10 by 10 surface.
    EXPECT_EQ(GetPixel(dc, 15, 15), CLR_INVALID);
    platform::destroy_surface_dc(dc);
}
