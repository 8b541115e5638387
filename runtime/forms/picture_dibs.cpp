// Packed DIBs: their colour and size rules, reading them out of BMP file
// images, and turning them into bitmaps and palettes and back.
#include "forms/picture_files.h"

#include "forms/locked_block.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include "byte_reader.h"

#include <cstring>

namespace {

constexpr DWORD INFO_HEADER_SIZE = sizeof(BITMAPINFOHEADER);
constexpr DWORD CORE_HEADER_SIZE = sizeof(BITMAPCOREHEADER);
constexpr WORD PALETTE_VERSION = 0x300;
constexpr int FIXED_PALETTE_SIZE = 256;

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

} // namespace

DWORD dib_colour_count(const void* header)
{
    DWORD size = header_size_of(header);
    if (size == CORE_HEADER_SIZE) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, header, sizeof core);
        return colours_for_bits(core.bcBitCount);
    }
    if (size != INFO_HEADER_SIZE)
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

DWORD dib_image_size(const BITMAPINFOHEADER& header)
{
    if (header.biSizeImage)
        return header.biSizeImage;
    DWORD width = static_cast<DWORD>(header.biWidth);
    DWORD height = static_cast<DWORD>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    return (width * header.biBitCount + 31) / 32 * 4 * height;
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
    } else if (header_size != INFO_HEADER_SIZE || !reader.record(&header)) {
        return 0;
    }
    header.biSize = INFO_HEADER_SIZE;
    bool core = header_size == CORE_HEADER_SIZE;
    DWORD colours = (core ? colours_for_bits(header.biBitCount) : dib_colour_count(&header)) % 16384;
    header.biClrUsed = colours;
    header.biSizeImage = dib_image_size(header);
    DWORD table_size = colours * sizeof(RGBQUAD);
    HGLOBAL dib = GlobalAlloc(GHND, INFO_HEADER_SIZE + table_size + header.biSizeImage);
    if (!dib)
        return 0;
    LockedBlock<BYTE> bytes(dib);
    std::memcpy(bytes.get(), &header, sizeof header);
    BYTE* table = bytes.get() + INFO_HEADER_SIZE;
    for (DWORD i = 0; i < colours; ++i) {
        RGBQUAD quad{};
        if (!reader.read(&quad, core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD)))
            break;
        quad.rgbReserved = 0;
        std::memcpy(table + i * sizeof quad, &quad, sizeof quad);
    }
    if (file_header.bfOffBits)
        reader.seek(file_header.bfOffBits);
    size_t bits = std::min<size_t>(reader.remaining(), header.biSizeImage);
    reader.read(table + table_size, bits);
    return dib;
}

HBITMAP bitmap_from_dib(HGLOBAL dib, HPALETTE palette)
{
    LockedBlock<BYTE> bytes(dib);
    if (!bytes || bytes.size() < INFO_HEADER_SIZE || header_size_of(bytes.get()) != INFO_HEADER_SIZE)
        return 0;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.get());
    DWORD bits_offset = INFO_HEADER_SIZE + dib_colour_table_size(bytes.get());
    if (bits_offset + dib_image_size(info->bmiHeader) > bytes.size())
        return 0;
    ScreenWithPalette screen(palette);
    return CreateDIBitmap(screen.dc(), &info->bmiHeader, CBM_INIT, bytes.get() + bits_offset, info,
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
    if (!bytes || bytes.size() < INFO_HEADER_SIZE || header_size_of(bytes.get()) != INFO_HEADER_SIZE)
        return 0;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.get());
    DWORD colours = dib_colour_count(bytes.get());
    if (colours) {
        if (INFO_HEADER_SIZE + colours * sizeof(RGBQUAD) > bytes.size() || colours > 0xFFFF)
            return 0;
        const BYTE* table = bytes.get() + INFO_HEADER_SIZE;
        return make_palette(static_cast<int>(colours), [table](int i) {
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
    if (header.biSizeImage == 0) {
        header.biSizeImage = dib_image_size(header);
        if (compression != BI_RGB)
            header.biSizeImage = header.biSizeImage * 3 / 2;
    }
    table_size = dib_colour_table_size(&header);
    HGLOBAL grown = GlobalReAlloc(dib, INFO_HEADER_SIZE + table_size + header.biSizeImage, GHND);
    if (!grown) {
        GlobalFree(dib);
        return 0;
    }
    int lines = 0;
    if (LockedBlock<BYTE> bytes(grown); bytes) {
        auto* info = reinterpret_cast<BITMAPINFO*>(bytes.get());
        info->bmiHeader = header;
        lines = GetDIBits(screen.dc(), bitmap, 0, static_cast<UINT>(shape.bmHeight),
                          bytes.get() + INFO_HEADER_SIZE + table_size, info, DIB_RGB_COLORS);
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
    if (bytes.size() < INFO_HEADER_SIZE || header_size_of(bytes.get()) != INFO_HEADER_SIZE)
        return FALSE;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.get());
    DWORD bits_offset = INFO_HEADER_SIZE + dib_colour_table_size(bytes.get());
    if (bits_offset + dib_image_size(info->bmiHeader) > bytes.size())
        return FALSE;
    return StretchDIBits(hdc, x, y, width, height, xsource, ysource, source_width, source_height,
                         bytes.get() + bits_offset, info, DIB_RGB_COLORS, rop) != 0;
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
