// BitBlt and StretchBlt checked against slow, obviously correct goldens.
#include <gtest/gtest.h>

#include <random>

#include "canvas.h"
#include "gdi/bitmap.h"
#include "gdi/gdi_objects.h"

using namespace platform;

namespace {

std::vector<uint32_t>& pixels_of(const Canvas& canvas) { return gdi_object_as<Bitmap>(canvas.bitmap)->pixels; }

void fill_random(Canvas& canvas, std::mt19937& random)
{
    for (uint32_t& p : pixels_of(canvas))
        p = random() & 0xFFFFFF;
}

// The ternary operation worked out bit by bit from its truth table.
uint32_t golden_rop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        int index = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        out |= static_cast<uint32_t>((rop >> index) & 1) << bit;
    }
    return out;
}

} // namespace

TEST(Blit, EveryTernaryOperationMatchesItsTruthTable)
{
    std::mt19937 random(7);
    Canvas source(12, 9), dest(12, 9);
    HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(0x12, 0x9A, 0xF0));
    SetBkColor(dest.dc, RGB(0x0F, 0x55, 0xC3));
    HGDIOBJ old_brush = SelectObject(dest.dc, brush);
    // The pattern as the brush paints it, read once through PATCOPY.
    PatBlt(dest.dc, 0, 0, 12, 9, PATCOPY);
    std::vector<uint32_t> pattern = pixels_of(dest);
    for (int rop = 0; rop < 256; ++rop) {
        SCOPED_TRACE(rop);
        fill_random(source, random);
        fill_random(dest, random);
        std::vector<uint32_t> before = pixels_of(dest);
        // Codes carry the index in their high word; the low word is ignored.
        ASSERT_TRUE(BitBlt(dest.dc, 1, 2, 10, 6, source.dc, 2, 1, static_cast<DWORD>(rop) << 16));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                size_t at = static_cast<size_t>(y * 12 + x);
                bool inside = x >= 1 && x < 11 && y >= 2 && y < 8;
                uint32_t expected = before[at];
                if (inside)
                    expected = golden_rop3(static_cast<uint8_t>(rop), pattern[at],
                                           pixels_of(source)[static_cast<size_t>((y - 1) * 12 + (x + 1))], before[at]);
                ASSERT_EQ(pixels_of(dest)[at], expected) << x << "," << y;
            }
    }
    SelectObject(dest.dc, old_brush);
    DeleteObject(brush);
}

TEST(Blit, OverlappingCopiesWithinOneBitmapCopyWhatWasThere)
{
    std::mt19937 random(3);
    const struct {
        int dx, dy;
    } moves[] = {{0, 3}, {0, -3}, {4, 0}, {-4, 0}, {2, 2}, {-2, -1}};
    for (auto move : moves) {
        SCOPED_TRACE(testing::Message() << move.dx << "," << move.dy);
        Canvas canvas(16, 12);
        fill_random(canvas, random);
        std::vector<uint32_t> before = pixels_of(canvas);
        BitBlt(canvas.dc, 4 + move.dx, 4 + move.dy, 8, 5, canvas.dc, 4, 4, SRCCOPY);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                int sx = x - move.dx, sy = y - move.dy;
                bool inside = sx >= 4 && sx < 12 && sy >= 4 && sy < 9;
                uint32_t expected = before[static_cast<size_t>(inside ? sy * 16 + sx : y * 16 + x)];
                ASSERT_EQ(pixels_of(canvas)[static_cast<size_t>(y * 16 + x)], expected) << x << "," << y;
            }
    }
}

TEST(Blit, MonochromeAndColourConvertThroughTextAndBackgroundColours)
{
    HDC mono = CreateCompatibleDC(0);
    HBITMAP bits = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ previous = SelectObject(mono, bits);
    PatBlt(mono, 0, 0, 2, 1, WHITENESS);

    Canvas colour(4, 1);
    SetTextColor(colour.dc, RGB(255, 0, 0));
    SetBkColor(colour.dc, RGB(0, 0, 255));
    BitBlt(colour.dc, 0, 0, 4, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(colour.grid(), rows({"bbrr"})); // white takes the background colour, black the text colour

    // Back to monochrome: the source's background colour is white, all else black.
    SetBkColor(colour.dc, RGB(255, 0, 0));
    BitBlt(mono, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono, 3, 0), RGB(255, 255, 255));

    SelectObject(mono, previous);
    DeleteDC(mono);
    DeleteObject(bits);
}

TEST(Blit, StretchEnlargesShrinksAndMirrors)
{
    Canvas source(4, 2);
    SetPixel(source.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(source.dc, 3, 1, RGB(255, 0, 0));

    Canvas twice(8, 4);
    StretchBlt(twice.dc, 0, 0, 8, 4, source.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(twice.grid(), rows({"##......", "##......", "......rr", "......rr"}));

    Canvas mirrored(4, 2);
    StretchBlt(mirrored.dc, 3, 0, -4, 2, source.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(mirrored.grid(), rows({"...#", "r..."}));

    // Shrinking by half merges each 2x2 block: AND keeps black and red, OR
    // keeps white, COLORONCOLOR the block's first pixel.
    const struct {
        int mode;
        const char* row;
    } modes[] = {{BLACKONWHITE, "#r"}, {WHITEONBLACK, ".."}, {COLORONCOLOR, "#."}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        Canvas small(2, 1);
        EXPECT_EQ(SetStretchBltMode(small.dc, m.mode), BLACKONWHITE);
        StretchBlt(small.dc, 0, 0, 2, 1, source.dc, 0, 0, 4, 2, SRCCOPY);
        EXPECT_EQ(small.grid(), rows({m.row}));
    }
}

TEST(Blit, SourceOperationsNeedASource)
{
    Canvas dest(2, 2);
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 2, 2, 0, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 2, 2, 0, 0, 0, BLACKNESS)); // no source used
    EXPECT_EQ(dest.grid(), rows({"##", "##"}));
    EXPECT_EQ(SetStretchBltMode(dest.dc, 9), 0);
}

TEST(Blit, HugeStretchesWorkOnlyOnWhatLiesOnTheSurfaces)
{
    Canvas source(2, 2);
    SetPixel(source.dc, 0, 0, RGB(255, 0, 0));
    Canvas dest(4, 3);
    // The area runs far past the bitmap: only its visible corner is worked out.
    EXPECT_TRUE(StretchBlt(dest.dc, 0, 0, 30000, 30000, source.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dest.grid(), rows({"rrrr", "rrrr", "rrrr"}));
    // A source area far past its bitmap merges only the pixels that exist.
    Canvas one(1, 1);
    EXPECT_TRUE(StretchBlt(one.dc, 0, 0, 1, 1, source.dc, 0, 0, 30000, 30000, SRCCOPY));
    EXPECT_EQ(one.grid(), rows({"r"}));
}
