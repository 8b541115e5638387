// Pictures made and read by independent tools at test time (netpbm): BMP
// files of every header and bit count, PCX files of every layout the tools
// write, and BMP files written here and read by the tools.
#include "form_fixture.h"
#include "picture_fixture.h"

#include "support/temp_dir.h"
#include "win/kernel_files.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Pixels = std::vector<std::vector<COLORREF>>;

constexpr int WIDTH = 21, HEIGHT = 11; // odd, so every row of every depth is padded

// A picture of `colours` distinct colours (all of them used), or, for more
// than 256, a field of many colours.
Pixels source_picture(int colours)
{
    Pixels rows(HEIGHT, std::vector<COLORREF>(WIDTH));
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            int i = (x + y * WIDTH) % colours;
            rows[y][x] = colours > 256 ? RGB(x * 12, y * 23, (x * 7 + y * 13) % 256)
                                       : RGB((i * 37) % 256, (i * 91 + 50) % 256, (i * 53 + 20) % 256);
        }
    return rows;
}

void write_ppm(const std::string& path, const Pixels& rows)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << rows[0].size() << " " << rows.size() << "\n255\n";
    for (const auto& row : rows)
        for (COLORREF colour : row)
            out << static_cast<char>(GetRValue(colour)) << static_cast<char>(GetGValue(colour))
                << static_cast<char>(GetBValue(colour));
}

// The pixels of a binary PPM (P6 with 255 levels); empty when it is none.
Pixels read_ppm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, levels = 0;
    if (!(in >> magic >> width >> height >> levels) || magic != "P6" || levels != 255)
        return {};
    in.get(); // the one blank after the header
    Pixels rows(height, std::vector<COLORREF>(width));
    for (auto& row : rows)
        for (COLORREF& colour : row) {
            unsigned char rgb[3];
            if (!in.read(reinterpret_cast<char*>(rgb), 3))
                return {};
            colour = RGB(rgb[0], rgb[1], rgb[2]);
        }
    return rows;
}

bool run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// A colour bitmap of the screen's depth holding the pixels.
HBITMAP bitmap_of(const Pixels& rows)
{
    HBITMAP bitmap = CreateBitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            SetPixel(dc, static_cast<int>(x), static_cast<int>(y), rows[y][x]);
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
    const struct {
        int bits;
        int colours;
    } depths[] = {{1, 2}, {4, 16}, {8, 200}, {24, 1000}};
    for (const auto& depth : depths) {
        Pixels source = source_picture(depth.colours);
        write_ppm(m_dir.file("source.ppm"), source);
        for (const char* header : {"-windows", "-os2"}) {
            SCOPED_TRACE(std::string(header) + " " + std::to_string(depth.bits) + " bits");
            ASSERT_TRUE(run("ppmtobmp " + std::string(header) + " -bpp " + std::to_string(depth.bits) + " '" +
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
        ASSERT_TRUE(run("ppmtopcx " + std::string(layout.options) + " '" + m_dir.file("source.ppm") + "' > '" +
                        m_dir.file("PIC.PCX") + "'"));
        ASSERT_TRUE(run("pcxtoppm '" + m_dir.file("PIC.PCX") + "' > '" + m_dir.file("back.ppm") + "'"));
        Pixels expected = read_ppm(m_dir.file("back.ppm"));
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
    std::vector<BYTE> mono_bits(size_t{HEIGHT} * 4); // rows of whole 16-bit words
    for (size_t i = 0; i < mono_bits.size(); ++i)
        mono_bits[i] = static_cast<BYTE>(0x5A ^ (i * 29));
    HBITMAP mono = CreateBitmap(WIDTH, HEIGHT, 1, 1, mono_bits.data());
    for (HBITMAP bitmap : {bitmap_of(colour), mono}) {
        SCOPED_TRACE(bitmap == mono ? "monochrome" : "colour");
        HFILE file = _lcreat(m_dir.dos_file("OUT.BMP").c_str(), 0);
        ASSERT_NE(write_bmp_file(file, bitmap, 0), 0u);
        _lclose(file);
        ASSERT_TRUE(run("bmptopnm '" + m_dir.file("OUT.BMP") + "' | ppmtoppm > '" + m_dir.file("out.ppm") + "'"));
        EXPECT_EQ(read_ppm(m_dir.file("out.ppm")), bitmap_pixels(bitmap));
        DeleteObject(bitmap);
    }
}

} // namespace
