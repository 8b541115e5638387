// ROP2 modes and PatBlt's ternary operations on every pen/destination bit pair.
#include <gtest/gtest.h>

#include "canvas.h"
#include "gdi/gdi_objects.h"
#include "gdi/rop.h"

namespace {

// The binary operations as the API describes them, P pen and D destination.
uint32_t expected_rop2(int mode, uint32_t p, uint32_t d)
{
    // A mode outside the sixteen keeps r at 0 and would be expected to draw black.
    uint32_t r = 0;
    switch (mode) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(p | d); break;
    case R2_MASKNOTPEN: r = ~p & d; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTMASKPEN: r = ~(p & d); break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = ~p | d; break;
    case R2_COPYPEN: r = p; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_MERGEPEN: r = p | d; break;
    case R2_WHITE: r = ~0u; break;
    }
    // The complements also set the top byte, which a colour of three channels does not have:
    // R2_WHITE gives 0xFFFFFFFF and must compare as 0x00FFFFFF.
    return r & 0x00FFFFFF;
}

} // namespace

TEST(RasterOps, EveryRop2ModeAppliesToPenAndDestination)
{
    // Red 0x0F over 0x3C holds all four pen/destination bit pairs, two bits of each, so a wrong
    // entry in a mode's truth table changes the result. For R2_XORPEN the channels come to 0x33,
    // 0x55 and 0xFF.
    const COLORREF pen_color = RGB(0x0F, 0x33, 0x55);
    const COLORREF dest_color = RGB(0x3C, 0x66, 0xAA);
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
        SCOPED_TRACE(mode);
        // A new canvas for each mode gives the line an untouched destination, and a DC still in
        // its default R2_COPYPEN, which SetROP2 below must return as the previous mode.
        Canvas c(4, 3, dest_color);
        HPEN pen = CreatePen(PS_SOLID, 1, pen_color);
        HGDIOBJ old = SelectObject(c.dc, pen);
        EXPECT_EQ(SetROP2(c.dc, mode), R2_COPYPEN);
        MoveTo(c.dc, 0, 1);
        LineTo(c.dc, 4, 1);
        uint32_t want = expected_rop2(mode, platform::pixel_of(pen_color), platform::pixel_of(dest_color));
        // The expected value was worked out in pixel form. Applying pixel_of again to get the
        // COLORREF that GetPixel returns relies on the conversion being its own inverse.
        EXPECT_EQ(GetPixel(c.dc, 2, 1), platform::pixel_of(want));
        EXPECT_EQ(GetPixel(c.dc, 2, 0), dest_color);
        SelectObject(c.dc, old);
        DeleteObject(pen);
    }
}

TEST(RasterOps, PatBltTernaryOperationsWithoutSource)
{
    // Red 0xF0 over 0x3C again holds the four bit pairs. DPna gives ~0xF0 & 0x3C = 0x0C there.
    const COLORREF brush_color = RGB(0xF0, 0x0F, 0x55);
    const COLORREF dest_color = RGB(0x3C, 0x66, 0xAA);
    const struct {
        DWORD rop;
        uint32_t (*expected)(uint32_t p, uint32_t d);
    } cases[] = {
        {PATCOPY, [](uint32_t p, uint32_t) { return p; }},
        {PATINVERT, [](uint32_t p, uint32_t d) { return p ^ d; }},
        {DSTINVERT, [](uint32_t, uint32_t d) { return ~d & 0xFFFFFFu; }},
        {BLACKNESS, [](uint32_t, uint32_t) { return 0u; }},
        {WHITENESS, [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
        {0x000A0329u, [](uint32_t p, uint32_t d) { return ~p & d & 0xFFFFFFu; }}, // DPna
        {0x00AF0229u, [](uint32_t p, uint32_t d) { return (~p | d) & 0xFFFFFFu; }}, // DPno
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << test.rop);
        Canvas c(6, 6, dest_color);
        HBRUSH brush = CreateSolidBrush(brush_color);
        HGDIOBJ old = SelectObject(c.dc, brush);
        // The block covers columns 1 to 3 and rows 1 and 2. The checks take its first and last
        // pixels, then the neighbours just right of and below the last one.
        EXPECT_TRUE(PatBlt(c.dc, 1, 1, 3, 2, test.rop));
        uint32_t want = test.expected(platform::pixel_of(brush_color), platform::pixel_of(dest_color));
        EXPECT_EQ(GetPixel(c.dc, 1, 1), platform::colorref_of(want));
        EXPECT_EQ(GetPixel(c.dc, 3, 2), platform::colorref_of(want));
        EXPECT_EQ(GetPixel(c.dc, 4, 2), dest_color);
        EXPECT_EQ(GetPixel(c.dc, 3, 3), dest_color);
        SelectObject(c.dc, old);
        DeleteObject(brush);
    }
    Canvas c(2, 2);
    EXPECT_FALSE(PatBlt(c.dc, 0, 0, 2, 2, SRCCOPY)); // needs a source
}

TEST(RasterOps, TruthTablesAgreeWithTheNamedOperations)
{
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
        uint8_t index = platform::rop3_index_of_rop2(mode);
        EXPECT_FALSE(platform::rop3_uses_source(index));
        EXPECT_EQ(platform::rop2_of_rop3_index(index), mode);
        // The arguments are pattern, source and destination. The source 0x123456 must leave no
        // trace, since the index of a binary mode does not depend on it.
        EXPECT_EQ(platform::apply_truth_table(index, 0x0F0F0F, 0x123456, 0x3C3C3C),
                  expected_rop2(mode, 0x0F0F0F, 0x3C3C3C));
    }
    // In 0xCC the set bits are those where the source bit is 1, so a pattern of zeros and a
    // destination of ones must not show in the result.
    EXPECT_EQ(platform::apply_truth_table(0xCC, 0, 0x123456, 0xFFFFFF), 0x123456u); // SRCCOPY
    EXPECT_TRUE(platform::rop3_uses_source(0xCC));
}
