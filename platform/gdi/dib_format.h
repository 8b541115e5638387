// The layout of device-independent bitmaps and the conversion of their
// pixels to and from the raster engine's 0x00RRGGBB pixels.
//
// A DIB's header is a 40-byte BITMAPINFOHEADER or a 12-byte
// BITMAPCOREHEADER; its colour table follows (RGBQUADs, or RGBTRIPLEs after a
// core header; with DIB_PAL_COLORS, WORD indices into a palette instead);
// then rows of 1, 4, 8 or 24 bits per pixel, each padded to a whole DWORD,
// the bottom row first unless the height is negative.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "win/gdi_bitmaps.h"

namespace platform {

struct DibShape {
    int width = 0;
    int height = 0; // rows, always positive
    bool is_top_down = false;
    int bit_count = 0;
    bool is_core = false;
    size_t header_bytes = 0;
    int color_count = 0; // entries in the colour table
    size_t row_bytes = 0;

    // Bytes of the colour table when its entries are colours (usage
    // DIB_RGB_COLORS) or palette indices (DIB_PAL_COLORS).
    size_t table_bytes(UINT usage) const;
    size_t image_bytes() const { return row_bytes * static_cast<size_t>(height); }
    // The row that holds scan line `y` counted from the top of the picture.
    size_t row_offset(int y) const
    {
        return row_bytes * static_cast<size_t>(is_top_down ? y : height - 1 - y);
    }
};

// The shape of the DIB whose header starts `header`; nullopt for an unknown
// header size, a bit count other than 1, 4, 8 or 24, a compression other
// than BI_RGB, more colours than the bit count can index, a side of 0 or
// above BITMAP_MAX_SIDE, or a header that does not fit in the bytes.
std::optional<DibShape> dib_shape(std::span<const uint8_t> header);

// Colours of the DIB's table as pixels. With DIB_PAL_COLORS each entry is an
// index into `palette` (indices past its end take entry 0, or black).
std::vector<uint32_t> dib_colors(const DibShape& shape, std::span<const uint8_t> table, UINT usage,
                                 std::span<const PALETTEENTRY> palette);

// Pixel x of a row of the DIB's bits.
uint32_t dib_pixel(const DibShape& shape, const uint8_t* row, int x, const std::vector<uint32_t>& colors);

// Turns pixels into DIB colour indices: the nearest colour of the table
// (by squared distance; the first of equals), remembering the last answer.
class NearestColor {
public:
    explicit NearestColor(const std::vector<uint32_t>& colors) : m_colors(colors) {}
    int index_of(uint32_t pixel);

private:
    const std::vector<uint32_t>& m_colors;
    uint32_t m_last_pixel = 0;
    int m_last_index = -1;
};

// Stores a pixel at x of a DIB row (the index of its nearest colour for
// 1, 4 and 8 bits per pixel).
void put_dib_pixel(const DibShape& shape, uint8_t* row, int x, uint32_t pixel, NearestColor& nearest);

// The colour table that a bitmap's pixels are written with at `bit_count`
// bits per pixel: black and white for 1 bit, the 16 standard VGA colours for
// 4, and for 8 the 256-entry table of 8 reds, 8 greens and 4 blues.
std::vector<uint32_t> standard_dib_colors(int bit_count);

} // namespace platform
