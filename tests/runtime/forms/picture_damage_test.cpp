// Pictures whose header fields or bits do not add up: sizes that would wrap
// or pass the block limit are refused on every road a picture comes in by,
// bits that stop short read as black, and packed DIBs too short for their
// rows are neither made into bitmaps nor drawn.
#include "form_fixture.h"
#include "form_image_builder.h"
#include "picture_fixture.h"

#include "shell/object_actions.h"
#include "support/temp_dir.h"

#include <fstream>

namespace {

using Pixels = std::vector<std::vector<COLORREF>>;

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// loaded straight afterwards. An earlier file of the same name is replaced.
void write_file(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bitmap value that LOAD makes of a BMP file holding the image.
DWORD loaded_bmp(const testing_support::TempDir& dir, const std::vector<BYTE>& image)
{
    write_file(dir.file("PIC.BMP"), image);
    WORD data_kind = 0;
    return load_object_file(0, dir.dos_file("PIC.BMP").c_str(), static_cast<WORD>(ObjectKind::PictureTextBox),
                            &data_kind);
}

// The bitmap and palette of a one-object form file whose Picture/Text Box
// holds the image as its bitmap block.
std::pair<HGLOBAL, HGLOBAL> form_file_picture(const std::vector<BYTE>& image)
{
    // The form has to load even when its picture is refused, so a missing record is a test failure
    // in itself, while a refused picture shows as a pair of zeros.
    FormImageBuilder file(7, 1, 1);
    file.set_object(0, 1, 57, RECT{0, 0, 150, 150});
    file.set16(file.entry(0) + 12, PICTURE_BITMAP);
    file.add_block(file.data_pair(0), image);
    FormReadResult result = read_form_image(file.bytes(), "PICTURE.ZNL");
    EXPECT_NE(result.record, 0) << result.error;
    if (!result.record)
        return {0, 0};
    FormObject object = object_at(result.record, 0);
    std::pair<HGLOBAL, HGLOBAL> picture{object.data, object.auxiliary};
    // The two handles pass to the caller. They are cleared in the record before it is freed, so
    // that the bitmap and palette can still be used and are then released with free_pair.
    object.data = object.auxiliary = 0;
    set_object(result.record, 0, object);
    free_form_record(result.record);
    return picture;
}

void free_pair(HGLOBAL bitmap, HGLOBAL palette)
{
    DeleteObject(bitmap);
    DeleteObject(palette);
}

// Each test runs on a fixture object of its own and so gets its own directory; within a test,
// loaded_bmp writes over the same PIC.BMP again and again.
class PictureDamage : public FormTest {
protected:
    testing_support::TempDir m_dir;
};

TEST_F(PictureDamage, SizesThatWrapOrPassTheBlockLimitAreRefusedOnEveryRoad)
{
    const std::vector<BYTE> rows24 = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
    const std::vector<BYTE> good = bmp_image(BmpHeader::Info, 2, 2, 24, {}, rows24);
    struct Case {
        const char* name;
        size_t offset;
        DWORD value;
    };
    // Each case patches the sound 2 x 2 image, whose rows take 8 bytes. With height 0x7FFFFFFF the
    // rows come to 0x3FFFFFFF8 bytes, which 32 bits cut to 0xFFFFFFF8; -2^31 has no positive
    // counterpart in 32 bits; and 0xFFFFFFF0 plus the 54 bytes of headers wraps to 0x26.
    const Case cases[] = {
        {"height 0x7FFFFFFF", BMP_HEIGHT, 0x7FFFFFFF},
        {"height -2^31", BMP_HEIGHT, 0x80000000},
        {"biSizeImage 0xFFFFFFF0", BMP_SIZE_IMAGE, 0xFFFFFFF0},
        {"width 40000", BMP_WIDTH, 40000},
        {"width 0", BMP_WIDTH, 0},
        {"4096 x 4096 at 24 bits, 48 MB of rows", BMP_HEIGHT, 4096},
        {"24 bits with 257 colours", BMP_COLOURS_USED, 257},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> image = good;
        patch32(image, c.offset, c.value);
        // This case needs both sides changed: 2 x 4096 pixels would take only 32 KB of rows, while
        // 4096 x 4096 take 4096 * 12288 bytes, which is 48 MB.
        if (c.offset == BMP_HEIGHT && c.value == 4096)
            patch32(image, BMP_WIDTH, 4096);
        // A result of 0 means that both words are 0, so neither a bitmap nor a palette is left to
        // delete.
        EXPECT_EQ(bitmap_from_block(image), 0u);
        EXPECT_EQ(packed_dib_from_bmp_image(image), 0);
        EXPECT_EQ(loaded_bmp(m_dir, image), 0u);
        auto [bitmap, palette] = form_file_picture(image);
        EXPECT_EQ(bitmap, 0) << "the form loads without the picture";
        EXPECT_EQ(palette, 0);
    }
}

TEST_F(PictureDamage, AFull48MegabyteBmpFileIsRefused)
{
    std::vector<BYTE> image = bmp_image(BmpHeader::Info, 4096, 4096, 24, {}, {});
    // A row of 4096 * 3 = 12288 bytes needs no padding, so every bit the header asks for is
    // present and the refusal can only come from the size.
    image.resize(image.size() + size_t{4096} * 4096 * 3, 0x80);
    EXPECT_EQ(loaded_bmp(m_dir, image), 0u);
    EXPECT_EQ(bitmap_from_block(image), 0u);
}

TEST_F(PictureDamage, BitsThatStopShortReadAsBlackFromFiles)
{
    for (const ShortBitsCase& c : short_bits_cases()) {
        SCOPED_TRACE(c.name);
        // The low word is the bitmap and the high word the palette; both belong to the test and
        // are freed before the next road is tried.
        DWORD pair = bitmap_from_block(c.image);
        ASSERT_NE(LOWORD(pair), 0);
        EXPECT_EQ(bitmap_pixels(LOWORD(pair)), c.expected());
        free_pair(LOWORD(pair), HIWORD(pair));

        pair = loaded_bmp(m_dir, c.image);
        ASSERT_NE(LOWORD(pair), 0);
        EXPECT_EQ(bitmap_pixels(LOWORD(pair)), c.expected());
        free_pair(LOWORD(pair), HIWORD(pair));

        auto [bitmap, palette] = form_file_picture(c.image);
        ASSERT_NE(bitmap, 0);
        EXPECT_EQ(bitmap_pixels(bitmap), c.expected());
        free_pair(bitmap, palette);
    }
}

TEST_F(PictureDamage, PackedDibsTooShortForTheirRowsGiveNoPictureAndDrawNothing)
{
    HDC screen = GetDC(0);
    HDC canvas = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen, because a new memory DC holds a monochrome bitmap
    // and would give a monochrome target.
    HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(0, screen);
    for (const ShortBitsCase& c : short_bits_cases()) {
        SCOPED_TRACE(c.name);
        // A packed DIB starts at the info header, so the 14 bytes of the file header are left out.
        HGLOBAL dib = block_of(c.image.data() + 14, c.image.size() - 14);
        EXPECT_EQ(bitmap_from_dib(dib, 0), 0);
        EXPECT_EQ(palette_from_dib(dib), 0);
        HGDIOBJ previous = SelectObject(canvas, target);
        // The target is whitened for every case, so that even black or red pixels from a partial
        // draw would show in the comparison.
        PatBlt(canvas, 0, 0, 8, 8, WHITENESS);
        EXPECT_FALSE(draw_dib(canvas, 0, 0, 8, 8, dib, 0, 0, c.width, c.height, SRCCOPY));
        // The target has to leave the canvas first: bitmap_pixels selects it into a DC of its own,
        // and a bitmap can be selected into only one DC at a time.
        SelectObject(canvas, previous);
        EXPECT_EQ(bitmap_pixels(target), Pixels(8, std::vector<COLORREF>(8, RGB(255, 255, 255))));
        GlobalFree(dib);
    }
    DeleteObject(target);
    DeleteDC(canvas);
}

} // namespace
