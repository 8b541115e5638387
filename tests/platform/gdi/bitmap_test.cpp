// Bitmaps, memory DCs, BitBlt between formats, and the PNG writer checked
// with an independent decoder (netpbm's pngtopnm).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "canvas.h"
#include "gdi/surface_png.h"
#include "support/temp_dir.h"

TEST(Bitmaps, MemoryDcsStartMonochromeAndTakeOneBitmapAtATime)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP mono = CreateCompatibleBitmap(dc, 4, 2); // compatible with the 1x1 monochrome start
    BITMAP info{};
    // On success GetObject returns the number of bytes it filled in, here the whole 14-byte
    // BITMAP.
    EXPECT_EQ(GetObject(mono, sizeof info, &info), 14);
    // The unary plus promotes the byte field to int, so a failure prints a number and not a
    // character.
    EXPECT_EQ(+info.bmBitsPixel, 1);
    // Rows are padded to 16-bit words: four pixels of one bit need one byte, which rounds up to
    // two.
    EXPECT_EQ(+info.bmWidthBytes, 2);
    HGDIOBJ initial = SelectObject(dc, mono);
    EXPECT_NE(initial, 0);
    SetPixel(dc, 0, 0, RGB(200, 200, 200)); // light: white on a monochrome bitmap
    SetPixel(dc, 1, 0, RGB(90, 90, 90));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetNearestColor(dc, RGB(10, 250, 240)), RGB(255, 255, 255));
    HDC other = CreateCompatibleDC(0);
    EXPECT_EQ(SelectObject(other, mono), 0); // already selected elsewhere
    EXPECT_FALSE(DeleteObject(mono));
    // The bitmap has to leave the DC first: the DeleteObject just above fails while it is still
    // selected.
    SelectObject(dc, initial);
    EXPECT_TRUE(DeleteObject(mono));
    DeleteDC(other);
    DeleteDC(dc);
    // A zero width and a format of three planes both give a null handle.
    EXPECT_EQ(CreateBitmap(0, 5, 1, 1, nullptr), 0);
    EXPECT_EQ(CreateBitmap(5, 5, 3, 1, nullptr), 0);
}

TEST(Bitmaps, BitBltConvertsBetweenMonochromeAndColour)
{
    // The high bit is the leftmost pixel, and each row takes two bytes, so the second and fourth
    // bytes are only padding.
    const uint8_t bits[] = {0xA0, 0x00, 0x50, 0x00}; // rows 1010, 0101
    HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
    HDC source = CreateCompatibleDC(0);
    HGDIOBJ initial = SelectObject(source, mono);
    Canvas c(6, 3);
    SetTextColor(c.dc, RGB(255, 0, 0));
    SetBkColor(c.dc, RGB(0, 0, 255));
    EXPECT_TRUE(BitBlt(c.dc, 1, 1, 4, 2, source, 0, 0, SRCCOPY));
    // Set bits take the background colour (blue) and clear bits the text colour (red), so 1010
    // becomes "brbr", moved by (1, 1).
    EXPECT_EQ(c.grid(), rows({"......", ".brbr.", ".rbrb."}));

    // Colour to monochrome: the source's background colour becomes white.
    SetBkColor(c.dc, RGB(255, 0, 0));
    // Pixel (0, 0) comes from the blue pixel at (1, 1) and turns black; pixel (1, 0) comes from
    // the red one at (2, 1) and turns white.
    EXPECT_TRUE(BitBlt(source, 0, 0, 4, 2, c.dc, 1, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(source, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(source, 0, 0), RGB(0, 0, 0));

    // An overlapping blit within one DC copies what was there before.
    Canvas s(5, 1);
    SetPixel(s.dc, 0, 0, RGB(0, 0, 0));
    // A copy from left to right that read its own output would smear the black pixel over the
    // whole row.
    BitBlt(s.dc, 1, 0, 4, 1, s.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(s.grid(), rows({"##..."}));
    SelectObject(source, initial);
    DeleteDC(source);
    DeleteObject(mono);
}

TEST(Bitmaps, PngOfASurfaceDecodesToItsPixels)
{
    testing_support::TempDir dir;
    std::vector<uint32_t> pixels{0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00000000, 0x00123456};
    platform::Surface surface{pixels.data(), 3, 2, 3};
    std::string png = dir.file("s.png");
    ASSERT_TRUE(platform::write_surface_png(surface, png.c_str()));
    // The writer does not create the directory, so the open fails and it must say so.
    EXPECT_FALSE(platform::write_surface_png(surface, dir.file("missing/s.png").c_str()));
    std::string command = "pngtopnm '" + png + "' > '" + dir.file("s.ppm") + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir.file("s.ppm"), std::ios::binary);
    std::string magic;
    int w, h, max;
    in >> magic >> w >> h >> max;
    // The extraction stops right after the maximum value; this takes the single whitespace byte
    // before the samples, without which every sample would be off by one.
    in.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    std::vector<unsigned char> rgb(18);
    in.read(reinterpret_cast<char*>(rgb.data()), 18);
    // Surface pixels hold red in the high byte, unlike a COLORREF: 0x00123456 must decode to 0x12,
    // 0x34, 0x56 at rgb[15] to rgb[17].
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(rgb[i * 3], (pixels[i] >> 16) & 0xFF);
        EXPECT_EQ(rgb[i * 3 + 1], (pixels[i] >> 8) & 0xFF);
        EXPECT_EQ(rgb[i * 3 + 2], pixels[i] & 0xFF);
    }
}
