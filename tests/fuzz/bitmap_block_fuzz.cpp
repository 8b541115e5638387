// Feeds arbitrary bytes to the bitmap-block reader (BMP file images and the
// old raw format) and, behind the 14 bytes of a BMP file header, to the
// packed-DIB routines as another program's clipboard DIB would reach them:
// made into a bitmap and a palette and drawn onto a small canvas. Whatever
// bitmap comes out is written back as a BMP image and read again.
#include "forms/forms.h"
#include "fuzz_canvas.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void free_picture(DWORD pair)
{
    DeleteObject(LOWORD(pair));
    DeleteObject(HIWORD(pair));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HDC canvas = fuzz_canvas(32, 24);
    std::span<const BYTE> bytes(data, size);
    DWORD pair = bitmap_from_block(bytes);
    if (LOWORD(pair)) {
        std::vector<BYTE> image = bmp_image_of_bitmap(LOWORD(pair), HIWORD(pair));
        free_picture(bitmap_from_block(image));
    }
    free_picture(pair);

    constexpr size_t file_header = sizeof(BITMAPFILEHEADER);
    if (size <= file_header)
        return 0;
    HGLOBAL dib = GlobalAlloc(GHND, static_cast<DWORD>(size - file_header));
    if (!dib)
        return 0;
    std::memcpy(GlobalLock(dib), data + file_header, size - file_header);
    GlobalUnlock(dib);
    HPALETTE palette = palette_from_dib(dib);
    DeleteObject(bitmap_from_dib(dib, palette));
    draw_dib(canvas, 0, 0, 32, 24, dib, 0, 0, 40, 30, SRCCOPY);
    DeleteObject(palette);
    GlobalFree(dib);
    return 0;
}
