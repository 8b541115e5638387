// Metafiles recorded by the layer and played back, compared with the same
// drawing done directly; a metafile written by LibreOffice; the handle calls.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "canvas.h"
#include "gdi/metafile_format.h"
#include "support/temp_dir.h"
#include "win/kernel_memory.h"
#include "win/metafile.h"

namespace {

// A drawing that uses every kind of record the metafile DC writes.
void draw_scene(HDC hdc)
{
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    SetBkMode(hdc, TRANSPARENT);
    Rectangle(hdc, 1, 1, 9, 7);
    Ellipse(hdc, 10, 1, 18, 9);
    MoveTo(hdc, 0, 11);
    LineTo(hdc, 19, 11);
    const POINT triangle[3] = {{2, 13}, {8, 13}, {5, 18}};
    Polygon(hdc, triangle, 3);
    PatBlt(hdc, 12, 13, 3, 3, PATINVERT);
    SetPixel(hdc, 19, 19, RGB(0, 0, 0));
    SetTextColor(hdc, RGB(0, 0, 0));
    TextOut(hdc, 20, 0, "Hi", 2);
    SelectObject(hdc, old_pen);
    SelectObject(hdc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// A 2x2 24-bit DIB: red, blue over white, black (rows bottom-up).
struct SmallDib {
    BITMAPINFOHEADER header{40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t bits[16] = {255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0};
};

struct Walk {
    int records = 0;
    bool saw_rectangle = false;
} s_walk;

int CALLBACK visit(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM stop_after) noexcept
{
    s_walk.saw_rectangle |= record->rdFunction == META_RECTANGLE;
    return ++s_walk.records < stop_after;
}

HMETAFILE record(void (*draw)(HDC), const char* file = nullptr)
{
    HDC hdc = CreateMetaFile(file);
    draw(hdc);
    return CloseMetaFile(hdc);
}

} // namespace

TEST(Metafile, PlaysBackWhatItRecorded)
{
    HMETAFILE metafile = record(draw_scene);
    ASSERT_NE(metafile, 0);
    Canvas direct(40, 20), played(40, 20);
    draw_scene(direct.dc);
    HGDIOBJ pen_before = SelectObject(played.dc, GetStockObject(BLACK_PEN));
    SelectObject(played.dc, pen_before);
    EXPECT_TRUE(PlayMetaFile(played.dc, metafile));
    EXPECT_EQ(played.grid(), direct.grid());
    // The DC keeps its own objects after the play.
    EXPECT_EQ(SelectObject(played.dc, GetStockObject(BLACK_PEN)), pen_before);
    EXPECT_TRUE(DeleteMetaFile(metafile));
}

TEST(Metafile, RegionsFillInvertAndClip)
{
    auto draw = [](HDC hdc) {
        HRGN two = CreateRectRgn(1, 1, 4, 3);
        HRGN other = CreateRectRgn(6, 0, 8, 4);
        CombineRgn(two, two, other, RGN_OR);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRgn(hdc, two, red);
        HRGN corner = CreateRectRgn(0, 0, 2, 2);
        InvertRgn(hdc, corner);
        SelectClipRgn(hdc, other);
        PatBlt(hdc, 0, 3, 10, 2, BLACKNESS); // only inside the clip
        SelectClipRgn(hdc, 0);
        for (HGDIOBJ o : {HGDIOBJ(two), HGDIOBJ(other), HGDIOBJ(corner), HGDIOBJ(red)})
            DeleteObject(o);
    };
    Canvas direct(10, 5), played(10, 5);
    draw(direct.dc);
    HMETAFILE metafile = record(draw);
    EXPECT_TRUE(PlayMetaFile(played.dc, metafile));
    EXPECT_EQ(played.grid(), direct.grid());
    EXPECT_EQ(played.grid(), rows({"##....rr..", "#?rr..rr..", ".rrr..rr..", "......##..", ".........."}));
    DeleteMetaFile(metafile);
}

TEST(Metafile, BlitsAndDibsTravelAsDibs)
{
    auto draw = [](HDC hdc) {
        SmallDib dib;
        StretchDIBits(hdc, 0, 0, 4, 4, 0, 0, 2, 2, dib.bits, reinterpret_cast<BITMAPINFO*>(&dib.header),
                      DIB_RGB_COLORS, SRCCOPY);
        SetDIBitsToDevice(hdc, 4, 0, 2, 2, 0, 0, 0, 2, dib.bits, reinterpret_cast<BITMAPINFO*>(&dib.header),
                          DIB_RGB_COLORS);
    };
    Canvas direct(8, 4), played(8, 4);
    draw(direct.dc);
    HMETAFILE metafile = record(draw);
    EXPECT_TRUE(PlayMetaFile(played.dc, metafile));
    EXPECT_EQ(played.grid(), direct.grid());
    EXPECT_EQ(played.grid(), rows({"rrbbrb..", "rrbb.#..", "..##....", "..##...."}));
    DeleteMetaFile(metafile);

    // A BitBlt from a memory DC records the source pixels.
    Canvas source(3, 1);
    SetPixel(source.dc, 1, 0, RGB(0, 0, 255));
    HDC hdc = CreateMetaFile(nullptr);
    BitBlt(hdc, 2, 1, 3, 1, source.dc, 0, 0, SRCCOPY);
    metafile = CloseMetaFile(hdc);
    Canvas target(6, 2);
    EXPECT_TRUE(PlayMetaFile(target.dc, metafile));
    EXPECT_EQ(target.grid(), rows({"......", "...b.."}));
    DeleteMetaFile(metafile);
}

TEST(Metafile, DiskFilesBitsCopiesAndEnumeration)
{
    testing_support::TempDir dir;
    std::string file = dir.file("SCENE.WMF");
    HMETAFILE metafile = record(draw_scene, file.c_str());
    ASSERT_NE(metafile, 0);
    HMETAFILE loaded = GetMetaFile(file.c_str());
    ASSERT_NE(loaded, 0);
    Canvas a(40, 20), b(40, 20);
    PlayMetaFile(a.dc, metafile);
    PlayMetaFile(b.dc, loaded);
    EXPECT_EQ(a.grid(), b.grid());

    // Bits out and back in: the same block, still a metafile.
    HGLOBAL bits = GetMetaFileBits(loaded);
    EXPECT_EQ(bits, loaded);
    const auto* header = static_cast<const METAHEADER*>(GlobalLock(bits));
    EXPECT_EQ(header->mtType, 2);
    EXPECT_EQ(header->mtSize * 2u, GlobalSize(bits));
    GlobalUnlock(bits);
    HMETAFILE again = SetMetaFileBits(bits);
    EXPECT_EQ(again, bits);

    HMETAFILE copy = CopyMetaFile(again, nullptr);
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, again);

    s_walk = Walk{};
    EXPECT_TRUE(EnumMetaFile(a.dc, copy, visit, 1000));
    EXPECT_TRUE(s_walk.saw_rectangle);
    int all = s_walk.records;
    s_walk = Walk{};
    EXPECT_FALSE(EnumMetaFile(a.dc, copy, visit, 3)); // the callback stops after three records
    EXPECT_EQ(s_walk.records, 3);
    EXPECT_GT(all, 3);

    for (HMETAFILE m : {metafile, again, copy})
        EXPECT_TRUE(DeleteMetaFile(m));
    EXPECT_FALSE(DeleteMetaFile(again));
}

TEST(Metafile, RefusesBlocksAndFilesThatAreNotMetafiles)
{
    testing_support::TempDir dir;
    std::string file = dir.file("JUNK.WMF");
    std::ofstream(file) << "not a metafile at all";
    EXPECT_EQ(GetMetaFile(file.c_str()), 0);
    EXPECT_EQ(GetMetaFile(dir.file("MISSING.WMF").c_str()), 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    EXPECT_EQ(SetMetaFileBits(block), 0);
    GlobalFree(block);
    Canvas canvas(2, 2);
    EXPECT_FALSE(PlayMetaFile(canvas.dc, 0));
    EXPECT_EQ(CloseMetaFile(canvas.dc), 0); // not a metafile DC
}

// tests/fixtures/wmf/shapes.wmf: written by LibreOffice (see README there):
// a red square at the left, a blue ellipse at the right, on white, in a
// 4 x 2 inch placeable picture.
TEST(Metafile, PlaysAMetafileWrittenByLibreOffice)
{
    HMETAFILE metafile = GetMetaFile(ZENDREL_SOURCE_DIR "/tests/fixtures/wmf/shapes.wmf");
    ASSERT_NE(metafile, 0);
    Canvas canvas(80, 40, RGB(0, 255, 0));
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetViewportExt(canvas.dc, 80, 40);
    EXPECT_TRUE(PlayMetaFile(canvas.dc, metafile));
    SetMapMode(canvas.dc, MM_TEXT);
    EXPECT_EQ(GetPixel(canvas.dc, 20, 20), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 60, 20), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 40, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 78, 2), RGB(255, 255, 255)); // outside the ellipse, inside the picture
    DeleteMetaFile(metafile);
}

// Metafiles of polygons far larger than the bitmap (tests/fixtures/wmf, see
// the README there), played onto a bitmap 64 by 48, fill the pixels whose
// centres lie in exactly one of their polygons and outline each, as the
// same figures drawn there with regions do.
TEST(Metafile, FiguresFarLargerThanTheBitmapDrawTheirVisibleRows)
{
    const struct {
        const char* file;
        std::vector<std::vector<POINT>> polygons;
    } cases[] = {
        {"tall_triangles.wmf", {{{0, 0}, {4000, 4000}, {0, 4000}}, {{63, 0}, {-3937, 4000}, {63, 4000}}}},
        // The record says 61 points for its second polygon and holds two.
        {"far_poly_polygon.wmf", {{{0, 0}, {4000, 4000}, {-256, -24576}}, {{16143, 0}, {-24832, -24336}}}},
    };
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        HMETAFILE metafile = GetMetaFile((std::string(ZENDREL_SOURCE_DIR "/tests/fixtures/wmf/") + c.file).c_str());
        ASSERT_NE(metafile, 0);
        Canvas played(64, 48), direct(64, 48);
        SelectObject(played.dc, red);
        EXPECT_TRUE(PlayMetaFile(played.dc, metafile));
        DeleteMetaFile(metafile);

        HRGN area = CreateRectRgn(0, 0, 0, 0);
        for (const std::vector<POINT>& polygon : c.polygons) {
            HRGN one = CreatePolygonRgn(polygon.data(), static_cast<int>(polygon.size()), ALTERNATE);
            CombineRgn(area, area, one, RGN_XOR);
            DeleteObject(one);
        }
        FillRgn(direct.dc, area, red);
        DeleteObject(area);
        for (std::vector<POINT> outline : c.polygons) {
            outline.push_back(outline.front());
            Polyline(direct.dc, outline.data(), static_cast<int>(outline.size()));
        }
        EXPECT_EQ(played.grid(), direct.grid());
        if (c.file == std::string("tall_triangles.wmf")) {
            EXPECT_EQ(GetPixel(played.dc, 10, 20), RGB(255, 0, 0)) << "in the first triangle only";
            EXPECT_EQ(GetPixel(played.dc, 50, 20), RGB(255, 0, 0)) << "in the second triangle only";
            EXPECT_EQ(GetPixel(played.dc, 31, 40), RGB(255, 255, 255)) << "the hole where they overlap";
            EXPECT_EQ(GetPixel(played.dc, 31, 2), RGB(255, 255, 255)) << "in neither";
        }
        SelectObject(played.dc, GetStockObject(WHITE_BRUSH));
    }
    DeleteObject(red);
}

// Older programs stored blits with device-dependent bitmaps.
TEST(Metafile, PlaysOlderDeviceDependentBlits)
{
    platform::MetafileWriter writer;
    writer.begin_record(META_BITBLT);
    for (WORD w : {WORD(SRCCOPY & 0xFFFF), WORD(SRCCOPY >> 16), WORD(0), WORD(0), WORD(1), WORD(4), WORD(1), WORD(1)})
        writer.add_word(w); // rop, source y, x, height, width, y, x
    for (WORD w : {WORD(0), WORD(4), WORD(1), WORD(2), WORD(0x0101)}) // type, width, height, row bytes, planes | bits
        writer.add_word(w);
    const uint8_t bits[2] = {0x50, 0}; // black, white, black, white
    writer.add_bytes(bits, 2);
    writer.end_record();
    std::vector<uint8_t> bytes = writer.finish(1);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    HMETAFILE metafile = SetMetaFileBits(block);
    ASSERT_NE(metafile, 0);

    Canvas canvas(6, 2);
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    EXPECT_TRUE(PlayMetaFile(canvas.dc, metafile));
    EXPECT_EQ(canvas.grid(), rows({"......", ".rbrb."})); // a monochrome source takes the text and background colours
    DeleteMetaFile(metafile);
}
