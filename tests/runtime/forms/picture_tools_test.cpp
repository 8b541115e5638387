// Pictures made and read by independent tools at test time (netpbm): BMP
// files of every header and bit count, PCX files of every layout the tools
// write, and BMP files written here and read by the tools.
#include "form_fixture.h"
#include "picture_fixture.h"

#include "support/ppm_files.h"
#include "support/temp_dir.h"
#include "win/kernel_files.h"

#include <string>

namespace {

using testing_support::read_ppm;
using testing_support::run_tool;
using testing_support::write_ppm;
using Pixels = testing_support::PixelRows;

// A row takes 3 bytes at 1 bit, 11 at 4 bits, 21 at 8 bits and 63 at 24 bits, and a BMP file pads
// these to 4, 12, 24 and 64.
constexpr int WIDTH = 21, HEIGHT = 11; // odd, so every row of every depth is padded

Pixels source_picture(int colours) { return testing_support::sample_picture(colours, WIDTH, HEIGHT); }

// A colour bitmap of the screen's depth holding the pixels.
HBITMAP bitmap_of(const Pixels& rows)
{
    // Without initial bits the contents of the bitmap are undefined; the loops below set each
    // pixel. The rows must not be empty and must all be as long as the first, which gives the
    // width.
    HBITMAP bitmap = CreateBitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            SetPixel(dc, static_cast<int>(x), static_cast<int>(y), rows[y][x]);
    // The bitmap has to leave the device context before the context is deleted, so that the caller
    // can select and delete it freely.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

class PictureTools : public FormTest {
protected:
    testing_support::TempDir m_dir;
};

TEST_F(PictureTools, BmpFilesOfPpmtobmpReadToTheirSourcePixels)
{
    // The colour counts fit the depths: 2 for 1 bit, 16 for 4 bits, 200 within the 256 of 8 bits.
    // The 1000 asked for at 24 bits are more than a palette of 256 could hold.
    const struct {
        int bits;
        int colours;
    } depths[] = {{1, 2}, {4, 16}, {8, 200}, {24, 1000}};
    for (const auto& depth : depths) {
        Pixels source = source_picture(depth.colours);
        write_ppm(m_dir.file("source.ppm"), source);
        for (const char* header : {"-windows", "-os2"}) {
            SCOPED_TRACE(std::string(header) + " " + std::to_string(depth.bits) + " bits");
            // The tools get the host's path of a file, while the code being tested gets the DOS
            // path of the same file.
            ASSERT_TRUE(run_tool("ppmtobmp " + std::string(header) + " -bpp " + std::to_string(depth.bits) + " '" +
                            m_dir.file("source.ppm") + "' > '" + m_dir.file("PIC.BMP") + "'"));
            HFILE file = _lopen(m_dir.dos_file("PIC.BMP").c_str(), OF_READ);
            HPALETTE palette = 0;
            HBITMAP bitmap = read_dib_file(file, &palette);
            _lclose(file);
            ASSERT_NE(bitmap, 0);
            EXPECT_EQ(bitmap_pixels(bitmap), source);
            DeleteObject(bitmap);
            DeleteObject(palette);
        }
    }
}

// The expected pixels come from pcxtoppm reading the same PCX file, not from the source picture,
// so the two readers are compared on identical input.
TEST_F(PictureTools, PcxFilesOfPpmtopcxReadToThePixelsOfPcxtoppm)
{
    const struct {
        const char* options;
        int colours;
    } layouts[] = {
        {"-planes 1", 2},  {"-planes 2", 4},  {"-planes 3", 8}, {"-planes 4", 16},  {"-packed", 2},
        {"-packed", 4},    {"-packed", 16},   {"-8bit", 200},   {"-24bit", 1000},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(std::string(layout.options) + ", " + std::to_string(layout.colours) + " colours");
        write_ppm(m_dir.file("source.ppm"), source_picture(layout.colours));
        ASSERT_TRUE(run_tool("ppmtopcx " + std::string(layout.options) + " '" + m_dir.file("source.ppm") + "' > '" +
                        m_dir.file("PIC.PCX") + "'"));
        ASSERT_TRUE(run_tool("pcxtoppm '" + m_dir.file("PIC.PCX") + "' > '" + m_dir.file("back.ppm") + "'"));
        Pixels expected = read_ppm(m_dir.file("back.ppm"));
        // Pixels that could not be read back would leave nothing to compare with, so the test
        // stops here.
        ASSERT_FALSE(expected.empty());
        DWORD pair = load_pcx_file(m_dir.dos_file("PIC.PCX").c_str());
        ASSERT_NE(LOWORD(pair), 0);
        EXPECT_EQ(bitmap_pixels(LOWORD(pair)), expected);
        DeleteObject(LOWORD(pair));
        DeleteObject(HIWORD(pair));
    }
}

TEST_F(PictureTools, BmpFilesWrittenHereGiveBmptopnmTheSamePixels)
{
    Pixels colour = source_picture(1000);
    // 21 pixels of 1 bit need 3 bytes, rounded up to 4 for whole words: 44 bytes for the 11 rows.
    std::vector<BYTE> mono_bits(size_t{HEIGHT} * 4); // rows of whole 16-bit words
    // The cast keeps the low byte, giving a fixed but irregular pattern: 0x5A for byte 0, 0x5A ^
    // 0x1D = 0x47 for byte 1.
    for (size_t i = 0; i < mono_bits.size(); ++i)
        mono_bits[i] = static_cast<BYTE>(0x5A ^ (i * 29));
    HBITMAP mono = CreateBitmap(WIDTH, HEIGHT, 1, 1, mono_bits.data());
    for (HBITMAP bitmap : {bitmap_of(colour), mono}) {
        SCOPED_TRACE(bitmap == mono ? "monochrome" : "colour");
        HFILE file = _lcreat(m_dir.dos_file("OUT.BMP").c_str(), 0);
        ASSERT_NE(write_bmp_file(file, bitmap, 0), 0u);
        // The file is closed before the tool opens it, so the tool sees all that was written.
        _lclose(file);
        // bmptopnm writes a bitmap or greymap format for pictures without colour; ppmtoppm turns
        // either into the PPM that read_ppm takes.
        ASSERT_TRUE(run_tool("bmptopnm '" + m_dir.file("OUT.BMP") + "' | ppmtoppm > '" + m_dir.file("out.ppm") + "'"));
        EXPECT_EQ(read_ppm(m_dir.file("out.ppm")), bitmap_pixels(bitmap));
        DeleteObject(bitmap);
    }
}

} // namespace
