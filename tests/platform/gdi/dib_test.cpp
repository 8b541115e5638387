// Bitmaps through DIBs at every depth, both header kinds and both colour
// table usages; DIBs drawn on a DC; bitmap bits in and out.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas.h"

namespace {

// A packed DIB: header, colour table, bits.
struct Dib {
    std::vector<uint8_t> bytes;
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(bytes.data()); }
    // An offset and not a pointer, so it stays valid when bytes reallocates or the Dib is copied.
    size_t bits_at = 0;
    const uint8_t* bits() const { return bytes.data() + bits_at; }
};

// A 3x2 DIB, bottom-up, 4 bits: colours 0 black, 1 red, 2 blue, 3 white.
// Its picture: top row red, blue, white; bottom row black, red, white.
Dib four_bit_dib(bool core)
{
    Dib dib;
    const uint8_t colors[4][3] = {{0, 0, 0}, {0, 0, 255}, {255, 0, 0}, {255, 255, 255}}; // blue, green, red
    if (core) {
        BITMAPCOREHEADER h{12, 3, 2, 1, 4};
        // A core header has no field for a used count, so all 16 triples must be present. The 12
        // that are not filled in stay zero, and the bits start at 12 + 48 = 60.
        dib.bytes.resize(12 + 16 * 3);
        std::memcpy(dib.bytes.data(), &h, 12);
        for (int i = 0; i < 4; ++i)
            std::memcpy(dib.bytes.data() + 12 + 3 * i, colors[i], 3);
    } else {
        // The used count of 4 cuts the table to four quads, which puts the bits at 40 + 16 = 56.
        BITMAPINFOHEADER h{40, 3, 2, 1, 4, BI_RGB, 0, 0, 0, 4, 0};
        dib.bytes.resize(40 + 4 * 4);
        std::memcpy(dib.bytes.data(), &h, 40);
        // Quads lie 4 bytes apart, but only three are copied; the reserved byte keeps the zero
        // from resize.
        for (int i = 0; i < 4; ++i)
            std::memcpy(dib.bytes.data() + 40 + 4 * i, colors[i], 3);
    }
    // Has to be taken before the bits are appended, while the size is still that of header and
    // table.
    dib.bits_at = dib.bytes.size();
    // Three 4-bit pixels fill 12 bits, and each row is padded to 4 bytes. 0x01 0x30 reads as
    // colours 0, 1, 3 and 0x12 0x30 as 1, 2, 3.
    const uint8_t bits[8] = {0x01, 0x30, 0, 0, 0x12, 0x30, 0, 0}; // bottom row first
    dib.bytes.insert(dib.bytes.end(), bits, bits + 8);
    return dib;
}

// Width, height and image size are left at zero for GetDIBits to fill in. There is room for 256
// quads, the largest table a depth can need.
std::vector<uint8_t> info_for(WORD bits)
{
    std::vector<uint8_t> bytes(40 + 256 * 4, 0);
    BITMAPINFOHEADER h{40, 0, 0, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(bytes.data(), &h, 40);
    return bytes;
}

} // namespace

TEST(Dib, CoreAndInfoHeadersGiveTheSamePicture)
{
    for (bool core : {false, true}) {
        SCOPED_TRACE(core ? "core" : "info");
        Dib dib = four_bit_dib(core);
        Canvas canvas(3, 2);
        HBITMAP bitmap = CreateDIBitmap(canvas.dc, &dib.info()->bmiHeader, CBM_INIT, dib.bits(), dib.info(),
                                        DIB_RGB_COLORS);
        ASSERT_NE(bitmap, 0);
        HDC memory = CreateCompatibleDC(canvas.dc);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(canvas.dc, 0, 0, 3, 2, memory, 0, 0, SRCCOPY);
        EXPECT_EQ(canvas.grid(), rows({"rb.", "#r."}));
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, previous);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
}

TEST(Dib, BitsRoundTripAtEveryDepth)
{
    // A bitmap of the four colours a 1-bit DIB cannot all keep.
    Canvas canvas(5, 3);
    SetPixel(canvas.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(canvas.dc, 1, 0, RGB(255, 0, 0));
    SetPixel(canvas.dc, 2, 1, RGB(0, 0, 255));
    SetPixel(canvas.dc, 4, 2, RGB(0, 0, 0));
    const struct {
        WORD bits;
        const char* expected;
    } depths[] = {
        {1, "##...\n..#..\n....#\n"}, // red and blue lie nearer black than white
        {4, "#r...\n..b..\n....#\n"},
        {24, "#r...\n..b..\n....#\n"},
    };
    for (const auto& depth : depths) {
        SCOPED_TRACE(depth.bits);
        std::vector<uint8_t> info = info_for(depth.bits);
        auto* header = reinterpret_cast<BITMAPINFO*>(info.data());
        // With null bits GetDIBits only completes the header. The buffer below takes its size from
        // biSizeImage, so this call has to come first.
        ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 3, nullptr, header, DIB_RGB_COLORS), 3);
        EXPECT_EQ(header->bmiHeader.biWidth, 5);
        std::vector<uint8_t> bits(header->bmiHeader.biSizeImage);
        ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 3, bits.data(), header, DIB_RGB_COLORS), 3);
        // Green appears in none of the expected pictures, so a pixel that SetDIBits failed to
        // write would stand out.
        Canvas copy(5, 3, RGB(0, 255, 0));
        ASSERT_EQ(SetDIBits(copy.dc, copy.bitmap, 0, 3, bits.data(), header, DIB_RGB_COLORS), 3);
        EXPECT_EQ(copy.grid(), depth.expected);
    }
}

TEST(Dib, DrawnOnADcWithStretchingAndPartialScans)
{
    Dib dib = four_bit_dib(false);
    Canvas canvas(6, 4);
    // The result counts source scans, 2, and not the 4 rows drawn. Each source pixel covers a 2x2
    // block.
    EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 6, 4, 0, 0, 3, 2, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(canvas.grid(), rows({"rrbb..", "rrbb..", "##rr..", "##rr.."}));

    // Only the bottom scan handed over: source y counts up from the bottom row.
    Canvas part(3, 2);
    // Start scan 0 and a count of 1 describe the bits passed in: the bottom row, black, red,
    // white. It lands on device row 1, and row 0 stays white.
    EXPECT_EQ(SetDIBitsToDevice(part.dc, 0, 1, 3, 1, 0, 0, 0, 1, dib.bits(), dib.info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(part.grid(), rows({"...", "#r."}));

    // Palette indices: entry 1 of the table is palette index 2.
    Dib indexed = four_bit_dib(false);
    const WORD indices[4] = {0, 2, 1, 3};
    // Four WORDs need 8 bytes where the quads took 16. The other 8, at 48 to 55, are erased so
    // that the bits follow the table directly.
    std::memcpy(indexed.bytes.data() + 40, indices, sizeof(indices));
    indexed.bytes.erase(indexed.bytes.begin() + 48, indexed.bytes.begin() + 56);
    indexed.bits_at = 48;
    PALETTEENTRY entries[4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}};
    std::vector<uint8_t> log(sizeof(LOGPALETTE) + sizeof(entries));
    auto* palette_log = reinterpret_cast<LOGPALETTE*>(log.data());
    *palette_log = LOGPALETTE{0x300, 4, {}};
    std::memcpy(palette_log->palPalEntry, entries, sizeof(entries));
    HPALETTE palette = CreatePalette(palette_log);
    HPALETTE previous = SelectPalette(canvas.dc, palette, FALSE);
    // Pixel value 1 now means palette index 2, blue, and value 2 means index 1, red, so the two
    // colours swap against the picture above. Columns 3 to 5 still show the earlier stretch, which
    // is where the trailing "b.." comes from.
    StretchDIBits(canvas.dc, 0, 0, 3, 2, 0, 0, 3, 2, indexed.bits(), indexed.info(), DIB_PAL_COLORS, SRCCOPY);
    // Fourteen characters are the first two rows, each six pixels and a newline.
    EXPECT_EQ(canvas.grid().substr(0, 14), rows({"br.b..", "#b.b.."}));
    // The palette is taken out of the DC before it is deleted.
    SelectPalette(canvas.dc, previous, FALSE);
    DeleteObject(palette);
}

TEST(Dib, RefusesWhatItCannotRead)
{
    Canvas canvas(2, 2);
    std::vector<uint8_t> info = info_for(16);
    EXPECT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()),
                        DIB_RGB_COLORS),
              0);
    BITMAPINFOHEADER rle{40, 2, 2, 1, 8, BI_RLE8, 0, 0, 0, 0, 0};
    // No bits are passed or asked for, so the header alone causes the refusal.
    EXPECT_EQ(CreateDIBitmap(canvas.dc, &rle, 0, nullptr, nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(canvas.dc, canvas.bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()),
                        DIB_RGB_COLORS),
              0);
    EXPECT_EQ(LoadBitmap(0, "NOSUCHBITMAP"), 0);
}

TEST(Bitmap, BitsInAndOutInTheBitmapsOwnLayout)
{
    // 10 pixels a row: two bytes, one WORD.
    const uint8_t mono[4] = {0xA5, 0xC0, 0x0F, 0x40};
    // Only the top two bits of each row's second byte are pixels. 0xC0 and 0x40 leave the six
    // padding bits clear, so the whole buffer can be compared after the round trip.
    HBITMAP bitmap = CreateBitmap(10, 2, 1, 1, mono);
    uint8_t out[4] = {};
    EXPECT_EQ(GetBitmapBits(bitmap, sizeof(out), out), 4);
    EXPECT_EQ(std::memcmp(out, mono, 4), 0);
    const uint8_t row[2] = {0xFF, 0xC0};
    EXPECT_EQ(SetBitmapBits(bitmap, 3, row), 2); // whole rows only
    EXPECT_EQ(GetBitmapBits(bitmap, 2, out), 2);
    EXPECT_EQ(out[0], 0xFF);

    // The dimension is a note kept with the bitmap, independent of its 10x2 pixels. The setter
    // returns the previous value, which is zero on a new bitmap.
    EXPECT_EQ(SetBitmapDimension(bitmap, 254, 100), 0u);
    EXPECT_EQ(GetBitmapDimension(bitmap), MAKELONG(254, 100));
    DeleteObject(bitmap);
}
