/*
 * Builds picture blocks in memory, has the readers turn them into GDI bitmaps, palettes and
 * metafiles, and compares the pixels and entries that come back. Most bitmap tests go from
 * bmp_image through read_block to bitmap_pixels, with a BitmapRead holding the handles until its
 * scope ends. Run-length images take the same path after their compression fields are patched in.
 * Other tests write a bitmap to disk and read it again, check the colour table and row arithmetic
 * directly, or copy a palette. Pixel tables list the top row first, whereas the BMP rows given to
 * bmp_image start with the bottom one.
 */
#include "picture_fixture.h"

#include "support/temp_dir.h"
#include "win/kernel_files.h"

#include <fstream>
#include <iterator>

namespace {

using Pixels = std::vector<std::vector<COLORREF>>;

// The 2 x 2 picture of the tests: top row red, green; bottom row blue, white.
const Pixels expected_pixels = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 255)}};

// The 2 x 2 picture as 4-bit rows over `four_colours` (bottom row first).
const std::vector<BYTE> four_bit_rows = {0x23, 0, 0, 0, 0x01, 0, 0, 0};

// Owns both handles and deletes them at the end of its scope, also when an ASSERT leaves the test
// early. It must not be copied, since each copy would delete the same handles again.
struct BitmapRead {
    HBITMAP bitmap;
    HPALETTE palette;
    ~BitmapRead()
    {
        DeleteObject(bitmap);
        DeleteObject(palette);
    }
};

// Splits the packed result, bitmap in the low word and palette in the high word. The object is
// built directly in the caller's variable, so no temporary deletes the handles on the way.
BitmapRead read_block(const std::vector<BYTE>& image)
{
    DWORD pair = bitmap_from_block(image);
    return BitmapRead{LOWORD(pair), HIWORD(pair)};
}

// The palette size is the number of entries expected in the palette made for the image: 16 for
// 4-bit pictures, and 256 for 24-bit ones, which have no colour table and get the fixed palette.
struct BmpCase {
    const char* name;
    std::vector<BYTE> image;
    size_t palette_size;
};

TEST(PictureFiles, BmpImagesOfEveryHeaderReadToThePicture)
{
    // Pixels are stored blue, green, red. Each row has 6 bytes of colour and 2 of padding, the
    // bottom row (blue, white) first.
    std::vector<BYTE> rows24 = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
    // The leftmost pixel is the highest bit: 0x40 starts with bits 0 and 1, black then white, and
    // 0x80 with 1 and 0, white then black.
    std::vector<BYTE> rows1 = {0x40, 0, 0, 0, 0x80, 0, 0, 0};
    // Without a bits offset the reader has to work out where the rows start: 14 + 40 + 16 * 4 =
    // 118 for the Windows header, and 14 + 124 + 64 = 202 for the 124-byte one.
    const BmpCase cases[] = {
        {"Windows header, 4 bits", bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, four_bit_rows), 16},
        {"OS/2 core header", bmp_image(BmpHeader::Core, 2, 2, 4, four_colours, four_bit_rows), 16},
        {"no bits offset", bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, four_bit_rows, false), 16},
        {"24 bits", bmp_image(BmpHeader::Info, 2, 2, 24, {}, rows24), 256},
        {"108-byte header, 4 bits", bmp_image(BmpHeader::Info108, 2, 2, 4, four_colours, four_bit_rows), 16},
        {"124-byte header, 4 bits", bmp_image(BmpHeader::Info124, 2, 2, 4, four_colours, four_bit_rows), 16},
        {"124-byte header, no bits offset",
         bmp_image(BmpHeader::Info124, 2, 2, 4, four_colours, four_bit_rows, false), 16},
        {"124-byte header, 24 bits", bmp_image(BmpHeader::Info124, 2, 2, 24, {}, rows24), 256},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapRead read = read_block(c.image);
        ASSERT_NE(read.bitmap, 0);
        EXPECT_EQ(bitmap_pixels(read.bitmap), expected_pixels);
        ASSERT_NE(read.palette, 0);
        std::vector<PALETTEENTRY> entries = palette_entries(read.palette);
        ASSERT_EQ(entries.size(), c.palette_size);
        // With 16 entries the palette follows the image's own table, where colour 2 is blue and
        // colour 3 is white.
        if (c.palette_size == 16) {
            EXPECT_EQ(entries[2].peBlue, 255);
            EXPECT_EQ(entries[2].peRed, 0);
            EXPECT_EQ(entries[3].peGreen, 255);
        } else {
            // Entry i of the fixed palette: red 32 (i mod 8), green 32 ((i div 8) mod 8), blue 64 (i div 64).
            EXPECT_EQ(entries[9].peRed, 32);
            EXPECT_EQ(entries[9].peGreen, 32);
            EXPECT_EQ(entries[9].peBlue, 0);
            // 200 is 3 * 64 + 1 * 8 + 0, which gives blue 3 * 64 = 192, green 1 * 32 = 32 and red
            // 0.
            EXPECT_EQ(entries[200].peRed, 0);
            EXPECT_EQ(entries[200].peGreen, 32);
            EXPECT_EQ(entries[200].peBlue, 192);
        }
    }
    BitmapRead mono = read_block(bmp_image(BmpHeader::Info, 2, 2, 1, {RGB(0, 0, 0), RGB(255, 255, 255)}, rows1));
    ASSERT_NE(mono.bitmap, 0);
    EXPECT_EQ(bitmap_pixels(mono.bitmap),
              (Pixels{{RGB(255, 255, 255), RGB(0, 0, 0)}, {RGB(0, 0, 0), RGB(255, 255, 255)}}));
}

// A BMP image whose bits are run-length codes: the header says so and counts
// the codes in biSizeImage (0 leaves the reader to take the rest).
std::vector<BYTE> run_length_image(WORD bit_count, DWORD compression, int height, const std::vector<BYTE>& codes,
                                   bool counted = true)
{
    std::vector<BYTE> image = bmp_image(BmpHeader::Info, 5, height, bit_count, four_colours, codes);
    DWORD size = counted ? static_cast<DWORD>(codes.size()) : 0;
    // Offset 30 is biCompression and offset 34 biSizeImage, counted from the start of the file
    // image; bmp_image leaves both at 0.
    std::memcpy(&image[30], &compression, sizeof compression);
    std::memcpy(&image[34], &size, sizeof size);
    return image;
}

TEST(PictureFiles, RunLengthCodedBmpImagesReadToTheirPixels)
{
    const COLORREF r = RGB(255, 0, 0), g = RGB(0, 255, 0), b = RGB(0, 0, 255), w = RGB(255, 255, 255);
    // Bottom row: a run of three blue; then a literal of three and a run of
    // two white; the top row moved right by two and a run of three green.
    const Pixels picture = {{r, r, g, g, g}, {g, w, g, w, w}, {b, b, b, r, r}};
    // A count above 0 is a run. After a 0 comes 0 for end of row, 1 for end of picture, 2 for a
    // move right and up, or a literal's length. The literal 1, 3, 1 is padded to an even number of
    // bytes. Pixels that no code writes keep colour 0, which is red here.
    const std::vector<BYTE> rle8 = {3, 2, 0, 0, 0, 3, 1, 3, 1, 0, 2, 3, 0, 0, 0, 2, 2, 0, 3, 1, 0, 1};
    // Each byte holds two pixels, so the literal of three takes 0x13 and 0x10, with the last half
    // unused. These two bytes are already even and need no padding.
    const std::vector<BYTE> rle4 = {3, 0x22, 0, 0, 0, 3, 0x13, 0x10, 2, 0x33, 0, 0, 0, 2, 2, 0, 3, 0x11, 0, 1};
    const struct {
        const char* name;
        std::vector<BYTE> image;
    } cases[] = {
        {"8 bits", run_length_image(8, BI_RLE8, 3, rle8)},
        {"8 bits, codes not counted", run_length_image(8, BI_RLE8, 3, rle8, false)},
        {"4 bits", run_length_image(4, BI_RLE4, 3, rle4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapRead read = read_block(c.image);
        ASSERT_NE(read.bitmap, 0);
        EXPECT_EQ(bitmap_pixels(read.bitmap), picture);
    }
}

TEST(PictureFiles, DamagedRunLengthCodesStayInsideThePicture)
{
    const COLORREF r = RGB(255, 0, 0), b = RGB(0, 0, 255);
    // Every case still gives a picture: what was decoded before the damage stays, and the rest is
    // red, colour 0. Two runs of 200 both end at pixel 5 of the bottom row, since only an
    // end-of-row code or a move leads to another row. The literal that claims nine pixels gives
    // the two it has, and the run after a move up by 200 rows writes nothing.
    const struct {
        const char* name;
        std::vector<BYTE> codes;
        Pixels picture;
    } cases[] = {
        {"a run longer than the row stays in it", {200, 2, 200, 2}, {{r, r, r, r, r}, {b, b, b, b, b}}},
        {"a literal cut short", {2, 2, 0, 0, 0, 9, 2, 2}, {{b, b, r, r, r}, {b, b, r, r, r}}},
        {"a delta past the last row", {1, 2, 0, 2, 0, 200, 3, 2}, {{r, r, r, r, r}, {b, r, r, r, r}}},
        {"a code cut in half", {2, 2, 0}, {{r, r, r, r, r}, {b, b, r, r, r}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapRead read = read_block(run_length_image(8, BI_RLE8, 2, c.codes));
        ASSERT_NE(read.bitmap, 0);
        EXPECT_EQ(bitmap_pixels(read.bitmap), c.picture);
    }
}

TEST(PictureFiles, BlocksThatHoldNoPictureGiveNone)
{
    std::vector<BYTE> good = bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, four_bit_rows);
    std::vector<BYTE> unknown_header = good;
    // Byte 14 is the low byte of the header size, so the header now claims 20 bytes instead of 40.
    unknown_header[14] = 20;
    // After the 16 header bytes, 2 rows of 2 bytes each are needed, but only one byte follows.
    std::vector<BYTE> raw_asking_too_much = {1, 0, 8, 0, 2, 0, 2, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0xFF};
    // 100 pixels wide in 1 byte per row: the bitmap's rows need 14.
    std::vector<BYTE> raw_rows_too_narrow = {1, 0, 100, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0xFF};
    // The cut blocks end inside a header: 10 bytes are fewer than the file header's 14, and 30
    // leave only 16 of the info header's 40.
    const std::pair<const char*, std::vector<BYTE>> cases[] = {
        {"empty", {}},
        {"short file header", std::vector<BYTE>(good.begin(), good.begin() + 10)},
        {"short info header", std::vector<BYTE>(good.begin(), good.begin() + 30)},
        {"unknown header size", unknown_header},
        {"raw header asking for more bits than the block holds", raw_asking_too_much},
        {"raw header with fewer bytes per row than its width needs", raw_rows_too_narrow},
    };
    for (const auto& [name, block] : cases)
        EXPECT_EQ(bitmap_from_block(block), 0u) << name;
}

TEST(PictureFiles, TheOldRawFormatGivesADeviceBitmapWithoutPalette)
{
    // 8 x 2, one plane of 1 bit: top row alternating, bottom row all white.
    std::vector<BYTE> block = {1, 0, 8, 0, 2, 0, 2, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0xAA, 0, 0xFF, 0};
    DWORD pair = bitmap_from_block(block);
    ASSERT_NE(LOWORD(pair), 0);
    EXPECT_EQ(HIWORD(pair), 0);
    // Unlike a BMP, this format stores the top row first. 0xAA begins with bits 1 and 0, so the
    // row starts white, then black; the second byte of each row only fills it up to a 16-bit word.
    Pixels pixels = bitmap_pixels(LOWORD(pair));
    EXPECT_EQ(pixels[0][0], RGB(255, 255, 255));
    EXPECT_EQ(pixels[0][1], RGB(0, 0, 0));
    EXPECT_EQ(pixels[1], std::vector<COLORREF>(8, RGB(255, 255, 255)));
    DeleteObject(LOWORD(pair));
}

TEST(PictureFiles, AWrittenBmpFileReadsBackToTheSamePicture)
{
    testing_support::TempDir dir;
    BitmapRead original = read_block(bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, four_bit_rows));
    std::string name = dir.dos_file("SHOT.BMP");
    HFILE file = _lcreat(name.c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    DWORD size = write_bmp_file(file, original.bitmap, original.palette);
    // The file is closed before it is opened again through its host path, so that the whole of it
    // is there to be read.
    _lclose(file);
    ASSERT_NE(size, 0u);
    // Failure is reported as a size of 0, here for an invalid file handle and then for a missing
    // bitmap.
    EXPECT_EQ(write_bmp_file(HFILE_ERROR, original.bitmap, original.palette), 0u);
    EXPECT_EQ(write_bmp_file(file, 0, 0), 0u);

    std::ifstream in(dir.file("SHOT.BMP"), std::ios::binary);
    std::vector<BYTE> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(written.size(), size);
    ByteReader reader(written);
    WORD type = 0;
    DWORD file_size = 0, reserved = 0, bits_offset = 0, header_size = 0;
    ASSERT_TRUE(reader.u16(&type) && reader.u32(&file_size) && reader.u32(&reserved) && reader.u32(&bits_offset) &&
                reader.u32(&header_size));
    EXPECT_EQ(type, 0x4D42);
    EXPECT_EQ(file_size, size);
    EXPECT_EQ(reserved, 0u);
    EXPECT_EQ(header_size, 40u);
    // The rows must follow the colour table directly. The table's size is taken from the header
    // just written, which begins at byte 14.
    EXPECT_EQ(bits_offset, 14 + 40 + dib_colour_table_size(written.data() + 14));

    // Reading the file through the DIB reader closes the circle: the pixels must equal those of
    // the first picture. This bitmap and palette are plain handles, so they are deleted by hand.
    file = _lopen(name.c_str(), 0);
    HPALETTE palette = 0;
    HBITMAP bitmap = read_dib_file(file, &palette);
    _lclose(file);
    ASSERT_NE(bitmap, 0);
    EXPECT_EQ(bitmap_pixels(bitmap), expected_pixels);
    DeleteObject(bitmap);
    DeleteObject(palette);
}

TEST(PictureFiles, AMetafileReadsTheSameWithOrWithoutPlaceableHeader)
{
    std::vector<BYTE> bits = sample_metafile_bits();
    std::vector<BYTE> placeable = {0xD7, 0xCD, 0xC6, 0x9A};
    // Only the four key bytes are real; the other 18 of the 22-byte header are filler, so the
    // reader must skip them without relying on their values.
    placeable.resize(22, 0x11);
    placeable.insert(placeable.end(), bits.begin(), bits.end());
    for (const auto& block : {bits, placeable}) {
        HMETAFILE metafile = metafile_from_block(block);
        ASSERT_NE(metafile, 0);
        EXPECT_EQ(metafile_bits(metafile), bits);
        DeleteMetaFile(metafile);
    }
    // These 22 bytes are as long as a placeable header but have neither its key nor a metafile
    // behind it.
    EXPECT_EQ(metafile_from_block(std::vector<BYTE>(22, 0)), 0);
    EXPECT_EQ(metafile_from_block({}), 0);
}

TEST(PictureFiles, ColourCountsAndSizesFollowTheHeader)
{
    struct Case {
        DWORD header_size;
        WORD bit_count;
        DWORD colours_used;
        DWORD count;
        DWORD table;
    };
    // A count of 0 colours used means the full table for 1, 4 and 8 bits, and no table for 24.
    // Entries take 4 bytes, but 3 after the 12-byte core header: 16 colours make 64 or 48 bytes.
    // Header sizes 20 and 100 are not known and give 0.
    const Case cases[] = {
        {40, 1, 0, 2, 8}, {40, 4, 0, 16, 64}, {40, 8, 0, 256, 1024}, {40, 24, 0, 0, 0},
        {40, 8, 20, 20, 80}, {12, 4, 0, 16, 48}, {12, 24, 0, 0, 0}, {20, 4, 0, 0, 0},
        {108, 8, 0, 256, 1024}, {124, 4, 3, 3, 12}, {100, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER info{};
        info.biSize = c.header_size;
        info.biBitCount = c.bit_count;
        info.biClrUsed = c.colours_used;
        BITMAPCOREHEADER core{c.header_size, 1, 1, 1, c.bit_count};
        // The bit count lies at a different offset in the core header, so the structure passed has
        // to match the size it states.
        const void* header = c.header_size == 12 ? static_cast<const void*>(&core) : &info;
        EXPECT_EQ(dib_colour_count(header), c.count) << c.header_size << " " << c.bit_count;
        EXPECT_EQ(dib_colour_table_size(header), c.table) << c.header_size << " " << c.bit_count;
    }
    // Three pixels of 4 bits are 12 bits, which round up to 4 bytes; five rows make 20. The bits
    // offset counts from the info header, not from a file header.
    BITMAPINFOHEADER info{40, 3, 5, 1, 4, 0, 0, 0, 0, 0, 0};
    DibLayout layout{};
    ASSERT_TRUE(dib_layout(info, &layout));
    EXPECT_EQ(layout.rows_size, 20u) << "rows of whole 32-bit words";
    EXPECT_EQ(layout.bits_offset, 40u + 64u);
    // A negative height means the top row comes first. The size still comes from its absolute
    // value, 5 * 4 = 20, and the stated 4 bytes are ignored.
    info.biSizeImage = 4;
    info.biHeight = -5;
    ASSERT_TRUE(dib_layout(info, &layout));
    EXPECT_EQ(layout.rows_size, 20u) << "a top-down DIB, whatever biSizeImage says";
}

TEST(PictureFiles, PalettesCopyEntryByEntry)
{
    BitmapRead read = read_block(bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, four_bit_rows));
    HPALETTE copy = copy_palette(read.palette);
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, read.palette);
    std::vector<PALETTEENTRY> a = palette_entries(read.palette), b = palette_entries(copy);
    // The sizes must agree before memcmp, which reads as many bytes from the copy as the original
    // has.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]), 0);
    DeleteObject(copy);
    EXPECT_EQ(copy_palette(0), 0);
}

} // namespace
