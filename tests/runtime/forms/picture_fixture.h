// BMP and metafile images built byte for byte, and what a test reads back
// out of bitmaps and palettes.
#pragma once

#include "forms/forms.h"

#include "byte_reader.h"
#include "win/gdi.h"
#include "win/metafile.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// The colours of a bitmap's pixels, rows from the top, as 0x00BBGGRR.
inline std::vector<std::vector<COLORREF>> bitmap_pixels(HBITMAP bitmap)
{
    BITMAP shape{};
    GetObject(bitmap, sizeof shape, &shape);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    std::vector<std::vector<COLORREF>> rows(shape.bmHeight, std::vector<COLORREF>(shape.bmWidth));
    for (int y = 0; y < shape.bmHeight; ++y)
        for (int x = 0; x < shape.bmWidth; ++x)
            rows[y][x] = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return rows;
}

inline std::vector<PALETTEENTRY> palette_entries(HPALETTE palette)
{
    WORD count = 0;
    GetObject(palette, sizeof count, &count);
    std::vector<PALETTEENTRY> entries(count);
    GetPaletteEntries(palette, 0, count, entries.data());
    return entries;
}

// The info header alone (40 bytes), its longer forms of 108 and 124 bytes,
// or the OS/2 core header (12 bytes).
enum class BmpHeader { Info, Info108, Info124, Core };

// A BMP file image: file header, the header, the colour table, then the rows
// (bottom row first, each padded to whole 32-bit words). The fields of a
// longer info header past its first 40 bytes hold a pattern, as no reader
// takes them.
// biSizeImage and biClrUsed are left 0 for the reader to compute, so the
// table is filled up with black to the count of the bit count.
inline std::vector<BYTE> bmp_image(BmpHeader kind, int width, int height, WORD bit_count,
                                   std::vector<COLORREF> colours, const std::vector<BYTE>& bits,
                                   bool with_bits_offset = true)
{
    if (bit_count <= 8)
        colours.resize(size_t{1} << bit_count, RGB(0, 0, 0));
    bool is_core = kind == BmpHeader::Core;
    DWORD header_size = kind == BmpHeader::Info108 ? 108 : kind == BmpHeader::Info124 ? 124 : is_core ? 12 : 40;
    DWORD table_size = static_cast<DWORD>(colours.size()) * (is_core ? 3 : 4);
    ByteWriter out;
    out.u16(0x4D42);
    out.u32(14 + header_size + table_size + static_cast<DWORD>(bits.size()));
    out.u16(0);
    out.u16(0);
    out.u32(with_bits_offset ? 14 + header_size + table_size : 0);
    out.u32(header_size);
    if (!is_core) {
        out.u32(static_cast<DWORD>(width));
        out.u32(static_cast<DWORD>(height));
        out.u16(1);
        out.u16(bit_count);
        out.append_zeros(24);
        for (DWORD i = 40; i < header_size; ++i)
            out.u8(0xA5);
    } else {
        out.u16(static_cast<WORD>(width));
        out.u16(static_cast<WORD>(height));
        out.u16(1);
        out.u16(bit_count);
    }
    for (COLORREF colour : colours) {
        out.u8(GetBValue(colour));
        out.u8(GetGValue(colour));
        out.u8(GetRValue(colour));
        if (!is_core)
            out.u8(0);
    }
    out.append(bits.data(), bits.size());
    return out.bytes();
}

// The bits of a metafile (its header's size of them), the metafile kept.
inline std::vector<BYTE> metafile_bits(HMETAFILE metafile)
{
    HGLOBAL bits = GetMetaFileBits(CopyMetaFile(metafile, nullptr));
    auto* bytes = static_cast<const BYTE*>(GlobalLock(bits));
    std::vector<BYTE> result;
    if (bytes && GlobalSize(bits) >= sizeof(METAHEADER)) {
        METAHEADER header;
        std::memcpy(&header, bytes, sizeof header);
        result.assign(bytes, bytes + std::min<size_t>(GlobalSize(bits), header.mtSize * 2));
    }
    GlobalUnlock(bits);
    GlobalFree(bits);
    return result;
}

// A memory metafile holding one rectangle, as its bits.
inline std::vector<BYTE> sample_metafile_bits()
{
    HDC recorder = CreateMetaFile(nullptr);
    Rectangle(recorder, 1, 2, 30, 40);
    HMETAFILE metafile = CloseMetaFile(recorder);
    std::vector<BYTE> bits = metafile_bits(metafile);
    DeleteMetaFile(metafile);
    return bits;
}

// Red, green, blue and white: the colours of the 2 x 2 test pictures.
inline const std::vector<COLORREF> four_colours = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                                   RGB(255, 255, 255)};

// Overwrites a 32-bit field of an image at its offset.
inline void patch32(std::vector<BYTE>& image, size_t offset, DWORD value)
{
    std::memcpy(image.data() + offset, &value, sizeof value);
}

// Offsets of the 40-byte header's fields in a BMP file image.
inline constexpr size_t BMP_WIDTH = 18, BMP_HEIGHT = 22, BMP_SIZE_IMAGE = 34, BMP_COLOURS_USED = 46;

// A BMP image whose bits stop short: only the first `red_pixels` pixels of
// its bottom row (the first row in the file) are there, in red over a colour
// table whose first colour is black. Read whole, the rest of the picture
// comes out black.
struct ShortBitsCase {
    const char* name;
    std::vector<BYTE> image;
    int width;
    int height;
    int red_pixels;

    // The picture that the image gives when its missing bits are black.
    std::vector<std::vector<COLORREF>> expected() const
    {
        std::vector<std::vector<COLORREF>> rows(height, std::vector<COLORREF>(width, RGB(0, 0, 0)));
        for (int x = 0; x < red_pixels; ++x)
            rows[height - 1][x] = RGB(255, 0, 0);
        return rows;
    }
};

inline std::vector<ShortBitsCase> short_bits_cases()
{
    const std::vector<COLORREF> black_red = {RGB(0, 0, 0), RGB(255, 0, 0)};
    const std::vector<BYTE> red3_24 = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF};
    std::vector<BYTE> claims_four = bmp_image(BmpHeader::Info, 200, 200, 24, {}, red3_24);
    claims_four.push_back(0);
    patch32(claims_four, BMP_SIZE_IMAGE, 4);
    return {
        {"core header, 4 bits", bmp_image(BmpHeader::Core, 3, 4, 4, black_red, {0x11, 0x10, 0, 0}), 3, 4, 3},
        {"1 bit", bmp_image(BmpHeader::Info, 3, 4, 1, black_red, {0xE0, 0, 0, 0}), 3, 4, 3},
        {"4 bits", bmp_image(BmpHeader::Info, 3, 4, 4, black_red, {0x11, 0x10, 0, 0}), 3, 4, 3},
        {"8 bits", bmp_image(BmpHeader::Info, 3, 4, 8, black_red, {1, 1, 1, 0}), 3, 4, 3},
        {"24 bits", bmp_image(BmpHeader::Info, 3, 4, 24, {}, red3_24), 3, 4, 3},
        {"200 x 200 at 24 bits in 64 bytes, biSizeImage 4", claims_four, 200, 200, 3},
    };
}

