// Packed DIBs: their colour and size rules, reading them out of BMP file
// images, and turning them into bitmaps and palettes and back.
//
// Invariant: the layer reads a DIB's rows through a bare pointer, so no DIB
// reaches it unless its block holds the header, the colour table and every
// row that width, height and bit count need (dib_layout); biSizeImage, which
// files and other programs fill in as they please, never decides that.
#include "forms/picture_files.h"

#include "forms/locked_block.h"
#include "forms/picture_run_length.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include "byte_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr DWORD INFO_HEADER_SIZE = sizeof(BITMAPINFOHEADER);
constexpr DWORD CORE_HEADER_SIZE = sizeof(BITMAPCOREHEADER);
constexpr WORD PALETTE_VERSION = 0x300;
constexpr int FIXED_PALETTE_SIZE = 256;
// A 24-bit DIB's colour table only suggests a palette, and no palette holds
// more colours than this.
constexpr uint64_t LARGEST_24_BIT_TABLE = 256;

DWORD colours_for_bits(WORD bit_count)
{
    switch (bit_count) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    }
    return 0;
}

DWORD header_size_of(const void* header)
{
    DWORD size = 0;
    std::memcpy(&size, header, sizeof size);
    return size;
}

// A palette of `count` entries filled by `entry(i)`; 0 when memory fails.
template <typename Entry>
HPALETTE make_palette(int count, Entry entry)
{
    HGLOBAL block = GlobalAlloc(GHND, sizeof(LOGPALETTE) + static_cast<DWORD>(count) * sizeof(PALETTEENTRY));
    HPALETTE palette = 0;
    if (LockedBlock<LOGPALETTE> logical(block); logical) {
        logical->palVersion = PALETTE_VERSION;
        logical->palNumEntries = static_cast<WORD>(count);
        for (int i = 0; i < count; ++i)
            logical->palPalEntry[i] = entry(i);
        palette = CreatePalette(logical.get());
    }
    GlobalFree(block);
    return palette;
}

// The screen DC with a palette (0 = none) selected and realised, undone when
// it goes.
class ScreenWithPalette {
public:
    explicit ScreenWithPalette(HPALETTE palette)
        : m_dc(GetDC(0))
    {
        if (m_dc && palette) {
            m_previous = SelectPalette(m_dc, palette, FALSE);
            RealizePalette(m_dc);
        }
    }
    ~ScreenWithPalette()
    {
        if (m_previous)
            SelectPalette(m_dc, m_previous, FALSE);
        if (m_dc)
            ReleaseDC(0, m_dc);
    }
    ScreenWithPalette(const ScreenWithPalette&) = delete;
    ScreenWithPalette& operator=(const ScreenWithPalette&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HPALETTE m_previous = 0;
};

// The DIB bit count that holds a bitmap's pixels: its planes x bits per
// pixel, where the screen's 32-bit pixels (no DIB format) take 24.
WORD dib_bits_of_bitmap(const BITMAP& shape)
{
    int bits = shape.bmPlanes * shape.bmBitsPixel;
    return static_cast<WORD>(bits > 24 ? 24 : bits);
}

// The header of a packed DIB whose block holds its header, colour table and
// rows, with their layout; nullptr for any other block.
const BITMAPINFO* whole_dib(const LockedBlock<BYTE>& bytes, DibLayout* layout)
{
    if (!bytes || bytes.size() < INFO_HEADER_SIZE)
        return nullptr;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.get());
    if (!dib_layout(info->bmiHeader, layout) || uint64_t{layout->bits_offset} + layout->rows_size > bytes.size())
        return nullptr;
    return info;
}

} // namespace

DWORD dib_colour_count(const void* header)
{
    DWORD size = header_size_of(header);
    if (size == CORE_HEADER_SIZE) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, header, sizeof core);
        return colours_for_bits(core.bcBitCount);
    }
    if (!is_info_header_size(size))
        return 0;
    BITMAPINFOHEADER info;
    std::memcpy(&info, header, sizeof info);
    return info.biClrUsed ? info.biClrUsed : colours_for_bits(info.biBitCount);
}

DWORD dib_colour_table_size(const void* header)
{
    DWORD count = dib_colour_count(header);
    return header_size_of(header) == CORE_HEADER_SIZE ? count * sizeof(RGBTRIPLE) : count * sizeof(RGBQUAD);
}

BOOL dib_layout(const BITMAPINFOHEADER& header, DibLayout* layout)
{
    // Tested as 64-bit values, so that neither -2^31 nor anything else has
    // to be negated or multiplied in 32 bits first.
    int64_t width = header.biWidth;
    int64_t height = header.biHeight < 0 ? -int64_t{header.biHeight} : int64_t{header.biHeight};
    WORD bits = header.biBitCount;
    bool known_bits = bits == 1 || bits == 4 || bits == 8 || bits == 24;
    if (header.biSize != INFO_HEADER_SIZE || width < 1 || width > BITMAP_MAX_SIDE || height < 1 ||
        height > BITMAP_MAX_SIDE || !known_bits)
        return FALSE;
    uint64_t colours = dib_colour_count(&header);
    uint64_t most_colours = bits == 24 ? LARGEST_24_BIT_TABLE : uint64_t{1} << bits;
    if (colours > most_colours)
        return FALSE;
    uint64_t table_size = colours * sizeof(RGBQUAD);
    uint64_t rows_size = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4 * static_cast<uint64_t>(height);
    if (INFO_HEADER_SIZE + table_size + rows_size > GLOBAL_MAX_BLOCK)
        return FALSE;
    layout->colours = static_cast<DWORD>(colours);
    layout->table_size = static_cast<DWORD>(table_size);
    layout->rows_size = static_cast<DWORD>(rows_size);
    layout->bits_offset = INFO_HEADER_SIZE + layout->table_size;
    return TRUE;
}

HGLOBAL packed_dib_from_bmp_image(std::span<const BYTE> image)
{
    ByteReader reader(image);
    BITMAPFILEHEADER file_header;
    DWORD header_size = 0;
    if (!reader.record(&file_header) || !reader.u32(&header_size) || file_header.bfType != BMP_FILE_TYPE)
        return 0;
    reader.seek(sizeof file_header);
    BITMAPINFOHEADER header{};
    if (header_size == CORE_HEADER_SIZE) {
        BITMAPCOREHEADER core;
        if (!reader.record(&core))
            return 0;
        header.biWidth = core.bcWidth;
        header.biHeight = core.bcHeight;
        header.biPlanes = core.bcPlanes;
        header.biBitCount = core.bcBitCount;
    } else if (!is_info_header_size(header_size) || !reader.record(&header) ||
               !reader.seek(sizeof file_header + header_size)) {
        return 0;
    }
    header.biSize = INFO_HEADER_SIZE;
    bool core = header_size == CORE_HEADER_SIZE;
    header.biClrUsed = (core ? colours_for_bits(header.biBitCount) : dib_colour_count(&header)) % 16384;
    DibLayout layout;
    if (!dib_layout(header, &layout))
        return 0;
    // Run-length codes become plain rows, and the picture a plain DIB.
    bool run_length = is_run_length_dib(header);
    DWORD codes_size = header.biSizeImage;
    if (run_length) {
        header.biCompression = BI_RGB;
        header.biSizeImage = 0;
    }
    // Room for the rows, or for what biSizeImage claims when that is more.
    DWORD bits_size = std::max(header.biSizeImage, layout.rows_size);
    if (uint64_t{layout.bits_offset} + bits_size > GLOBAL_MAX_BLOCK)
        return 0;
    header.biSizeImage = bits_size;
    HGLOBAL dib = GlobalAlloc(GHND, layout.bits_offset + bits_size);
    if (!dib)
        return 0;
    LockedBlock<BYTE> bytes(dib);
    std::memcpy(bytes.get(), &header, sizeof header);
    BYTE* table = bytes.get() + INFO_HEADER_SIZE;
    for (DWORD i = 0; i < layout.colours; ++i) {
        RGBQUAD quad{};
        if (!reader.read(&quad, core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD)))
            break;
        quad.rgbReserved = 0;
        std::memcpy(table + i * sizeof quad, &quad, sizeof quad);
    }
    // Bits that lie past the end of the image are missing, as are any
    // behind a bits offset outside it.
    if (file_header.bfOffBits && !reader.seek(file_header.bfOffBits))
        return dib;
    if (run_length) {
        size_t length = codes_size ? std::min<size_t>(reader.remaining(), codes_size) : reader.remaining();
        std::span<const BYTE> codes;
        reader.slice(reader.position(), length, &codes);
        DWORD row_bytes = layout.rows_size / static_cast<DWORD>(header.biHeight);
        expand_run_length_rows(codes, header.biBitCount, header.biWidth, header.biHeight,
                               bytes.get() + layout.bits_offset, row_bytes);
        return dib;
    }
    reader.read(bytes.get() + layout.bits_offset, std::min<size_t>(reader.remaining(), bits_size));
    return dib;
}

HBITMAP bitmap_from_dib(HGLOBAL dib, HPALETTE palette)
{
    LockedBlock<BYTE> bytes(dib);
    DibLayout layout;
    const BITMAPINFO* info = whole_dib(bytes, &layout);
    if (!info)
        return 0;
    ScreenWithPalette screen(palette);
    return CreateDIBitmap(screen.dc(), &info->bmiHeader, CBM_INIT, bytes.get() + layout.bits_offset, info,
                          DIB_RGB_COLORS);
}

DWORD bitmap_value_from_dib(HGLOBAL dib)
{
    if (!dib)
        return 0;
    HPALETTE palette = palette_from_dib(dib);
    HBITMAP bitmap = bitmap_from_dib(dib, palette);
    GlobalFree(dib);
    if (!bitmap && palette)
        DeleteObject(palette);
    return bitmap ? picture_pair(bitmap, palette) : 0;
}

HPALETTE palette_from_dib(HGLOBAL dib)
{
    LockedBlock<BYTE> bytes(dib);
    DibLayout layout;
    const BITMAPINFO* info = whole_dib(bytes, &layout);
    if (!info)
        return 0;
    if (layout.colours) {
        const BYTE* table = bytes.get() + INFO_HEADER_SIZE;
        return make_palette(static_cast<int>(layout.colours), [table](int i) {
            RGBQUAD quad;
            std::memcpy(&quad, table + i * sizeof quad, sizeof quad);
            return PALETTEENTRY{quad.rgbRed, quad.rgbGreen, quad.rgbBlue, 0};
        });
    }
    if (info->bmiHeader.biBitCount != 24)
        return 0;
    return make_palette(FIXED_PALETTE_SIZE, [](int i) {
        return PALETTEENTRY{static_cast<BYTE>(32 * (i % 8)), static_cast<BYTE>(32 * ((i / 8) % 8)),
                            static_cast<BYTE>(64 * (i / 64)), 0};
    });
}

HGLOBAL dib_from_bitmap(HBITMAP bitmap, DWORD compression, WORD bit_count, HPALETTE palette)
{
    BITMAP shape{};
    if (!bitmap || GetObject(bitmap, sizeof shape, &shape) != sizeof shape)
        return 0;
    BITMAPINFOHEADER header{};
    header.biSize = INFO_HEADER_SIZE;
    header.biWidth = shape.bmWidth;
    header.biHeight = shape.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = bit_count ? bit_count : dib_bits_of_bitmap(shape);
    header.biCompression = compression;
    ScreenWithPalette screen(palette ? palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    DWORD table_size = dib_colour_table_size(&header);
    HGLOBAL dib = GlobalAlloc(GHND, INFO_HEADER_SIZE + table_size);
    {
        LockedBlock<BITMAPINFO> info(dib);
        if (!info) {
            GlobalFree(dib);
            return 0;
        }
        info->bmiHeader = header;
        GetDIBits(screen.dc(), bitmap, 0, static_cast<UINT>(shape.bmHeight), nullptr, info.get(), DIB_RGB_COLORS);
        header = info->bmiHeader;
    }
    // The block holds at least the rows that GetDIBits writes, and is
    // refused before it passes the block limit.
    DibLayout layout;
    if (!dib_layout(header, &layout)) {
        GlobalFree(dib);
        return 0;
    }
    uint64_t image_size = header.biSizeImage;
    if (image_size == 0)
        image_size = compression == BI_RGB ? layout.rows_size : uint64_t{layout.rows_size} * 3 / 2;
    image_size = std::max<uint64_t>(image_size, layout.rows_size);
    HGLOBAL grown = 0;
    if (layout.bits_offset + image_size <= GLOBAL_MAX_BLOCK) {
        header.biSizeImage = static_cast<DWORD>(image_size);
        grown = GlobalReAlloc(dib, static_cast<DWORD>(layout.bits_offset + image_size), GHND);
    }
    if (!grown) {
        GlobalFree(dib);
        return 0;
    }
    int lines = 0;
    if (LockedBlock<BYTE> bytes(grown); bytes) {
        auto* info = reinterpret_cast<BITMAPINFO*>(bytes.get());
        info->bmiHeader = header;
        lines = GetDIBits(screen.dc(), bitmap, 0, static_cast<UINT>(shape.bmHeight), bytes.get() + layout.bits_offset,
                          info, DIB_RGB_COLORS);
    }
    if (lines == 0) {
        GlobalFree(grown);
        return 0;
    }
    return grown;
}

BOOL draw_dib(HDC hdc, int x, int y, int width, int height, HGLOBAL dib, int xsource, int ysource, int source_width,
              int source_height, DWORD rop)
{
    LockedBlock<BYTE> bytes(dib);
    if (!bytes)
        return PatBlt(hdc, x, y, width, height, rop);
    DibLayout layout;
    const BITMAPINFO* info = whole_dib(bytes, &layout);
    if (!info)
        return FALSE;
    return StretchDIBits(hdc, x, y, width, height, xsource, ysource, source_width, source_height,
                         bytes.get() + layout.bits_offset, info, DIB_RGB_COLORS, rop) != 0;
}

HPALETTE copy_palette(HPALETTE palette)
{
    WORD count = 0;
    if (!palette || GetObject(palette, sizeof count, &count) != sizeof count || count == 0)
        return 0;
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(count) * sizeof(PALETTEENTRY));
    HPALETTE copy = 0;
    if (LockedBlock<PALETTEENTRY> entries(block); entries && GetPaletteEntries(palette, 0, count, entries.get()) == count)
        copy = make_palette(count, [&entries](int i) { return entries.get()[i]; });
    GlobalFree(block);
    return copy;
}
