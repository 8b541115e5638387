/*
 * Draws small picture files onto a memory surface and compares the set of colours left there with
 * the expected set. Each test gets a fresh white surface and a temporary directory; a case wipes
 * the surface, writes its file, draws it and collects the pixels.
 */
#include "runtime/forms/picture_fixture.h"

#include "shell/object_drawing.h"
#include "support/temp_dir.h"

#include <fstream>
#include <set>

namespace {

// A 40 x 30 white surface that pictures are drawn on.
class PictureCell : public testing::Test {
protected:
    void SetUp() override
    {
        m_dc = CreateCompatibleDC(0);
        // A bitmap compatible with a new memory DC would be monochrome, so 32 bits are asked for
        // outright.
        m_bitmap = CreateBitmap(40, 30, 1, 32, nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
        PatBlt(m_dc, 0, 0, 40, 30, WHITENESS);
    }
    void TearDown() override
    {
        // A bitmap must be out of its DC before it can be deleted.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // Position and count are dropped, so the tests don't depend on how a picture is scaled or
    // placed.
    std::set<COLORREF> colours() const
    {
        std::set<COLORREF> seen;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                seen.insert(GetPixel(m_dc, x, y));
        return seen;
    }
    void write(const std::string& name, const std::vector<BYTE>& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the file is drawn.
        std::ofstream(m_dir.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    testing_support::TempDir m_dir;
    HDC m_dc = 0;
    HBITMAP m_bitmap = 0;
    HGDIOBJ m_previous = 0;
};

TEST_F(PictureCell, FilesAreDrawnByTheirExtensionInAnyCase)
{
    // Each row is one byte of two palette indexes, padded to 4 bytes: 0x23 gives 2 and 3, 0x01
    // gives 0 and 1.
    std::vector<BYTE> bmp = bmp_image(BmpHeader::Info, 2, 2, 4, four_colours, {0x23, 0, 0, 0, 0x01, 0, 0, 0});
    std::string text = "Ada";
    const struct {
        const char* file;
        std::vector<BYTE> bytes;
        std::set<COLORREF> expected; // the colours on the surface afterwards
    } cases[] = {
        {"pic.bmp", bmp, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)}},
        {"PIC.BMP", bmp, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)}},
        {"note.txt", std::vector<BYTE>(text.begin(), text.end()), {RGB(255, 255, 255), RGB(0, 0, 0x80)}},
        {"pic.doc", bmp, {RGB(255, 255, 255)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        PatBlt(m_dc, 0, 0, 40, 30, WHITENESS);
        write(c.file, c.bytes);
        RECT cell{0, 0, 40, 30};
        draw_picture_file(m_dc, m_dir.dos_file(c.file).c_str(), cell, RGB(0, 0, 0x80));
        EXPECT_EQ(colours(), c.expected);
    }
    PatBlt(m_dc, 0, 0, 40, 30, WHITENESS);
    draw_picture_file(m_dc, ".BMP", RECT{0, 0, 40, 30}, 0);
    EXPECT_EQ(colours(), std::set<COLORREF>{RGB(255, 255, 255)}) << "a name of 4 characters is ignored";
}

} // namespace
