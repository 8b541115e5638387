// PCX files: the run-length coded scan lines of the PCX format turned into
// a packed DIB, and the bitmap and palette made from it.
//
// Known layouts: 1 bit in one plane (black and white), 1 bit in 2 to 4
// planes and 4 bits in one plane (the header's 16 colours), 8 bits in one
// plane (the 256 colours behind the 0x0C mark at the file's end) and 8 bits
// in 3 planes (red, green and blue lines, 24-bit colour).
#include "forms/picture_files.h"

#include "forms/locked_block.h"
#include "forms/run_file_reader.h"
#include "forms/wait_cursor.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"

#include "byte_reader.h"

#include <cstring>
#include <vector>

namespace {

#pragma pack(push, 1)
struct PcxHeader {
    BYTE manufacturer; // 0x0A
    BYTE version;
    BYTE encoding; // 1: run-length coded
    BYTE bits_per_pixel;
    WORD x_min, y_min, x_max, y_max;
    WORD h_dpi, v_dpi;
    BYTE colour_map[48];
    BYTE reserved;
    BYTE planes;
    WORD bytes_per_line;
    WORD palette_info;
    BYTE filler[58];
};
#pragma pack(pop)
static_assert(sizeof(PcxHeader) == 128);

constexpr BYTE PCX_MANUFACTURER = 0x0A;
constexpr BYTE PALETTE_MARK = 0x0C;
constexpr size_t WIDE_PALETTE_SIZE = 1 + 256 * 3;
constexpr int LARGEST_SIDE = 32767;

enum class PcxLayout { Monochrome, Planar16, Packed16, Palette256, TrueColour };

bool layout_of(const PcxHeader& header, PcxLayout* layout)
{
    if (header.bits_per_pixel == 1 && header.planes == 1)
        *layout = PcxLayout::Monochrome;
    else if (header.bits_per_pixel == 1 && header.planes >= 2 && header.planes <= 4)
        *layout = PcxLayout::Planar16;
    else if (header.bits_per_pixel == 4 && header.planes == 1)
        *layout = PcxLayout::Packed16;
    else if (header.bits_per_pixel == 8 && header.planes == 1)
        *layout = PcxLayout::Palette256;
    else if (header.bits_per_pixel == 8 && header.planes == 3)
        *layout = PcxLayout::TrueColour;
    else
        return false;
    return true;
}

WORD dib_bits_of(PcxLayout layout)
{
    switch (layout) {
    case PcxLayout::Monochrome:
        return 1;
    case PcxLayout::Planar16:
    case PcxLayout::Packed16:
        return 4;
    case PcxLayout::Palette256:
        return 8;
    case PcxLayout::TrueColour:
        return 24;
    }
    return 0;
}

// Decodes run-length coded bytes into `line`; false when the data ends first.
bool decode_line(ByteReader& reader, std::vector<BYTE>& line, size_t* pending_count, BYTE* pending_value)
{
    size_t filled = 0;
    while (filled < line.size()) {
        if (*pending_count == 0) {
            BYTE code = 0;
            if (!reader.u8(&code))
                return false;
            if ((code & 0xC0) == 0xC0) {
                *pending_count = code & 0x3F;
                if (!reader.u8(pending_value))
                    return false;
            } else {
                *pending_count = 1;
                *pending_value = code;
            }
        }
        while (*pending_count > 0 && filled < line.size()) {
            line[filled++] = *pending_value;
            --*pending_count;
        }
    }
    return true;
}

// One decoded PCX line (all planes) as a DIB row.
void line_to_row(PcxLayout layout, const PcxHeader& header, int width, const std::vector<BYTE>& line, BYTE* row)
{
    size_t stride = header.bytes_per_line;
    switch (layout) {
    case PcxLayout::Monochrome:
    case PcxLayout::Packed16:
    case PcxLayout::Palette256:
        std::memcpy(row, line.data(), std::min<size_t>(stride, (static_cast<size_t>(width) * dib_bits_of(layout) + 7) / 8));
        return;
    case PcxLayout::Planar16:
        for (int x = 0; x < width; ++x) {
            BYTE index = 0;
            for (int plane = 0; plane < header.planes; ++plane)
                if (line[plane * stride + x / 8] & (0x80 >> (x % 8)))
                    index |= static_cast<BYTE>(1 << plane);
            row[x / 2] |= x % 2 ? index : static_cast<BYTE>(index << 4);
        }
        return;
    case PcxLayout::TrueColour:
        for (int x = 0; x < width; ++x) {
            row[3 * x] = line[2 * stride + x];
            row[3 * x + 1] = line[stride + x];
            row[3 * x + 2] = line[x];
        }
        return;
    }
}

// The colour table of the DIB: the header's 16 colours, black and white, or
// the 256 colours behind the mark at the end of the file.
bool fill_colour_table(PcxLayout layout, const PcxHeader& header, std::span<const BYTE> file, RGBQUAD* table)
{
    auto put = [table](int i, const BYTE* rgb) { table[i] = RGBQUAD{rgb[2], rgb[1], rgb[0], 0}; };
    switch (layout) {
    case PcxLayout::Monochrome: {
        const BYTE black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
        put(0, black);
        put(1, white);
        return true;
    }
    case PcxLayout::Planar16:
    case PcxLayout::Packed16:
        for (int i = 0; i < 16; ++i)
            put(i, header.colour_map + 3 * i);
        return true;
    case PcxLayout::Palette256: {
        if (file.size() < sizeof header + WIDE_PALETTE_SIZE)
            return false;
        const BYTE* mark = file.data() + file.size() - WIDE_PALETTE_SIZE;
        if (*mark != PALETTE_MARK)
            return false;
        for (int i = 0; i < 256; ++i)
            put(i, mark + 1 + 3 * i);
        return true;
    }
    case PcxLayout::TrueColour:
        return true;
    }
    return false;
}

} // namespace

HGLOBAL packed_dib_from_pcx(std::span<const BYTE> file)
{
    ByteReader reader(file);
    PcxHeader header;
    PcxLayout layout;
    if (!reader.record(&header) || header.manufacturer != PCX_MANUFACTURER || header.encoding != 1 ||
        !layout_of(header, &layout))
        return 0;
    int width = header.x_max - header.x_min + 1;
    int height = header.y_max - header.y_min + 1;
    if (header.x_max < header.x_min || header.y_max < header.y_min || width > LARGEST_SIDE ||
        height > LARGEST_SIDE || size_t{header.bytes_per_line} * 8 < size_t(width) * header.bits_per_pixel)
        return 0;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = dib_bits_of(layout);
    info.biClrUsed = dib_colour_count(&info);
    info.biSizeImage = dib_image_size(info);
    DWORD table_size = dib_colour_table_size(&info);
    HGLOBAL dib = GlobalAlloc(GHND, sizeof info + table_size + info.biSizeImage);
    bool complete = false;
    if (LockedBlock<BYTE> bytes(dib); bytes) {
        std::memcpy(bytes.get(), &info, sizeof info);
        complete = fill_colour_table(layout, header, file, reinterpret_cast<RGBQUAD*>(bytes.get() + sizeof info));
        DWORD row_bytes = info.biSizeImage / static_cast<DWORD>(height);
        std::vector<BYTE> line(size_t{header.planes} * header.bytes_per_line);
        size_t pending_count = 0;
        BYTE pending_value = 0;
        BYTE* bits = bytes.get() + sizeof info + table_size;
        for (int y = 0; complete && y < height; ++y) {
            complete = decode_line(reader, line, &pending_count, &pending_value);
            if (complete)
                line_to_row(layout, header, width, line, bits + static_cast<size_t>(height - 1 - y) * row_bytes);
        }
    }
    if (!complete) {
        GlobalFree(dib);
        return 0;
    }
    return dib;
}

DWORD load_pcx_file(const char* name)
{
    HCURSOR previous = show_wait_cursor();
    DWORD length = 0;
    HGLOBAL file = read_file_to_handle(name, &length);
    HGLOBAL dib = 0;
    if (LockedBlock<const BYTE> bytes(file); bytes)
        dib = packed_dib_from_pcx(std::span(bytes.get(), std::min<DWORD>(length, bytes.size())));
    GlobalFree(file);
    DWORD pair = bitmap_value_from_dib(dib);
    restore_cursor(previous);
    return pair;
}
