// Playing metafiles: each record becomes the GDI call it was made from, on
// the target DC, with the metafile's object table. Records a player cannot
// use (palette animation, device escapes on a non-printer) are passed over,
// as are functions it does not know; a damaged metafile plays up to the
// damage and reports failure. After the play the DC gets back the pen,
// brush, font and palette it had, and the objects the metafile created are
// deleted.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/dc.h"
#include "gdi/gdi_objects.h"
#include "gdi/metafile_format.h"
#include "win/metafile.h"
#include "win/printer.h"

namespace platform {
// A non-empty span means the block is locked and needs one unlock_metafile; an empty one leaves
// nothing to unlock.
std::span<const uint8_t> lock_metafile(HMETAFILE metafile);
void unlock_metafile(HMETAFILE metafile);
} // namespace platform

using namespace platform;

namespace {

// The object table of one play.
struct ObjectTable {
    // Records name objects by their index here, and 0 marks a free slot.
    std::vector<HGDIOBJ> objects;

    // Takes the lowest free slot, because a metafile numbers its objects that way: with slots {A,
    // 0, B} the new object becomes number 1.
    void add(HGDIOBJ object)
    {
        for (HGDIOBJ& slot : objects)
            if (!slot) {
                slot = object;
                return;
            }
        objects.push_back(object); // a metafile with more objects than its header says
    }
    // An index beyond the table reads as an empty slot, so a bad number in a record gives 0.
    HGDIOBJ at(WORD index) const { return index < objects.size() ? objects[index] : 0; }
};

// Copies byte by byte, so the parameters need no particular alignment, and a record shorter than T
// leaves the remaining fields zero. T must be trivially copyable.
template <typename T>
T record_as(const MetaRecordView& r, size_t word_offset = 0)
{
    T value{};
    size_t at = word_offset * 2;
    if (at < r.params.size())
        std::memcpy(&value, r.params.data() + at, std::min(sizeof(T), r.params.size() - at));
    return value;
}

// The packed DIB that starts at parameter word `word`, or nullptr when the
// record is too short for its header.
const BITMAPINFO* dib_at(const MetaRecordView& r, size_t word)
{
    // Just the fixed 40-byte header is known to be present after this test; dib_bits and dib_fits
    // check the rest.
    return word * 2 + sizeof(BITMAPINFOHEADER) <= r.params.size()
               ? reinterpret_cast<const BITMAPINFO*>(r.params.data() + word * 2)
               : nullptr;
}

// Where the bits of a packed DIB start behind its header and colour table.
const void* dib_bits(const MetaRecordView& r, const BITMAPINFO* info, UINT usage)
{
    DWORD size = info->bmiHeader.biSize;
    // Up to 8 bits a pixel there is a colour table, and biClrUsed = 0 means a full one: 4 bits
    // give 16 entries.
    size_t colors = info->bmiHeader.biBitCount <= 8 ? (info->bmiHeader.biClrUsed ? info->bmiHeader.biClrUsed
                                                                                 : 1u << info->bmiHeader.biBitCount)
                                                    : 0;
    // Table entries are 4-byte colours for usage 0 and 2-byte palette indexes otherwise. A 40-byte
    // header with 16 colours puts the bits 40 + 64 = 104 bytes after `info`.
    size_t offset = reinterpret_cast<const uint8_t*>(info) - r.params.data() + size + colors * (usage ? 2 : 4);
    return offset <= r.params.size() ? r.params.data() + offset : nullptr;
}

// Whether the DIB's bits lie wholly inside the record.
bool dib_fits(const MetaRecordView& r, const BITMAPINFO* info, const void* bits)
{
    // Null pointers are tested first, so callers can pass on the results of dib_at and dib_bits
    // unchecked.
    if (!info || !bits || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biWidth <= 0 ||
        info->bmiHeader.biBitCount == 0)
        return false;
    // Rows are padded to 32 bits: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 * 4 = 32
    // bytes.
    size_t row = (static_cast<size_t>(info->bmiHeader.biWidth) * info->bmiHeader.biBitCount + 31) / 32 * 4;
    // A negative height marks a top-down DIB; only its magnitude counts for the size.
    size_t rows = static_cast<size_t>(std::abs(static_cast<long>(info->bmiHeader.biHeight)));
    size_t left = r.params.size() - static_cast<size_t>(static_cast<const uint8_t*>(bits) - r.params.data());
    // Dividing the space left avoids the overflow that row * rows could have, and the test for no
    // rows comes first to avoid dividing by zero.
    return rows == 0 || row <= left / rows;
}

// The parameters run backwards from the call's: operation in words 0 and 1, usage, source height,
// width, y and x, then destination height, width, y and x, with the DIB at word 11.
void play_stretch_dib(HDC hdc, const MetaRecordView& r)
{
    const BITMAPINFO* info = dib_at(r, 11);
    UINT usage = r.word(2);
    const void* bits = info ? dib_bits(r, info, usage) : nullptr;
    if (dib_fits(r, info, bits))
        StretchDIBits(hdc, r.sword(10), r.sword(9), r.sword(8), r.sword(7), r.sword(6), r.sword(5), r.sword(4),
                      r.sword(3), bits, info, usage, r.dword(0));
}

// The bitmap of an old META_BITBLT or META_STRETCHBLT record at parameter
// word `word`: type, width, height, bytes a row, planes and bits a pixel
// (one byte each), then the rows of bits; 0 when it does not fit.
HBITMAP old_bitmap_at(const MetaRecordView& r, size_t word)
{
    int width = r.sword(word + 1), height = r.sword(word + 2), row_bytes = r.sword(word + 3);
    // Planes and bits a pixel share one word, planes in the low byte.
    int planes = r.word(word + 4) & 0xFF, bits_pixel = r.word(word + 4) >> 8;
    size_t at = (word + 5) * 2;
    // Rows of these bitmaps are padded to 16 bits, not 32: 10 pixels of 1 bit need (10 + 15) / 16
    // * 2 = 2 bytes. A record that states another row size is refused.
    if (width <= 0 || height <= 0 || row_bytes != (width * bits_pixel + 15) / 16 * 2 || at > r.params.size() ||
        static_cast<size_t>(row_bytes) * static_cast<size_t>(height) > r.params.size() - at)
        return 0;
    return CreateBitmap(width, height, static_cast<UINT>(planes), static_cast<UINT>(bits_pixel), r.params.data() + at);
}

// META_BITBLT and META_STRETCHBLT with a device-dependent bitmap, as older
// programs wrote them.
void play_old_blit(HDC hdc, const MetaRecordView& r, size_t base, size_t first, int sw, int sh)
{
    // `first` is the word where the bitmap starts. From `base` on come source y and x, then
    // destination height, width, y and x, the same in both record kinds; the source size is passed
    // in because only stretched records store it.
    HBITMAP bitmap = old_bitmap_at(r, first);
    HDC memory = bitmap ? CreateCompatibleDC(hdc) : 0;
    if (memory) {
        // The bitmap becomes the source by being selected into a temporary memory DC.
        HGDIOBJ previous = SelectObject(memory, bitmap);
        StretchBlt(hdc, r.sword(base + 5), r.sword(base + 4), r.sword(base + 3), r.sword(base + 2), memory,
                   r.sword(base + 1), r.sword(base), sw, sh, r.dword(0));
        // The bitmap must be selected out before DeleteObject below, since an object that is still
        // selected cannot be deleted.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    DeleteObject(bitmap);
}

void play_blit(HDC hdc, const MetaRecordView& r, bool stretched, bool is_dib)
{
    // Without a source the record is a pattern blit: rop, (source y, x,) height, width, y, x.
    size_t first = stretched ? 10 : 8;
    // A stretched record stores source height and width in words 2 and 3, which pushes the shared
    // fields from word 2 to word 4 and the bitmap from word 8 to word 10.
    size_t base = stretched ? 4 : 2;
    // The shortest usable form is the two-word operation and four coordinates.
    if (r.param_words() < 6)
        return;
    // With at most one word from `first` on there is no bitmap. The rectangle is then read back
    // from the record's end, so the optional words in the middle do not matter: 6 words put the
    // height at word 2, and 9 words put it at word 5.
    if (r.param_words() <= first + 1) {
        size_t at = r.param_words() - 4;
        PatBlt(hdc, r.sword(at + 3), r.sword(at + 2), r.sword(at + 1), r.sword(at), r.dword(0));
        return;
    }
    if (!is_dib) {
        // Without stretching the source has the size of the destination.
        play_old_blit(hdc, r, base, first, stretched ? r.sword(3) : r.sword(base + 3),
                      stretched ? r.sword(2) : r.sword(base + 2));
        return;
    }
    const BITMAPINFO* info = dib_at(r, first);
    const void* bits = info ? dib_bits(r, info, DIB_RGB_COLORS) : nullptr;
    // Nothing is drawn when the DIB's header or bits do not lie inside the record.
    if (!dib_fits(r, info, bits))
        return;
    int sw = stretched ? r.sword(3) : r.sword(base + 3);
    int sh = stretched ? r.sword(2) : r.sword(base + 2);
    int sx = r.sword(base + 1), sy = r.sword(base);
    // Used to turn the source rectangle over: in a 100-row DIB, 20 rows starting at y = 10 from
    // the top begin at 100 - 10 - 20 = 70 from the bottom.
    int dib_height = std::abs(static_cast<int>(info->bmiHeader.biHeight));
    // The record's source y counts from the top; DIB calls count from the bottom.
    StretchDIBits(hdc, r.sword(base + 5), r.sword(base + 4), r.sword(base + 3), r.sword(base + 2), sx,
                  dib_height - sy - sh, sw, sh, bits, info, DIB_RGB_COLORS, r.dword(0));
}

// The text comes between its length and its position: count in word 0, the characters padded to
// whole words, then y and x. Five characters take 3 words, so y is word 4 and x word 5.
void play_text_out(HDC hdc, const MetaRecordView& r)
{
    WORD count = r.word(0);
    size_t words = (count + 1u) / 2;
    // The second test also covers a record too short to hold a count, where the count reads as 0
    // and the subtraction wraps around.
    if (count > r.params.size() - 2 || r.param_words() < 1 + words + 2)
        return;
    TextOut(hdc, r.sword(2 + words), r.sword(1 + words), reinterpret_cast<const char*>(r.params.data() + 2), count);
}

void play_ext_text_out(HDC hdc, const MetaRecordView& r)
{
    WORD count = r.word(2), options = r.word(3);
    // The rectangle is stored just when an option uses it, and then moves the text from word 4 to
    // word 8.
    bool has_rect = (options & (ETO_OPAQUE | ETO_CLIPPED)) && r.param_words() >= 8;
    size_t text_at = has_rect ? 8 : 4;
    size_t text_words = (count + 1u) / 2;
    if (r.param_words() < text_at + text_words)
        return;
    // The words are read even without a rectangle, which is harmless because reads past the end
    // give 0 and `rect` is passed on only with has_rect.
    RECT rect{r.sword(4), r.sword(5), r.sword(6), r.sword(7)};
    std::vector<int> dx;
    // Character spacing follows the text and is optional. It is used only if an entry for each
    // character is present; otherwise a null array leaves the spacing to ExtTextOut.
    if (r.param_words() >= text_at + text_words + count)
        for (size_t i = 0; i < count; ++i)
            dx.push_back(r.sword(text_at + text_words + i));
    ExtTextOut(hdc, r.sword(1), r.sword(0), options, has_rect ? &rect : nullptr,
               reinterpret_cast<const char*>(r.params.data() + text_at * 2), count, dx.empty() ? nullptr : dx.data());
}

// Points are stored x first, unlike the call parameters. Reading stops at the first pair the
// record does not hold in full, so the result can be shorter than `count`.
std::vector<POINT> points_at(const MetaRecordView& r, size_t word, size_t count)
{
    std::vector<POINT> points;
    for (size_t i = 0; i < count && word + 2 * i + 1 < r.param_words(); ++i)
        points.push_back(POINT{r.sword(word + 2 * i), r.sword(word + 2 * i + 1)});
    return points;
}

void play_poly(HDC hdc, const MetaRecordView& r, bool closed)
{
    // The vector's own size is passed on below, not the count in the record, which may promise
    // more points than are there.
    std::vector<POINT> points = points_at(r, 1, r.word(0));
    if (closed)
        Polygon(hdc, points.data(), static_cast<int>(points.size()));
    else
        Polyline(hdc, points.data(), static_cast<int>(points.size()));
}

// The polygons of the record, each cut to the points the record holds.
void play_poly_polygon(HDC hdc, const MetaRecordView& r)
{
    WORD polygons = r.word(0);
    // The counts take one word for each polygon after word 0, so a valid number is smaller than
    // the parameter count.
    if (polygons == 0 || polygons >= r.param_words())
        return;
    std::vector<POINT> points;
    std::vector<int> counts;
    // The points of all polygons follow the counts: with 2 polygons, counts are in words 1 and 2
    // and points start at word 3.
    size_t at = 1u + polygons;
    for (WORD i = 0; i < polygons; ++i) {
        std::vector<POINT> shape = points_at(r, at, r.word(1u + i));
        // Steps by the stated count, even when the shape is cut short or dropped below, so the
        // next polygon is still read from its own place.
        at += 2u * r.word(1u + i);
        // Skipped before either vector grows, which keeps `counts` in step with `points`.
        if (shape.size() < 2)
            continue;
        points.insert(points.end(), shape.begin(), shape.end());
        counts.push_back(static_cast<int>(shape.size()));
    }
    if (!counts.empty())
        PolyPolygon(hdc, points.data(), counts.data(), static_cast<int>(counts.size()));
}

// Word 0 is the version, word 1 the number of entries, and each entry takes 4 bytes, so 2 entries
// need 4 + 8 = 12 bytes. A shorter record creates nothing and returns 0.
HPALETTE create_palette(const MetaRecordView& r)
{
    WORD count = r.word(1);
    if (r.params.size() < 4 + static_cast<size_t>(count) * 4)
        return 0;
    std::vector<uint8_t> log(4 + static_cast<size_t>(count) * 4);
    std::memcpy(log.data(), r.params.data(), log.size());
    return CreatePalette(reinterpret_cast<const LOGPALETTE*>(log.data()));
}

HBRUSH create_dib_pattern_brush(HDC hdc, const MetaRecordView& r)
{
    const BITMAPINFO* info = dib_at(r, 2);
    UINT usage = r.word(1);
    const void* bits = info ? dib_bits(r, info, usage) : nullptr;
    // An unusable DIB still produces a brush, a black one, so the record fills a slot and later
    // objects keep their numbers.
    if (!dib_fits(r, info, bits))
        return CreateSolidBrush(0);
    HBITMAP bitmap = CreateDIBitmap(hdc, &info->bmiHeader, CBM_INIT, bits, info, usage);
    HBRUSH brush = CreatePatternBrush(bitmap);
    // The bitmap can go at once, because a pattern brush keeps its own copy of the 8x8 pixels.
    DeleteObject(bitmap);
    return brush;
}

// META_CREATEREGION: a region record of scans, each a run of x pairs
// between a top and a bottom; the region is their union.
HRGN create_region(const MetaRecordView& r)
{
    // An empty region is created first to get a handle; its contents are replaced once the scans
    // are read.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    WORD scans = r.word(5);
    // The scans start after eleven words of region header, of which only the scan count in word 5
    // is used.
    size_t at = 11;
    std::vector<IntRect> rects;
    for (WORD s = 0; s < scans && at + 3 <= r.param_words(); ++s) {
        // The scan's first word counts x values, two for each pair.
        WORD pairs = r.word(at) / 2;
        int top = r.sword(at + 1), bottom = r.sword(at + 2);
        for (WORD p = 0; p < pairs; ++p) {
            int left = r.sword(at + 3 + 2 * p), right = r.sword(at + 4 + 2 * p);
            // Edges are sorted, so a pair stored right to left still gives a proper rectangle.
            rects.push_back({std::min(left, right), std::min(top, bottom), std::max(left, right),
                             std::max(top, bottom)});
        }
        // Skips count, top, bottom, the x values and one closing word: a scan with a single pair
        // is 3 + 2 + 1 = 6 words long.
        at += 3u + 2u * pairs + 1u;
    }
    if (Region* area = gdi_object_as<Region>(region))
        *area = Region::from_rects(std::move(rects));
    return region;
}

// An empty or unknown slot leaves the DC's current object selected.
void select_slot(HDC hdc, const ObjectTable& table, WORD index)
{
    HGDIOBJ object = table.at(index);
    if (object)
        SelectObject(hdc, object);
}

void delete_slot(ObjectTable& table, WORD index)
{
    if (index < table.objects.size() && table.objects[index]) {
        DeleteObject(table.objects[index]);
        // Clearing the slot lets add() reuse the number and keeps walk() from deleting the object
        // a second time.
        table.objects[index] = 0;
    }
}

// Most coordinate records hold their arguments last to first, so META_MOVETO has y in word 0 and x
// in word 1. Missing words read as 0, and a function without a case does nothing. The calls' own
// results are ignored.
void play_record(HDC hdc, ObjectTable& table, const MetaRecordView& r)
{
    switch (r.function) {
    case META_SAVEDC: SaveDC(hdc); return;
    case META_RESTOREDC: RestoreDC(hdc, r.sword(0)); return;
    case META_REALIZEPALETTE: RealizePalette(hdc); return;
    case META_SETBKCOLOR: SetBkColor(hdc, r.dword(0)); return;
    case META_SETTEXTCOLOR: SetTextColor(hdc, r.dword(0)); return;
    case META_SETBKMODE: SetBkMode(hdc, r.sword(0)); return;
    case META_SETMAPMODE: SetMapMode(hdc, r.sword(0)); return;
    case META_SETROP2: SetROP2(hdc, r.sword(0)); return;
    case META_SETPOLYFILLMODE: SetPolyFillMode(hdc, r.sword(0)); return;
    case META_SETSTRETCHBLTMODE: SetStretchBltMode(hdc, r.sword(0)); return;
    case META_SETTEXTCHAREXTRA: SetTextCharacterExtra(hdc, r.sword(0)); return;
    case META_SETTEXTALIGN: SetTextAlign(hdc, r.word(0)); return;
    case META_SETWINDOWORG: SetWindowOrg(hdc, r.sword(1), r.sword(0)); return;
    case META_SETWINDOWEXT: SetWindowExt(hdc, r.sword(1), r.sword(0)); return;
    case META_SETVIEWPORTORG: SetViewportOrg(hdc, r.sword(1), r.sword(0)); return;
    case META_SETVIEWPORTEXT: SetViewportExt(hdc, r.sword(1), r.sword(0)); return;
    case META_OFFSETWINDOWORG: OffsetWindowOrg(hdc, r.sword(1), r.sword(0)); return;
    case META_OFFSETVIEWPORTORG: OffsetViewportOrg(hdc, r.sword(1), r.sword(0)); return;
    case META_SCALEWINDOWEXT: ScaleWindowExt(hdc, r.sword(3), r.sword(2), r.sword(1), r.sword(0)); return;
    case META_SCALEVIEWPORTEXT: ScaleViewportExt(hdc, r.sword(3), r.sword(2), r.sword(1), r.sword(0)); return;
    case META_LINETO: LineTo(hdc, r.sword(1), r.sword(0)); return;
    case META_MOVETO: MoveTo(hdc, r.sword(1), r.sword(0)); return;
    case META_OFFSETCLIPRGN: OffsetClipRgn(hdc, r.sword(1), r.sword(0)); return;
    case META_EXCLUDECLIPRECT: ExcludeClipRect(hdc, r.sword(3), r.sword(2), r.sword(1), r.sword(0)); return;
    case META_INTERSECTCLIPRECT: IntersectClipRect(hdc, r.sword(3), r.sword(2), r.sword(1), r.sword(0)); return;
    case META_RECTANGLE: Rectangle(hdc, r.sword(3), r.sword(2), r.sword(1), r.sword(0)); return;
    case META_ELLIPSE: Ellipse(hdc, r.sword(3), r.sword(2), r.sword(1), r.sword(0)); return;
    case META_ROUNDRECT:
        RoundRect(hdc, r.sword(5), r.sword(4), r.sword(3), r.sword(2), r.sword(1), r.sword(0));
        return;
    case META_ARC:
        Arc(hdc, r.sword(7), r.sword(6), r.sword(5), r.sword(4), r.sword(3), r.sword(2), r.sword(1), r.sword(0));
        return;
    case META_PIE:
        Pie(hdc, r.sword(7), r.sword(6), r.sword(5), r.sword(4), r.sword(3), r.sword(2), r.sword(1), r.sword(0));
        return;
    case META_CHORD:
        Chord(hdc, r.sword(7), r.sword(6), r.sword(5), r.sword(4), r.sword(3), r.sword(2), r.sword(1), r.sword(0));
        return;
    // The colour takes words 0 and 1, which moves y and x to words 2 and 3.
    case META_SETPIXEL: SetPixel(hdc, r.sword(3), r.sword(2), r.dword(0)); return;
    case META_PATBLT: PatBlt(hdc, r.sword(5), r.sword(4), r.sword(3), r.sword(2), r.dword(0)); return;
    case META_POLYGON: play_poly(hdc, r, true); return;
    case META_POLYLINE: play_poly(hdc, r, false); return;
    case META_POLYPOLYGON: play_poly_polygon(hdc, r); return;
    case META_TEXTOUT: play_text_out(hdc, r); return;
    case META_EXTTEXTOUT: play_ext_text_out(hdc, r); return;
    case META_BITBLT: play_blit(hdc, r, false, false); return;
    case META_STRETCHBLT: play_blit(hdc, r, true, false); return;
    case META_DIBBITBLT: play_blit(hdc, r, false, true); return;
    case META_DIBSTRETCHBLT: play_blit(hdc, r, true, true); return;
    case META_STRETCHDIB: play_stretch_dib(hdc, r); return;
    case META_SETDIBTODEV: {
        // Word 0 is the usage, then come the scan count, the first scan, source y and x, height,
        // width, destination y and x, and the DIB at word 9.
        const BITMAPINFO* info = dib_at(r, 9);
        const void* bits = info ? dib_bits(r, info, r.word(0)) : nullptr;
        if (dib_fits(r, info, bits))
            SetDIBitsToDevice(hdc, r.sword(8), r.sword(7), r.sword(6), r.sword(5), r.sword(4), r.sword(3),
                              r.word(2), r.word(1), bits, info, r.word(0));
        return;
    }
    // The temporary LOGPEN lives until the end of the whole statement, long enough for the call to
    // read it through the pointer.
    case META_CREATEPENINDIRECT: table.add(CreatePenIndirect(&static_cast<const LOGPEN&>(record_as<LOGPEN>(r)))); return;
    case META_CREATEBRUSHINDIRECT: {
        LOGBRUSH brush = record_as<LOGBRUSH>(r);
        table.add(CreateBrushIndirect(&brush));
        return;
    }
    case META_CREATEFONTINDIRECT: {
        LOGFONT font = record_as<LOGFONT>(r);
        // Ends the face name even if the record fills the field without a zero; a short record is
        // already zero-filled by record_as.
        font.lfFaceName[LF_FACESIZE - 1] = 0;
        table.add(CreateFontIndirect(&font));
        return;
    }
    case META_CREATEPALETTE: table.add(create_palette(r)); return;
    case META_DIBCREATEPATTERNBRUSH: table.add(create_dib_pattern_brush(hdc, r)); return;
    case META_CREATEREGION: table.add(create_region(r)); return;
    case META_SELECTOBJECT: select_slot(hdc, table, r.word(0)); return;
    case META_SELECTPALETTE: SelectPalette(hdc, table.at(r.word(0)), FALSE); return;
    case META_SELECTCLIPREGION: SelectClipRgn(hdc, table.at(r.word(0))); return;
    case META_DELETEOBJECT: delete_slot(table, r.word(0)); return;
    case META_FILLREGION: FillRgn(hdc, table.at(r.word(0)), table.at(r.word(1))); return;
    case META_INVERTREGION: InvertRgn(hdc, table.at(r.word(0))); return;
    case META_ESCAPE: Escape(hdc, r.sword(0), r.sword(1), reinterpret_cast<const char*>(r.params.data() + 4), nullptr);
        return;
    }
}

// Plays or walks every record; `visit` returns false to stop.
template <typename Visit>
BOOL walk(HDC hdc, HMETAFILE metafile, Visit visit)
{
    std::span<const uint8_t> bits = lock_metafile(metafile);
    Dc* dc = dc_from_handle(hdc);
    if (bits.empty() || !dc) {
        // An invalid DC can come with a metafile that is already locked, which must be released
        // here.
        if (!bits.empty())
            unlock_metafile(metafile);
        return FALSE;
    }
    ParsedMetafile parsed;
    std::string error;
    bool whole = parse_metafile(bits, parsed, error);
    ObjectTable table;
    // One free slot for each object the header announces; add() extends the table if more are
    // created.
    table.objects.resize(parsed.header.mtNoObjects);
    // A copy, because the records change the DC's attributes. Of these just the pen, brush, font
    // and palette are put back; mapping, colours and position stay as the metafile left them.
    DcAttributes before = dc->attributes;
    bool finished = true;
    for (const MetaRecordView& record : parsed.records)
        if (!visit(table, record)) {
            finished = false;
            break;
        }
    // Looked up again instead of using `dc`, since an enumeration callback may have deleted the DC
    // during the loop.
    if (dc_from_handle(hdc)) {
        SelectObject(hdc, before.pen);
        SelectObject(hdc, before.brush);
        SelectObject(hdc, before.font);
        SelectPalette(hdc, before.palette, FALSE);
    }
    // Comes after the old objects are selected again, because the metafile's own objects cannot be
    // deleted while the DC still has them selected.
    for (HGDIOBJ object : table.objects)
        if (object)
            DeleteObject(object);
    // Unlocked last, as the parsed records point into the locked block.
    unlock_metafile(metafile);
    return whole && finished ? TRUE : FALSE;
}

} // namespace

BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile)
{
    return walk(hdc, metafile, [&](ObjectTable& table, const MetaRecordView& record) {
        play_record(hdc, table, record);
        // Playing does not stop at a record whose call failed, and such a failure does not show in
        // the result.
        return true;
    });
}

void PlayMetaFileRecord(HDC hdc, HANDLETABLE* handles, METARECORD* record, UINT objects)
{
    // A size under 3 words would make the parameter length computed below negative.
    if (!record || record->rdSize < 3 || !handles)
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(record);
    MetaRecordView view{0, record->rdFunction, std::span(bytes + 6, static_cast<size_t>(record->rdSize) * 2 - 6)};
    ObjectTable table;
    // Works on a copy of the caller's table, so that creating, selecting and deleting objects
    // behave as in a full play.
    table.objects.assign(handles->objectHandle, handles->objectHandle + objects);
    play_record(hdc, table, view);
    // Hands new handles and cleared slots back to the caller. The bound stays at the caller's own
    // array size, even if add() made the copy longer.
    for (UINT i = 0; i < objects && i < table.objects.size(); ++i)
        handles->objectHandle[i] = table.objects[i];
}

BOOL EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC callback, LPARAM data)
{
    if (!callback)
        return FALSE;
    // The table is passed to the callback in place, so objects that PlayMetaFileRecord writes into
    // it are seen by later records and deleted by walk() at the end.
    return walk(hdc, metafile, [&](ObjectTable& table, const MetaRecordView& record) {
        // The callback sees the record where it lies and the table as an array.
        auto* whole = const_cast<METARECORD*>(reinterpret_cast<const METARECORD*>(record.params.data() - 6));
        // A metafile without objects would give the callback a null table, which
        // PlayMetaFileRecord refuses, so it gets one empty slot.
        if (table.objects.empty())
            table.objects.resize(1);
        // A callback that returns 0 ends the enumeration, and EnumMetaFile then returns FALSE.
        return callback(hdc, reinterpret_cast<HANDLETABLE*>(table.objects.data()), whole,
                        static_cast<int>(table.objects.size()), data) != 0;
    });
}
