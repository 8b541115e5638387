/*
 * Builds PCX files in memory, saves them to a temporary directory and checks what the loaders make
 * of them. pcx_file puts together the header, the coded lines and an optional tail, which
 * wide_palette supplies for 8-bit pictures. One test runs a table of good and refused files
 * through load_pcx_file; the other goes through load_object_file for a Picture/Text Box. A
 * successful load returns a bitmap in the low word and a palette in the high word, and the test
 * deletes both.
 */
#include "picture_fixture.h"

#include "shell/object_actions.h"
#include "support/temp_dir.h"

#include <fstream>

namespace {

using Pixels = std::vector<std::vector<COLORREF>>;

// A PCX file: the 128-byte header, the coded lines, then the bytes after them
// (the 256-colour palette of 8-bit pictures).
std::vector<BYTE> pcx_file(BYTE bits, BYTE planes, WORD width, WORD height, WORD bytes_per_line,
                           const std::vector<std::pair<int, COLORREF>>& header_colours, const std::vector<BYTE>& lines,
                           const std::vector<BYTE>& tail = {})
{
    ByteWriter out;
    out.u8(0x0A);
    out.u8(5);
    out.u8(1);
    out.u8(bits);
    out.u16(0);
    out.u16(0);
    // The header holds the last column and row, counted from 0, instead of the size: a width of 3
    // is stored as 2.
    out.u16(static_cast<WORD>(width - 1));
    out.u16(static_cast<WORD>(height - 1));
    out.u16(72);
    out.u16(72);
    // Sixteen colours of three bytes each, so an index in header_colours must stay below 16.
    std::vector<BYTE> map(48, 0);
    for (const auto& [index, colour] : header_colours) {
        map[3 * index] = GetRValue(colour);
        map[3 * index + 1] = GetGValue(colour);
        map[3 * index + 2] = GetBValue(colour);
    }
    out.append(map.data(), map.size());
    out.u8(0);
    out.u8(planes);
    out.u16(bytes_per_line);
    out.u16(1);
    // 70 bytes are written by now, so 58 zeros fill the header up to 128.
    out.append_zeros(128 - out.size());
    out.append(lines.data(), lines.size());
    out.append(tail.data(), tail.size());
    return out.bytes();
}

std::vector<BYTE> wide_palette(const std::vector<std::pair<int, COLORREF>>& colours)
{
    // One mark byte, then 256 colours of three bytes: colour 1 lies at bytes 4 to 6.
    std::vector<BYTE> tail(1 + 768, 0);
    tail[0] = 0x0C;
    for (const auto& [index, colour] : colours) {
        tail[1 + 3 * index] = GetRValue(colour);
        tail[2 + 3 * index] = GetGValue(colour);
        tail[3 + 3 * index] = GetBValue(colour);
    }
    return tail;
}

const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);

struct PcxCase {
    const char* name;
    std::vector<BYTE> file;
    Pixels pixels; // empty: no picture
};

TEST(PcxFiles, PcxFilesDecodeToTheirPixels)
{
    // A byte with its two top bits set is a run count: 0xC3 0x01 gives three pixels of colour 1.
    // Colour 0xC5 would itself read as a count, so it is coded as a run of one, 0xC1 0xC5. The
    // decoded lines are 1 1 1 0 and 2 C5 2 0; the fourth byte of each is padding beyond the width
    // of 3.
    std::vector<BYTE> eight_bit_lines = {0xC3, 0x01, 0x00, 0x02, 0xC1, 0xC5, 0x02, 0x00};
    std::vector<BYTE> eight_bit_tail = wide_palette({{1, red}, {2, green}, {0xC5, blue}});
    std::vector<BYTE> eight_bit = pcx_file(8, 1, 3, 2, 4, {}, eight_bit_lines, eight_bit_tail);
    std::vector<BYTE> no_mark = eight_bit;
    // The palette takes the last 769 bytes, so this is its mark.
    no_mark[no_mark.size() - 769] = 0;
    std::vector<BYTE> wrong_maker = eight_bit;
    wrong_maker[0] = 0x0B;
    // In the 4-plane case the first plane gives the lowest bit of the colour index. The left pixel
    // is set in planes 0 and 2, 1 + 4 = 5, and the right one in plane 3, which is 8. The file cut
    // short has 6 of the 12 bytes that 2 rows of 3 planes of 2 bytes need.
    const PcxCase cases[] = {
        {"8 bits, runs across a line end and a coded literal", eight_bit, {{red, red, red}, {green, blue, green}}},
        {"1 bit in 4 planes", pcx_file(1, 4, 2, 1, 2, {{5, RGB(255, 0, 255)}, {8, RGB(0, 128, 128)}},
                                       {0x80, 0, 0, 0, 0x80, 0, 0x40, 0}),
         {{RGB(255, 0, 255), RGB(0, 128, 128)}}},
        {"8 bits in 3 planes", pcx_file(8, 3, 1, 1, 2, {}, {0x10, 0, 0x20, 0, 0x30, 0}), {{RGB(0x10, 0x20, 0x30)}}},
        {"1 bit", pcx_file(1, 1, 3, 1, 2, {}, {0xA0, 0}), {{RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)}}},
        {"lines cut short", pcx_file(8, 3, 1, 2, 2, {}, {0x10, 0, 0x20, 0, 0x30, 0}), {}},
        {"8 bits without the palette mark", no_mark, {}},
        {"not a PCX file", wrong_maker, {}},
        {"2 bits in 2 planes", pcx_file(2, 2, 1, 1, 2, {}, {0, 0, 0, 0}), {}},
    };
    testing_support::TempDir dir;
    for (const PcxCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.file("PIC.PCX"), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
        DWORD pair = load_pcx_file(dir.dos_file("PIC.PCX").c_str());
        if (c.pixels.empty()) {
            EXPECT_EQ(pair, 0u);
            continue;
        }
        ASSERT_NE(LOWORD(pair), 0);
        EXPECT_EQ(bitmap_pixels(LOWORD(pair)), c.pixels);
        DeleteObject(LOWORD(pair));
        DeleteObject(HIWORD(pair));
    }
}

TEST(PcxFiles, LoadReadsAPcxFileIntoAPicture)
{
    testing_support::TempDir dir;
    std::vector<BYTE> file = pcx_file(8, 3, 1, 1, 2, {}, {0x10, 0, 0x20, 0, 0x30, 0});
    std::ofstream(dir.file("PIC.PCX"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    WORD data_kind = 0;
    DWORD pair = load_object_file(0, dir.dos_file("PIC.PCX").c_str(), static_cast<WORD>(ObjectKind::PictureTextBox),
                                  &data_kind);
    ASSERT_NE(LOWORD(pair), 0);
    EXPECT_EQ(data_kind, 2);
    EXPECT_EQ(bitmap_pixels(LOWORD(pair)), (Pixels{{RGB(0x10, 0x20, 0x30)}}));
    DeleteObject(LOWORD(pair));
    DeleteObject(HIWORD(pair));
}

} // namespace
