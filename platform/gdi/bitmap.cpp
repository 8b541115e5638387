// Bitmap objects: creation from bits, compatible bitmaps, and the stock 1x1
// bitmap of new memory DCs.
#include "gdi/bitmap.h"

#include "gdi/dc.h"
#include "gdi/gdi_objects.h"

namespace platform {
namespace {

constexpr int MAX_BITMAP_SIDE = 32767;

int row_bytes(int width, int bits_pixel) { return ((width * bits_pixel + 15) / 16) * 2; }

void load_bits(Bitmap& bitmap, const uint8_t* bits)
{
    int stride = row_bytes(bitmap.width, bitmap.bits_pixel);
    for (int y = 0; y < bitmap.height; ++y) {
        const uint8_t* row = bits + static_cast<ptrdiff_t>(y) * stride;
        uint32_t* out = bitmap.pixels.data() + static_cast<ptrdiff_t>(y) * bitmap.width;
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.bits_pixel == 1) {
                out[x] = ((row[x / 8] >> (7 - x % 8)) & 1) ? PIXEL_WHITE : 0;
            } else {
                const uint8_t* p = row + x * (bitmap.bits_pixel / 8);
                out[x] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
            }
        }
    }
}

} // namespace

HBITMAP create_bitmap_object(int width, int height, int planes, int bits_pixel)
{
    if (width <= 0 || height <= 0 || width > MAX_BITMAP_SIDE || height > MAX_BITMAP_SIDE)
        return 0;
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.planes = planes;
    bitmap.bits_pixel = bits_pixel;
    bitmap.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return add_gdi_object(GdiObject{std::move(bitmap)});
}

BITMAP bitmap_description(const Bitmap& bitmap)
{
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
    return r + g + b >= 384 ? PIXEL_WHITE : 0;
}

} // namespace platform

using namespace platform;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_pixel, const void* bits)
{
    bool known = planes == 1 && (bits_pixel == 1 || bits_pixel == 24 || bits_pixel == 32);
    if (!known)
        return 0;
    HBITMAP handle = create_bitmap_object(width, height, planes, bits_pixel == 1 ? 1 : 32);
    if (handle && bits) {
        Bitmap& bitmap = *gdi_object_as<Bitmap>(handle);
        bitmap.bits_pixel = static_cast<int>(bits_pixel);
        load_bits(bitmap, static_cast<const uint8_t*>(bits));
        bitmap.bits_pixel = bits_pixel == 1 ? 1 : 32;
    }
    return handle;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap)
        return 0;
    DWORD bytes = static_cast<DWORD>(row_bytes(bitmap->bmWidth, bitmap->bmBitsPixel)) *
                  static_cast<DWORD>(bitmap->bmHeight > 0 ? bitmap->bmHeight : 0);
    const void* bits = bitmap->bmBits ? far_to_native(bitmap->bmBits, bytes) : nullptr;
    if (bitmap->bmBits && !bits)
        return 0;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    if (width == 0 || height == 0)
        return default_memory_bitmap();
    bool monochrome = draws_monochrome(*dc);
    return create_bitmap_object(width, height, 1, monochrome ? 1 : 32);
}
