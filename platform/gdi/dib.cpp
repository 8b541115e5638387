// The DIB calls: bitmaps made from DIBs, DIB bits read from and written to
// bitmaps, and DIBs drawn on a DC (decoded into a bitmap of their own, then
// blitted, so a DIB meets the same raster operations and clipping as any
// bitmap). LoadBitmap reads the packed DIBs of BITMAP resources.
#include <algorithm>
#include <cstring>

#include "gdi/bitmap.h"
#include "gdi/blit.h"
#include "gdi/dc.h"
#include "gdi/dib_format.h"
#include "gdi/gdi_objects.h"
#include "gdi/palette.h"
#include "win/resources.h"

using namespace platform;

namespace {

// Every call first turns the header into a DibShape with shape_of and gives 0 if that fails.
// Colours then come from colors_of, which looks up DIB_PAL_COLORS indexes in the DC's palette, and
// decode_scans writes the scans as 32-bit pixels into a bitmap's surface. SetDIBits decodes
// straight into the caller's bitmap, while the two drawing calls offer the call to the DC's device
// first and otherwise share draw_dib. GetDIBits runs the other way, from surface to packed rows. A
// scan counts in memory order and a picture row from the top, and picture_row converts between
// them.
std::optional<DibShape> shape_of(const void* info)
{
    if (!info)
        return std::nullopt;
    // The header's first DWORD is its own size, and it alone bounds the span given to dib_shape,
    // so the caller's block must be at least that long. Sizes over 1024 are refused before
    // anything more is read.
    DWORD size = 0;
    std::memcpy(&size, info, sizeof(size));
    if (size > 1024)
        return std::nullopt;
    return dib_shape(std::span(static_cast<const uint8_t*>(info), size));
}

// Without a DC, as when LoadBitmap passes 0, the stock default palette stands in, so
// DIB_PAL_COLORS tables can still be resolved.
std::span<const PALETTEENTRY> palette_for(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    if (dc)
        return dc_palette_entries(*dc);
    return gdi_object_as<Palette>(GetStockObject(DEFAULT_PALETTE))->entries;
}

std::vector<uint32_t> colors_of(const DibShape& shape, const void* info, UINT usage, HDC hdc)
{
    // The colour table starts right after the header, however long the header says it is. Its
    // length depends on usage, because palette indexes take 2 bytes where RGB entries take 3 or 4.
    const auto* table = static_cast<const uint8_t*>(info) + shape.header_bytes;
    return dib_colors(shape, std::span(table, shape.table_bytes(usage)), usage, palette_for(hdc));
}

// Scan line `scan` (0 = the DIB's first row in memory) as a row from the top.
int picture_row(const DibShape& shape, int scan) { return shape.is_top_down ? scan : shape.height - 1 - scan; }

// Writes scans [start, start + lines) of the DIB into `target`, whose row 0
// is picture row `top`; rows and columns outside it are skipped.
void decode_scans(const DibShape& shape, const std::vector<uint32_t>& colors, const uint8_t* bits, int start,
                  int lines, const Surface& target, int top, bool monochrome)
{
    int width = std::min(shape.width, target.width);
    for (int i = 0; i < lines; ++i) {
        int y = picture_row(shape, start + i) - top;
        if (y < 0 || y >= target.height)
            continue;
        // `bits` points at scan `start`, not at scan 0, so the row offset uses i alone while the
        // picture row uses start + i.
        const uint8_t* row = bits + static_cast<size_t>(i) * shape.row_bytes;
        uint32_t* out = target.row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t p = dib_pixel(shape, row, x, colors);
            out[x] = monochrome ? mono_pixel(p) : p;
        }
    }
}

// The lines that fit the DIB from `start`.
int clamp_lines(const DibShape& shape, UINT start, UINT lines)
{
    if (start >= static_cast<UINT>(shape.height))
        return 0;
    return static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(shape.height) - start));
}

// Draws scans [start, start + lines) of a DIB onto the DC through a bitmap
// holding them; the source area is in DIB coordinates (y up from the bottom
// row of a bottom-up DIB).
int draw_dib(HDC hdc, const BlitArea& to_area, int xsource, int ysource, int source_width, int source_height,
             UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    std::optional<DibShape> shape = shape_of(info);
    if (!shape || !bits || !dc_from_handle(hdc))
        return 0;
    int count = clamp_lines(*shape, start, lines);
    if (count == 0)
        return 0;
    // The topmost picture row among the scans becomes row 0 of the temporary bitmap. In a
    // bottom-up DIB that is the last scan: with height 10, start 2 and 3 lines, the scans are
    // picture rows 7, 6 and 5, so first_row is 5.
    int first_row = std::min(picture_row(*shape, static_cast<int>(start)),
                             picture_row(*shape, static_cast<int>(start) + count - 1));
    HDC memory = CreateCompatibleDC(0);
    // The bitmap has 32 bits whatever the DIB's depth, so it holds the colours of the DIB's table,
    // and only `count` rows are needed.
    HBITMAP handle = create_bitmap_object(shape->width, count, 1, 32);
    // Either creation can fail without the other, so both handles are given back here.
    if (!memory || !handle) {
        DeleteDC(memory);
        DeleteObject(handle);
        return 0;
    }
    Bitmap& bitmap = *gdi_object_as<Bitmap>(handle);
    decode_scans(*shape, colors_of(*shape, info, usage, hdc), static_cast<const uint8_t*>(bits),
                 static_cast<int>(start), count, bitmap.surface(), first_row, false);
    HGDIOBJ previous = SelectObject(memory, handle);
    // ysource counts up from the bottom row of a bottom-up DIB, so it is turned into a picture row
    // and then made relative to the temporary bitmap. With height 10, ysource 2 and source_height
    // 3, top is 5; less a first_row of 5, the blit reads from row 0.
    int top = shape->is_top_down ? ysource : shape->height - ysource - source_height;
    BOOL done = stretch_blit(hdc, to_area, memory, {xsource, top - first_row, source_width, source_height}, rop);
    // The bitmap must leave the DC before it is deleted, as a selected object is still in use.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(handle);
    // Success is reported as the number of scans used, not the height drawn on the DC.
    return done ? count : 0;
}

} // namespace

// The DC only supplies the palette, so hdc may be 0. A start beyond the DIB's height gives a count
// of 0 and leaves the bitmap untouched.
int SetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    Bitmap* bitmap = gdi_object_as<Bitmap>(handle);
    std::optional<DibShape> shape = shape_of(info);
    if (!bitmap || !shape || !bits)
        return 0;
    int count = clamp_lines(*shape, start, lines);
    // Picture rows of the DIB land on the bitmap's rows from its top.
    decode_scans(*shape, colors_of(*shape, info, usage, hdc), static_cast<const uint8_t*>(bits),
                 static_cast<int>(start), count, bitmap->surface(), 0, bitmap->is_monochrome());
    return count;
}

// The header is rewritten to describe the bitmap, and only biBitCount is taken from the caller,
// with 0 replaced by 1 or 24. The block must have room for a full colour table after the header:
// 1024 bytes for 8 bits with DIB_RGB_COLORS.
int GetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    Bitmap* bitmap = gdi_object_as<Bitmap>(handle);
    if (!bitmap || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount == 0)
        header.biBitCount = static_cast<WORD>(bitmap->is_monochrome() ? 1 : 24);
    header.biWidth = bitmap->width;
    // A positive height makes the result bottom-up, so scan 0 is the bitmap's last row.
    header.biHeight = bitmap->height;
    header.biPlanes = 1;
    header.biCompression = BI_RGB;
    header.biClrUsed = 0;
    std::optional<DibShape> shape = dib_shape(std::span(reinterpret_cast<const uint8_t*>(info), sizeof(header)));
    if (!shape)
        return 0;
    header.biSizeImage = static_cast<DWORD>(shape->image_bytes());
    std::vector<uint32_t> colors = standard_dib_colors(shape->bit_count);
    std::span<const PALETTEENTRY> palette = palette_for(hdc);
    // An 8-bit DIB takes its colours from the palette when that has more than 20 entries. Colours
    // past the palette's end keep their standard values.
    if (shape->bit_count == 8 && palette.size() > 20)
        for (size_t i = 0; i < colors.size() && i < palette.size(); ++i)
            colors[i] = (static_cast<uint32_t>(palette[i].peRed) << 16) | (palette[i].peGreen << 8) | palette[i].peBlue;
    auto* table = reinterpret_cast<uint8_t*>(info) + shape->header_bytes;
    for (size_t i = 0; i < colors.size(); ++i) {
        if (usage == DIB_PAL_COLORS) {
            WORD index = static_cast<WORD>(i);
            std::memcpy(table + 2 * i, &index, 2);
        } else {
            RGBQUAD quad{static_cast<BYTE>(colors[i]), static_cast<BYTE>(colors[i] >> 8),
                         static_cast<BYTE>(colors[i] >> 16), 0};
            std::memcpy(table + 4 * i, &quad, 4);
        }
    }
    // Null bits ask for the header and colour table alone, both filled in by now.
    if (!bits)
        return bitmap->height;
    int count = clamp_lines(*shape, start, lines);
    // Pixels are matched against the same colours that went into the table, so each index stored
    // refers to an entry the caller received.
    NearestColor nearest(colors);
    Surface surface = bitmap->surface();
    for (int i = 0; i < count; ++i) {
        auto* row = static_cast<uint8_t*>(bits) + static_cast<size_t>(i) * shape->row_bytes;
        // Clearing the row gives the padding bytes and unused last bits a fixed value, since
        // put_dib_pixel changes only the bits of its own pixel.
        std::memset(row, 0, shape->row_bytes);
        const uint32_t* in = surface.row(picture_row(*shape, static_cast<int>(start) + i));
        for (int x = 0; x < shape->width; ++x)
            put_dib_pixel(*shape, row, x, in[x], nearest);
    }
    return count;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    std::optional<DibShape> shape = shape_of(header);
    Dc* dc = dc_from_handle(hdc);
    // A null hdc is allowed, but a handle that resolves to no DC is an error.
    if (!shape || (hdc && !dc))
        return 0;
    // The depth follows the DC, not the DIB: 1 bit if the DC draws monochrome, otherwise 32. The
    // size comes from `header`, while `info` describes the bits.
    bool monochrome = dc && draws_monochrome(*dc);
    HBITMAP handle = create_bitmap_object(shape->width, shape->height, 1, monochrome ? 1 : 32);
    if (handle && (init & CBM_INIT) && bits && info)
        SetDIBits(hdc, handle, 0, static_cast<UINT>(shape->height), bits, info, usage);
    return handle;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int xsource, int ysource, UINT start,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    // The device sees the arguments before the DIB is checked, and its result is returned as it
    // stands.
    LONG result = 0;
    if (to_device(*dc,
                  {.call = DeviceCall::SetDIBitsToDevice,
                   .values = {x, y, width, height, xsource, ysource, static_cast<LONG>(start),
                              static_cast<LONG>(lines), static_cast<LONG>(usage)},
                   .bits = bits,
                   .info = info},
                  result))
        return static_cast<int>(result);
    // Source and destination have the same size, so nothing is scaled.
    return draw_dib(hdc, {x, y, width, height}, xsource, ysource, width, height, start, lines, bits, info, usage,
                    SRCCOPY);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xsource, int ysource, int source_width,
                  int source_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    LONG result = 0;
    if (to_device(*dc,
                  {.call = DeviceCall::StretchDIBits,
                   .values = {x, y, width, height, xsource, ysource, source_width, source_height,
                              static_cast<LONG>(usage), static_cast<LONG>(rop)},
                   .bits = bits,
                   .info = info},
                  result))
        return static_cast<int>(result);
    // The shape is needed here for its height, as this call always passes the whole DIB: start 0
    // and every scan.
    std::optional<DibShape> shape = shape_of(info);
    if (!shape)
        return 0;
    return draw_dib(hdc, {x, y, width, height}, xsource, ysource, source_width, source_height, 0,
                    static_cast<UINT>(shape->height), bits, info, usage, rop);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = FindResource(instance, name, RT_BITMAP);
    HGLOBAL block = resource ? LoadResource(instance, resource) : 0;
    if (!block)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(LockResource(block));
    size_t size = SizeofResource(instance, resource);
    HBITMAP bitmap = 0;
    std::optional<DibShape> shape = bytes ? dib_shape(std::span(bytes, size)) : std::nullopt;
    if (shape) {
        // A packed DIB is header, colour table, then bits. A 40-byte header with 16 RGB entries
        // puts the bits at 40 + 64 = 104.
        size_t bits_at = shape->header_bytes + shape->table_bytes(DIB_RGB_COLORS);
        // The first test must come before the subtraction, which would otherwise wrap for a
        // resource shorter than its header and table.
        if (bits_at <= size && shape->image_bytes() <= size - bits_at)
            bitmap = CreateDIBitmap(0, reinterpret_cast<const BITMAPINFOHEADER*>(bytes), CBM_INIT, bytes + bits_at,
                                    reinterpret_cast<const BITMAPINFO*>(bytes), DIB_RGB_COLORS);
    }
    // The pixels have been decoded into the bitmap's own storage, so the resource can be released
    // on success and failure alike.
    UnlockResource(block);
    FreeResource(block);
    return bitmap;
}
