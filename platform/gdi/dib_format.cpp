// DIB headers, colour tables and pixels.
#include "gdi/dib_format.h"

#include <cstring>

namespace platform {
namespace {

// Translates between packed DIB data and pixels of the form 0x00RRGGBB. dib_shape comes first,
// because the DibShape it returns holds the checked sizes that the other functions rely on without
// checking again. To read, dib_colors resolves the colour table once and dib_pixel then looks up
// each pixel in it. To write, put_dib_pixel asks a NearestColor for the index, and that object
// remembers its last answer from one pixel to the next.
uint32_t pixel_of_rgb(unsigned red, unsigned green, unsigned blue) { return (red << 16) | (green << 8) | blue; }

// This runs before the bit count is checked, and the test for 8 keeps the shift small whatever the
// header holds. 24-bit DIBs get 0, meaning no table.
int colors_for_bits(int bit_count) { return bit_count <= 8 ? 1 << bit_count : 0; }

bool is_known_bit_count(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

size_t dword_row_bytes(int width, int bit_count)
{
    // Rows are padded to whole DWORDs: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
    // DWORDs, so 32 bytes.
    return (static_cast<size_t>(width) * static_cast<size_t>(bit_count) + 31) / 32 * 4;
}

// The order matters, since an entry's position is the index stored in 4-bit pixels.
constexpr uint32_t VGA_COLORS[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

} // namespace

size_t DibShape::table_bytes(UINT usage) const
{
    // Sixteen colours take 32 bytes as palette indexes, 48 after a core header and 64 after an
    // info header.
    size_t entry = usage == DIB_PAL_COLORS ? 2 : (is_core ? 3 : 4);
    return static_cast<size_t>(color_count) * entry;
}

std::optional<DibShape> dib_shape(std::span<const uint8_t> header)
{
    DWORD size = 0;
    if (header.size() < sizeof(size))
        return std::nullopt;
    // Headers are copied out with memcpy because the bytes need not be aligned for the structure.
    std::memcpy(&size, header.data(), sizeof(size));
    DibShape shape;
    if (size == sizeof(BITMAPCOREHEADER) && header.size() >= size) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, header.data(), sizeof(core));
        shape.width = core.bcWidth;
        shape.height = core.bcHeight;
        shape.bit_count = core.bcBitCount;
        shape.is_core = true;
        shape.color_count = colors_for_bits(core.bcBitCount);
        if (core.bcPlanes != 1)
            return std::nullopt;
    } else if (size >= sizeof(BITMAPINFOHEADER) && header.size() >= size) {
        BITMAPINFOHEADER info;
        std::memcpy(&info, header.data(), sizeof(info));
        // INT32_MIN is refused because negating it below would overflow.
        if (info.biCompression != BI_RGB || info.biPlanes != 1 || info.biHeight == INT32_MIN)
            return std::nullopt;
        shape.width = info.biWidth;
        shape.height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
        shape.is_top_down = info.biHeight < 0;
        shape.bit_count = info.biBitCount;
        int full = colors_for_bits(info.biBitCount);
        // A table may be shorter than the bit count allows, but not longer: 8 bits with biClrUsed
        // 20 gives 20 entries, and 300 is refused.
        if (info.biClrUsed > static_cast<DWORD>(full) && full > 0)
            return std::nullopt;
        shape.color_count = info.biClrUsed != 0 && full > 0 ? static_cast<int>(info.biClrUsed) : full;
    } else {
        return std::nullopt;
    }
    // This must precede the row size, where a negative width would become a huge unsigned value.
    if (!is_known_bit_count(shape.bit_count) || shape.width <= 0 || shape.height <= 0 ||
        shape.width > BITMAP_MAX_SIDE || shape.height > BITMAP_MAX_SIDE)
        return std::nullopt;
    // The stated size is kept, so for headers longer than BITMAPINFOHEADER the table is still
    // found after the whole header.
    shape.header_bytes = size;
    shape.row_bytes = dword_row_bytes(shape.width, shape.bit_count);
    return shape;
}

std::vector<uint32_t> dib_colors(const DibShape& shape, std::span<const uint8_t> table, UINT usage,
                                 std::span<const PALETTEENTRY> palette)
{
    std::vector<uint32_t> colors(static_cast<size_t>(shape.color_count), 0);
    // Dividing the table size by the count recovers the size of one entry, such as 64 / 16 = 4;
    // the 1 avoids dividing by zero when there is no table.
    size_t entry = shape.table_bytes(usage) / (shape.color_count ? static_cast<size_t>(shape.color_count) : 1);
    // If the table is cut short, the colours it does not reach stay black.
    for (size_t i = 0; i < colors.size() && (i + 1) * entry <= table.size(); ++i) {
        const uint8_t* p = table.data() + i * entry;
        if (usage == DIB_PAL_COLORS) {
            size_t index = static_cast<size_t>(p[0] | (p[1] << 8));
            // An index past the palette's end falls back to entry 0, and with an empty palette the
            // colour stays black.
            if (index >= palette.size())
                index = 0;
            if (index < palette.size())
                colors[i] = pixel_of_rgb(palette[index].peRed, palette[index].peGreen, palette[index].peBlue);
        } else {
            colors[i] = pixel_of_rgb(p[2], p[1], p[0]);
        }
    }
    return colors;
}

uint32_t dib_pixel(const DibShape& shape, const uint8_t* row, int x, const std::vector<uint32_t>& colors)
{
    size_t index = 0;
    switch (shape.bit_count) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5. With 4 bits,
    // an even x is the high half of the byte. The caller must keep x within the row.
    case 1: index = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    case 4: index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F; break;
    case 8: index = row[x]; break;
    default: {
        const uint8_t* p = row + static_cast<ptrdiff_t>(x) * 3;
        return pixel_of_rgb(p[2], p[1], p[0]);
    }
    }
    // A short colour table can leave pixel values without an entry, and those read as black.
    return index < colors.size() ? colors[index] : 0;
}

int NearestColor::index_of(uint32_t pixel)
{
    // Runs of one colour skip the search; a negative index means nothing is remembered yet.
    if (m_last_index >= 0 && pixel == m_last_pixel)
        return m_last_index;
    int best = 0;
    long best_distance = -1;
    for (size_t i = 0; i < m_colors.size(); ++i) {
        long dr = static_cast<long>((pixel >> 16) & 0xFF) - static_cast<long>((m_colors[i] >> 16) & 0xFF);
        long dg = static_cast<long>((pixel >> 8) & 0xFF) - static_cast<long>((m_colors[i] >> 8) & 0xFF);
        long db = static_cast<long>(pixel & 0xFF) - static_cast<long>(m_colors[i] & 0xFF);
        long distance = dr * dr + dg * dg + db * db;
        // The strict comparison lets the lowest index win a tie. Between black and white, 0x808080
        // is 3 * 128² = 49152 from black and 3 * 127² = 48387 from white, so it gives white.
        if (best_distance < 0 || distance < best_distance) {
            best = static_cast<int>(i);
            best_distance = distance;
            if (distance == 0)
                break;
        }
    }
    m_last_pixel = pixel;
    m_last_index = best;
    return best;
}

void put_dib_pixel(const DibShape& shape, uint8_t* row, int x, uint32_t pixel, NearestColor& nearest)
{
    switch (shape.bit_count) {
    case 1: {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        // Only this pixel's bit changes, so its neighbours in the byte survive. Any index other
        // than 0 sets it.
        row[x >> 3] = static_cast<uint8_t>(nearest.index_of(pixel) ? row[x >> 3] | bit : row[x >> 3] & ~bit);
        return;
    }
    case 4: {
        int shift = (x & 1) ? 0 : 4;
        uint8_t& byte = row[x >> 1];
        byte = static_cast<uint8_t>((byte & ~(0x0F << shift)) | ((nearest.index_of(pixel) & 0x0F) << shift));
        return;
    }
    case 8: row[x] = static_cast<uint8_t>(nearest.index_of(pixel)); return;
    default: {
        uint8_t* p = row + static_cast<ptrdiff_t>(x) * 3;
        // 24-bit pixels are stored blue first and need no colour search.
        p[0] = static_cast<uint8_t>(pixel);
        p[1] = static_cast<uint8_t>(pixel >> 8);
        p[2] = static_cast<uint8_t>(pixel >> 16);
        return;
    }
    }
}

std::vector<uint32_t> standard_dib_colors(int bit_count)
{
    switch (bit_count) {
    case 1: return {0x000000, 0xFFFFFF};
    case 4: return std::vector<uint32_t>(std::begin(VGA_COLORS), std::end(VGA_COLORS));
    case 8: {
        std::vector<uint32_t> colors(256);
        // The index splits into 3 bits of red, 3 of green and 2 of blue from the lowest up: 77
        // gives 5, 1 and 1, so 0xA02040. The last entry is 0xE0E0C0, so pure white is not in the
        // table.
        for (unsigned i = 0; i < 256; ++i)
            colors[i] = pixel_of_rgb(32 * (i % 8), 32 * ((i / 8) % 8), 64 * (i / 64));
        return colors;
    }
    default: return {};
    }
}

} // namespace platform
