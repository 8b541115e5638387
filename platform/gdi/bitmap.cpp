// Bitmap objects: creation from bits, compatible bitmaps, the bits in and
// out (rows of WORD-padded bytes, top row first: 1 bit per pixel with 1 for
// white, or blue, green, red bytes of 24 or 32 bits), and the stock 1x1
// bitmap of new memory DCs.
#include "gdi/bitmap.h"

#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/gdi_objects.h"

namespace platform {
namespace {

// Rounds the bits of a row up to whole 16-bit words. A 17 pixel row of 1 bit takes (17 + 15) / 16
// = 2 words, so 4 bytes; 3 pixels of 24 bits take (72 + 15) / 16 = 5 words, so 10 bytes.
int row_bytes(int width, int bits_pixel) { return ((width * bits_pixel + 15) / 16) * 2; }

// Loads the whole rows that `count` bytes hold; returns the bytes used.
size_t load_bits(Bitmap& bitmap, const uint8_t* bits, size_t count)
{
    size_t stride = static_cast<size_t>(row_bytes(bitmap.width, bitmap.bits_pixel));
    // A row that `count` covers only in part is dropped, and rows past the bitmap's height are
    // ignored. With a stride of 2 and a height of 4, 5 bytes load 2 rows and the result is 4; the
    // other rows keep their pixels.
    int rows = static_cast<int>(std::min<size_t>(count / stride, static_cast<size_t>(bitmap.height)));
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = bits + static_cast<ptrdiff_t>(y) * stride;
        uint32_t* out = bitmap.pixels.data() + static_cast<ptrdiff_t>(y) * bitmap.width;
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.bits_pixel == 1) {
                // The highest bit of a byte is the leftmost pixel: x = 10 reads byte 1 shifted
                // right by 5.
                out[x] = ((row[x / 8] >> (7 - x % 8)) & 1) ? PIXEL_WHITE : 0;
            } else {
                const uint8_t* p = row + x * (bitmap.bits_pixel / 8);
                // Packs the bytes as 0x00RRGGBB. The fourth byte of a 32-bit pixel is skipped, so
                // the top byte of a stored pixel stays zero.
                out[x] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
            }
        }
    }
    return static_cast<size_t>(rows) * stride;
}

// Stores the whole rows that fit in `count` bytes; returns the bytes written.
size_t store_bits(const Bitmap& bitmap, uint8_t* bits, size_t count)
{
    size_t stride = static_cast<size_t>(row_bytes(bitmap.width, bitmap.bits_pixel));
    int rows = static_cast<int>(std::min<size_t>(count / stride, static_cast<size_t>(bitmap.height)));
    // Clearing first lets the monochrome branch set only the white bits, and leaves the row
    // padding and the fourth byte of 32-bit pixels zero.
    std::memset(bits, 0, static_cast<size_t>(rows) * stride);
    for (int y = 0; y < rows; ++y) {
        uint8_t* row = bits + static_cast<ptrdiff_t>(y) * static_cast<ptrdiff_t>(stride);
        const uint32_t* in = bitmap.pixels.data() + static_cast<ptrdiff_t>(y) * bitmap.width;
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.bits_pixel == 1) {
                if (in[x])
                    row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
            } else {
                uint8_t* p = row + x * (bitmap.bits_pixel / 8);
                p[0] = static_cast<uint8_t>(in[x]);
                p[1] = static_cast<uint8_t>(in[x] >> 8);
                p[2] = static_cast<uint8_t>(in[x] >> 16);
            }
        }
    }
    return static_cast<size_t>(rows) * stride;
}

} // namespace

HBITMAP create_bitmap_object(int width, int height, int planes, int bits_pixel)
{
    // The sides are checked before they are multiplied for the buffer size, and negative sides
    // must not reach the casts to size_t.
    if (width <= 0 || height <= 0 || width > BITMAP_MAX_SIDE || height > BITMAP_MAX_SIDE)
        return 0;
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.planes = planes;
    bitmap.bits_pixel = bits_pixel;
    // One 32-bit element per pixel whatever bits_pixel says; the format matters only when bits go
    // in or out and when the bitmap is drawn on.
    bitmap.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return add_gdi_object(GdiObject{std::move(bitmap)});
}

BITMAP bitmap_description(const Bitmap& bitmap)
{
    // The row length is worked out from the stored format, so a bitmap created from 24-bit data is
    // described with 32 bits per pixel and 4 bytes for each pixel. The bits pointer is left 0.
    return BITMAP{0,
                  static_cast<int16_t>(bitmap.width),
                  static_cast<int16_t>(bitmap.height),
                  static_cast<int16_t>(row_bytes(bitmap.width, bitmap.bits_pixel)),
                  static_cast<BYTE>(bitmap.planes),
                  static_cast<BYTE>(bitmap.bits_pixel),
                  0};
}

HBITMAP default_memory_bitmap()
{
    // Created on first use and shared from then on. The is_stock mark is what lets select_bitmap
    // put this one bitmap into several memory DCs at once.
    static const HBITMAP handle = [] {
        HBITMAP h = create_bitmap_object(1, 1, 1, 1);
        gdi_object(h)->is_stock = true;
        return h;
    }();
    return handle;
}

uint32_t mono_pixel(uint32_t pixel)
{
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    // 384 is half of 3 * 256, and the channels count alike. Grey 128 sums to 384 and turns white,
    // grey 127 sums to 381 and turns black; pure green, at 255, is black too.
    return r + g + b >= 384 ? PIXEL_WHITE : 0;
}

} // namespace platform

using namespace platform;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_pixel, const void* bits)
{
    bool known = planes == 1 && (bits_pixel == 1 || bits_pixel == 24 || bits_pixel == 32);
    if (!known)
        return 0;
    // Colour bitmaps are kept as 32-bit ones even when the caller's data has 24 bits per pixel.
    HBITMAP handle = create_bitmap_object(width, height, planes, bits_pixel == 1 ? 1 : 32);
    if (handle && bits) {
        Bitmap& bitmap = *gdi_object_as<Bitmap>(handle);
        // load_bits takes its stride and pixel step from the bitmap, so the caller's format is set
        // for the load alone and the kept format put back after it. For 24-bit data 3 pixels wide
        // the rows are 10 bytes apart, not 12.
        bitmap.bits_pixel = static_cast<int>(bits_pixel);
        // SIZE_MAX leaves the height as the only limit, so `bits` must hold every row of the
        // bitmap.
        load_bits(bitmap, static_cast<const uint8_t*>(bits), SIZE_MAX);
        bitmap.bits_pixel = bits_pixel == 1 ? 1 : 32;
    }
    return handle;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap)
        return 0;
    // The size comes from the width and format, not from the structure's own row length. A
    // negative height counts as no bytes here, and CreateBitmap then refuses it.
    DWORD bytes = static_cast<DWORD>(row_bytes(bitmap->bmWidth, bitmap->bmBitsPixel)) *
                  static_cast<DWORD>(bitmap->bmHeight > 0 ? bitmap->bmHeight : 0);
    const void* bits = bitmap->bmBits ? far_to_native(bitmap->bmBits, bytes) : nullptr;
    // A null bits pointer is allowed and gives a black bitmap; one that cannot be turned into a
    // native pointer fails the call.
    if (bitmap->bmBits && !bits)
        return 0;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    // A zero side gives the shared stock bitmap instead of a new one. Negative sides go on to
    // create_bitmap_object, which returns 0.
    if (width == 0 || height == 0)
        return default_memory_bitmap();
    // The format follows the bitmap selected in the DC now. A fresh memory DC still holds the 1x1
    // monochrome one, so a bitmap made from it is monochrome as well.
    bool monochrome = draws_monochrome(*dc);
    return create_bitmap_object(width, height, 1, monochrome ? 1 : 32);
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height) { return CreateCompatibleBitmap(hdc, width, height); }

LONG GetBitmapBits(HBITMAP handle, LONG count, void* bits)
{
    Bitmap* bitmap = gdi_object_as<Bitmap>(handle);
    // The count is signed here, so zero and negative values are turned away before the cast to
    // size_t would make a negative one huge.
    if (!bitmap || !bits || count <= 0)
        return 0;
    return static_cast<LONG>(store_bits(*bitmap, static_cast<uint8_t*>(bits), static_cast<size_t>(count)));
}

LONG SetBitmapBits(HBITMAP handle, DWORD count, const void* bits)
{
    Bitmap* bitmap = gdi_object_as<Bitmap>(handle);
    if (!bitmap || !bits)
        return 0;
    // The bytes are read in the bitmap's kept format: a bitmap created from 24-bit data takes
    // 32-bit rows here. The result counts whole rows only.
    return static_cast<LONG>(load_bits(*bitmap, static_cast<const uint8_t*>(bits), count));
}

DWORD SetBitmapDimension(HBITMAP handle, int width, int height)
{
    Bitmap* bitmap = gdi_object_as<Bitmap>(handle);
    if (!bitmap)
        return 0;
    // Packed with x in the low word and y in the high word, before the fields change. The
    // dimension is a note for the caller; the pixel size stays as it was.
    DWORD previous = MAKELONG(static_cast<WORD>(bitmap->dimension_x), static_cast<WORD>(bitmap->dimension_y));
    bitmap->dimension_x = width;
    bitmap->dimension_y = height;
    return previous;
}

DWORD GetBitmapDimension(HBITMAP handle)
{
    Bitmap* bitmap = gdi_object_as<Bitmap>(handle);
    return bitmap ? MAKELONG(static_cast<WORD>(bitmap->dimension_x), static_cast<WORD>(bitmap->dimension_y)) : 0;
}
