// ExtractIcon and DestroyIcon: the images of icon files that netpbm made,
// drawn as ImageMagick reads them; the icons of the program's own file and
// of a library; what other files answer; damaged icon files refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/icon_files.h"
#include "support/temp_dir.h"
#include "user/cursors.h"
#include "windows.h"

using testing_support::TempDir;

namespace {

// Checks icon extraction by drawing icons on a coloured bitmap and comparing the pixels with those
// read by another tool or drawn from another handle. Expected pixels get the same background
// colour wherever they are transparent, so the two lists compare directly. A small icon file built
// in memory serves the tests of handle lifetime and of damaged data, the latter by overwriting one
// field at a time. An extraction result of 0 means no icon, 1 a file of a kind that gives none,
// and anything greater a handle.
constexpr COLORREF background = RGB(10, 200, 30);
constexpr int icon_side = 32;

// The pixels of the icon drawn by DrawIcon over the background, rows from
// the top, `side` x `side` of them.
std::vector<COLORREF> drawn(HICON icon, int side = icon_side)
{
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is matched to the screen, not to the new memory DC: that DC starts with a
    // monochrome bitmap, and one matched to it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, icon_side, icon_side);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    // The fill has to come before DrawIcon, since transparent pixels of the icon keep whatever is
    // already in the bitmap.
    RECT all{0, 0, icon_side, icon_side};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
    std::vector<COLORREF> pixels;
    // Pixel (x, y) lands at index y * side + x. A smaller icon is read from the top left corner,
    // so the comparison also needs it drawn there at its own size.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

// What ImageMagick's pixels show over the background.
std::vector<COLORREF> shown(const std::vector<uint32_t>& argb)
{
    std::vector<COLORREF> pixels;
    // Alpha is all or nothing here: 0xFFFF0000 becomes RGB(255, 0, 0), while 0x00123456 becomes
    // the background colour. RGB() also reorders the channels, as a COLORREF keeps red in its
    // lowest byte.
    for (uint32_t p : argb)
        pixels.push_back(p >> 24 ? RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) : background);
    return pixels;
}

std::vector<uint8_t> file_bytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A 16x16 icon file of 1 bit per pixel, written field by field.
//   0  directory: reserved 0, type 1, 1 image
//   6  entry: 16 x 16, 2 colours, size 176 at offset 22
//  22  BITMAPINFOHEADER: 40, 16 x 32 (picture and mask), 1 plane, 1 bit
//  62  colour table: black, white
//  70  picture: 16 rows of 4 bytes; 134 mask: 16 rows of 4 bytes
std::vector<uint8_t> small_icon_file()
{
    // 198 is the image offset 22 plus the image size 176. Starting from zeros leaves the whole
    // mask 0, which makes every pixel opaque.
    std::vector<uint8_t> bytes(198, 0);
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    put16(2, 1);
    put16(4, 1);
    bytes[6] = bytes[7] = 16;
    bytes[8] = 2;
    put16(10, 1);
    put16(12, 1);
    // 176 = 40 for the header + 8 for two colours + 64 for the picture + 64 for the mask.
    put32(14, 176);
    put32(18, 22);
    put32(22, 40);
    put32(26, 16);
    put32(30, 32);
    put16(34, 1);
    put16(36, 1);
    // Only colour 1 is written; colour 0, at offset 62, stays zero and is therefore black.
    put32(66, 0x00FFFFFF);
    // Sixteen pixels need 2 bytes, but rows are padded to 4. The highest bit is the leftmost
    // pixel, so 0xF0 sets pixels 0 to 3 to colour 1.
    for (size_t row = 0; row < 16; ++row)
        bytes[70 + row * 4] = 0xF0;  // the first four pixels of each row white
    return bytes;
}

} // namespace

TEST(ExtractIcon, ImagesOfAnIconFileDrawAsImageMagickReadsThem)
{
    TempDir dir;
    const std::vector<testing_support::IconPicture> pictures = {{16, 2}, {16, 16}, {16, 256},
                                                                {32, 2}, {32, 16}, {32, 256}};
    std::string path = dir.file("SHAPES.ICO");
    ASSERT_TRUE(testing_support::write_icon_file(path, pictures));
    std::vector<uint8_t> file = file_bytes(path);
    const uint16_t bits[] = {1, 4, 8, 1, 4, 8};
    for (UINT i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        uint16_t bit_count = 0;
        // The directory takes 6 bytes and each entry 16, with the bit count 6 bytes into the
        // entry: for i = 3 it is read at 6 + 48 + 6 = 60.
        std::memcpy(&bit_count, &file[6 + 16 * i + 6], 2);
        ASSERT_EQ(bit_count, bits[i]) << "the tool wrote the depth the test asks of it";
        HICON icon = ExtractIcon(0, dir.dos_file("SHAPES.ICO").c_str(), i);
        ASSERT_GT(icon, 1);
        int side = pictures[i].side;
        std::vector<uint32_t> expected = testing_support::icon_pixels_by_imagemagick(path, static_cast<int>(i), side);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(drawn(icon, side), shown(expected));
        EXPECT_TRUE(DestroyIcon(icon));
    }
    EXPECT_EQ(ExtractIcon(0, dir.dos_file("SHAPES.ICO").c_str(), 6), 0) << "past the last icon";
}

TEST(ExtractIcon, ModulesGiveTheirIconResourcesAndOtherFilesAnswerAsWindowsDoes)
{
    TempDir dir;
    std::ofstream(dir.file("NOTES.TXT")) << "no icon in here\r\n";
    char program[260] = "";
    ASSERT_GT(GetModuleFileName(GetModuleHandle(nullptr), program, sizeof program), 0);
    std::string cursor =
        testing_support::dos_path_of(std::string(ZENDREL_SOURCE_DIR) + "/tests/fixtures/resources/tiny.cur");

    HICON own = ExtractIcon(0, program, 0);
    ASSERT_GT(own, 1) << program;
    EXPECT_EQ(drawn(own), drawn(LoadIcon(GetModuleHandle(nullptr), "AppIcon"))) << "the program's own icon";
    HICON library = ExtractIcon(0, "TESTCTL.DLL", 0);
    ASSERT_GT(library, 1);
    // Both handles must still be alive here, so they are destroyed only after this comparison.
    EXPECT_EQ(drawn(library), drawn(own)) << "the library holds the same picture";
    EXPECT_EQ(GetModuleHandle("TESTCTL"), 0) << "the library was freed again";
    DestroyIcon(own);
    DestroyIcon(library);

    // The results separate two kinds of failure: 1 when the file exists or is named as a program
    // but is no source of icons, 0 when the file is missing or the index is past its last icon.
    const struct {
        std::string file;
        UINT index;
        HICON expected;
    } others[] = {
        {program, 1, 0},                              // the program has one icon
        {dir.dos_file("NOTES.TXT"), 0, 1},            // no program, library or icon file
        {cursor, 0, 1},                               // a cursor file is no icon file
        {dir.dos_file("OTHER.EXE"), 0, 1},            // another program's resources are out of reach
        {dir.dos_file("MISSING.ICO"), 0, 0},
        {"", 0, 0},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.file);
        EXPECT_EQ(ExtractIcon(0, other.file.c_str(), other.index), other.expected);
    }
}

TEST(ExtractIcon, DestroyIconFreesOnlyTheIconsExtractedFromFiles)
{
    TempDir dir;
    std::vector<uint8_t> bytes = small_icon_file();
    std::ofstream(dir.file("SMALL.ICO"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
    // Counted relative to the value at the start, so icons still held from elsewhere in the
    // process do not disturb the test.
    int before = platform::extracted_icon_count();
    HICON icon = ExtractIcon(0, dir.dos_file("SMALL.ICO").c_str(), 0);
    ASSERT_GT(icon, 1);
    EXPECT_EQ(platform::extracted_icon_count(), before + 1);
    // Index 4 of the top row is the first pixel after the four white ones, so these two checks
    // cover both colours of the table.
    std::vector<COLORREF> pixels = drawn(icon, 16);
    EXPECT_EQ(pixels[0], RGB(255, 255, 255));
    EXPECT_EQ(pixels[4], RGB(0, 0, 0));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(platform::extracted_icon_count(), before);
    EXPECT_FALSE(DestroyIcon(icon)) << "destroyed once";
    HICON standard = LoadIcon(0, IDI_APPLICATION);
    EXPECT_FALSE(DestroyIcon(standard)) << "a loaded icon belongs to its module";
    HDC screen = GetDC(0);
    // Drawing after the refused DestroyIcon shows that the refusal left the shared icon usable.
    EXPECT_TRUE(DrawIcon(screen, 0, 0, standard));
    ReleaseDC(0, screen);
}

TEST(IconFiles, DamagedFilesGiveNoImageAndAreNeverReadPastTheirEnd)
{
    platform::CursorImage image;
    std::vector<uint8_t> good = small_icon_file();
    // The unpatched file must be readable, otherwise the cases below could fail for a reason other
    // than their patch.
    ASSERT_EQ(platform::read_icon_file_image(good, 0, &image), platform::IconFileImage::Found);
    // Copies the low `width` bytes of the value over a fresh copy of the good file, so patches
    // never add up. This relies on little-endian order.
    auto patched = [&](size_t at, uint32_t value, size_t width) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[at], &value, width);
        return bytes;
    };
    // The sizes sit just inside the failing range: an image of 100 bytes leaves 52 after header
    // and colours, short of the 64 for the picture, and 150 leaves 38 for the mask. The wrapping
    // offset plus 176 is 160 in 32 bits, which would pass a check of the sum against 198. A bad
    // directory header gives NotIconFile, bad contents behind a good one None.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        platform::IconFileImage expected;
    } damaged[] = {
        {"no images", patched(4, 0, 2), platform::IconFileImage::None},
        {"count beyond the file", patched(4, 50, 2), platform::IconFileImage::None},
        {"image offset past the end", patched(18, 1000, 4), platform::IconFileImage::None},
        {"image size past the end", patched(14, 1000, 4), platform::IconFileImage::None},
        {"offset that wraps around", patched(18, 0xFFFFFFF0u, 4), platform::IconFileImage::None},
        {"header larger than its entry", patched(14, 30, 4), platform::IconFileImage::None},
        {"picture cut short", patched(14, 100, 4), platform::IconFileImage::None},
        {"mask cut short", patched(14, 150, 4), platform::IconFileImage::None},
        {"header size unknown", patched(22, 200, 4), platform::IconFileImage::None},
        {"16 bits per pixel", patched(36, 16, 2), platform::IconFileImage::None},
        {"32 bits per pixel", patched(36, 32, 2), platform::IconFileImage::None},
        {"compressed", patched(38, 1, 4), platform::IconFileImage::None},
        {"odd height", patched(30, 31, 4), platform::IconFileImage::None},
        {"top-down rows", patched(30, static_cast<uint32_t>(-32), 4), platform::IconFileImage::None},
        {"huge width", patched(26, 0x7FFFFFFF, 4), platform::IconFileImage::None},
        {"file cut in the mask", std::vector<uint8_t>(good.begin(), good.begin() + 150), platform::IconFileImage::None},
        {"a cursor file", patched(2, 2, 2), platform::IconFileImage::NotIconFile},
        {"reserved word set", patched(0, 1, 2), platform::IconFileImage::NotIconFile},
        {"shorter than a directory", std::vector<uint8_t>(good.begin(), good.begin() + 4),
         platform::IconFileImage::NotIconFile},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        // A copy of exactly its size, so that the sanitizer sees a read past it.
        std::vector<uint8_t> exact(d.bytes);
        exact.shrink_to_fit();
        EXPECT_EQ(platform::read_icon_file_image(exact, 0, &image), d.expected);
    }
    EXPECT_EQ(platform::read_icon_file_image(good, 1, &image), platform::IconFileImage::None) << "past the last";

    TempDir dir;
    // An image size of 1000 at offset 22 runs past the 198 bytes. The directory is still valid, so
    // the answer is 0, not the 1 given for files that are no icon files.
    std::vector<uint8_t> cut = patched(14, 1000, 4);
    std::ofstream(dir.file("CUT.ICO"), std::ios::binary).write(reinterpret_cast<const char*>(cut.data()),
                                                                static_cast<std::streamsize>(cut.size()));
    EXPECT_EQ(ExtractIcon(0, dir.dos_file("CUT.ICO").c_str(), 0), 0) << "a damaged icon file holds no icon";
}
