/*
 * Checks how DIB headers, pixels and colour tables are read from plain bytes, with no DC involved.
 * dib_shape turns header bytes into an optional shape, which is empty when the header is refused.
 * The later tests dereference that shape and pass it to the pixel and colour table functions, so
 * they depend on the header cases holding. Colours are compared as 0xRRGGBB values.
 */
#include "gdi/dib_format.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Gives the 40 header bytes alone, with no colour table or bits behind them. A used count of 0
// stands for the full table of the depth, such as 16 colours at 4 bits.
std::vector<uint8_t> info_header(LONG width, LONG height, WORD bits, DWORD used = 0, DWORD compression = BI_RGB)
{
    BITMAPINFOHEADER h{40, width, height, 1, bits, compression, 0, 0, 0, used, 0};
    std::vector<uint8_t> bytes(sizeof(h));
    std::memcpy(bytes.data(), &h, sizeof(h));
    return bytes;
}

} // namespace

TEST(DibFormat, ShapesOfInfoAndCoreHeaders)
{
    // The negative height marks a top-down DIB: the shape keeps 5 as the height, and row 0 lies at
    // offset 0. Sixteen colours take 64 bytes as RGBQUADs but 32 as WORD indices.
    auto shape = dib_shape(info_header(13, -5, 4));
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->is_top_down);
    EXPECT_EQ(shape->height, 5);
    EXPECT_EQ(shape->color_count, 16);
    EXPECT_EQ(shape->row_bytes, 8u); // 13 nibbles round up to two DWORDs
    EXPECT_EQ(shape->table_bytes(DIB_RGB_COLORS), 64u);
    EXPECT_EQ(shape->table_bytes(DIB_PAL_COLORS), 32u);
    EXPECT_EQ(shape->row_offset(0), 0u);

    // Nine 8-bit pixels pad to a 12-byte row. With 3 rows the top one starts at (3 - 1) * 12 = 24.
    // A core table has 3 bytes per colour.
    BITMAPCOREHEADER core{12, 9, 3, 1, 8};
    std::vector<uint8_t> bytes(12);
    std::memcpy(bytes.data(), &core, 12);
    shape = dib_shape(bytes);
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->is_core);
    EXPECT_EQ(shape->table_bytes(DIB_RGB_COLORS), 256u * 3);
    EXPECT_EQ(shape->row_bytes, 12u);
    EXPECT_EQ(shape->row_offset(0), 24u); // bottom-up: the top scan is the last row

    // A nonzero used count replaces the 256 of the depth, while 24-bit pixels hold their colour
    // themselves and have no table.
    EXPECT_EQ(dib_shape(info_header(2, 2, 8, 5))->color_count, 5);
    EXPECT_EQ(dib_shape(info_header(2, 2, 24))->color_count, 0);
}

TEST(DibFormat, RefusesHeadersItCannotRead)
{
    std::vector<uint8_t> truncated = info_header(2, 2, 8);
    // The size field still says 40 although only 20 bytes are there.
    truncated.resize(20);
    // Each entry has one reason to fail. One bit can select only 2 colours, so a used count of 3
    // is refused, and a header size of 20 is neither the core size of 12 nor the info size of 40.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } refused[] = {
        {"empty", {}},
        {"truncated", truncated},
        {"16 bits", info_header(2, 2, 16)},
        {"run-length", info_header(2, 2, 8, 0, BI_RLE8)},
        {"zero width", info_header(0, 2, 1)},
        {"too tall", info_header(2, 40000, 1)},
        {"more colours than bits", info_header(2, 2, 1, 3)},
        {"odd header size", {20, 0, 0, 0}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(dib_shape(c.bytes));
    }
}

TEST(DibFormat, PixelsTakeTheNearestColourOfTheirDepth)
{
    const std::vector<uint32_t> pixels = {0x000000, 0xFFFFFF, 0xFF0000, 0x7F8081, 0x123456};
    // At 1 bit, red differs from black in one channel but from white in two, so it turns black. At
    // 8 bits, 0x123456 becomes 0x204040: 0x12 is nearer 0x20 than 0, and 0x34 is nearer 0x40 than
    // 0x20.
    const struct {
        WORD bits;
        std::vector<uint32_t> stored;
    } depths[] = {
        {1, {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000}},
        {4, {0x000000, 0xFFFFFF, 0xFF0000, 0x808080, 0x000080}},
        {8, {0x000000, 0xE0E0C0, 0xE00000, 0x808080, 0x204040}},
        {24, pixels},
    };
    for (const auto& depth : depths) {
        SCOPED_TRACE(depth.bits);
        DibShape shape = *dib_shape(info_header(static_cast<LONG>(pixels.size()), 1, depth.bits));
        std::vector<uint32_t> colors = standard_dib_colors(depth.bits);
        // The row starts with stray bits set, so a write that only ORs its pixel in, without
        // clearing the old bits, would fail.
        std::vector<uint8_t> row(shape.row_bytes, 0xA5);
        NearestColor nearest(colors);
        for (size_t x = 0; x < pixels.size(); ++x)
            put_dib_pixel(shape, row.data(), static_cast<int>(x), pixels[x], nearest);
        // Reading starts after the last write, so a write that spoils a neighbour in the same byte
        // shows up.
        for (size_t x = 0; x < pixels.size(); ++x)
            EXPECT_EQ(dib_pixel(shape, row.data(), static_cast<int>(x), colors), depth.stored[x]) << x;
    }
}

TEST(DibFormat, ColourTablesOfRgbQuadsTriplesAndPaletteIndices)
{
    DibShape shape = *dib_shape(info_header(1, 1, 1));
    // Blue comes first in the file, so the bytes 10 20 30 read as 0x302010; the fourth byte of
    // each quad is skipped.
    const uint8_t quads[] = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0};
    EXPECT_EQ(dib_colors(shape, quads, DIB_RGB_COLORS, {}), (std::vector<uint32_t>{0x302010, 0x605040}));

    // Only the entry size changes, from 4 bytes to 3, and so the same two colours must come out.
    shape.is_core = true;
    const uint8_t triples[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    EXPECT_EQ(dib_colors(shape, triples, DIB_RGB_COLORS, {}), (std::vector<uint32_t>{0x302010, 0x605040}));

    const PALETTEENTRY palette[] = {{1, 2, 3, 0}, {0xAA, 0xBB, 0xCC, 0}};
    const uint8_t indices[] = {1, 0, 9, 0}; // an index past the palette takes entry 0
    EXPECT_EQ(dib_colors(shape, indices, DIB_PAL_COLORS, palette), (std::vector<uint32_t>{0xAABBCC, 0x010203}));

    // One quad where a 1-bit DIB calls for two: the missing entry reads as black.
    const uint8_t short_table[] = {0x10, 0x20, 0x30, 0};
    EXPECT_EQ(dib_colors(*dib_shape(info_header(1, 1, 1)), short_table, DIB_RGB_COLORS, {}),
              (std::vector<uint32_t>{0x302010, 0}));
}
