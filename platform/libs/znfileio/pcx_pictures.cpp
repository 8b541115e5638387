// PCX pictures: the run-length coded scan lines of a PCX file turned into a
// packed DIB.
//
// A PCX file is a 128-byte header, then the lines of the picture, top line
// first, each line the bytes_per_line bytes of every plane in turn. The
// bytes are coded in runs: a byte whose two high bits are set repeats the
// byte after it (its low six bits) times, any other byte stands for itself,
// and a run may go on past the end of a line. Pixels are packed most
// significant bit first. A 256-colour picture keeps its colours in 769
// bytes at the end of the file: the mark 0x0C, then red, green and blue of
// each colour.
#include "znfileio.h"

#include "byte_reader.h"

#include <algorithm>
#include <cstdint>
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
    BYTE colour_map[48]; // 16 colours: red, green, blue
    BYTE reserved;
    BYTE planes;
    WORD bytes_per_line; // of each plane
    WORD palette_info;
    BYTE filler[58];
};
#pragma pack(pop)
static_assert(sizeof(PcxHeader) == 128);

constexpr BYTE PCX_MANUFACTURER = 0x0A;
constexpr BYTE RUN_LENGTH_CODED = 1;
constexpr BYTE RUN_MARK = 0xC0;
constexpr BYTE RUN_COUNT = 0x3F;
constexpr BYTE PALETTE_MARK = 0x0C;
constexpr size_t WIDE_PALETTE_SIZE = 1 + 256 * 3;

// The layouts this decoder knows, by bits per pixel and planes.
enum class PcxLayout {
    Monochrome, // 1 bit, 1 plane
    Planar16,   // 1 bit, 2 to 4 planes: bit n of a colour index in plane n
    Packed4,    // 2 bits, 1 plane
    Packed16,   // 4 bits, 1 plane
    Palette256, // 8 bits, 1 plane
    TrueColour, // 8 bits, 3 planes: red, green, blue
};

bool layout_of(const PcxHeader& header, PcxLayout* layout)
{
    BYTE bits = header.bits_per_pixel, planes = header.planes;
    if (bits == 1 && planes == 1)
        *layout = PcxLayout::Monochrome;
    else if (bits == 1 && planes >= 2 && planes <= 4)
        *layout = PcxLayout::Planar16;
    else if (bits == 2 && planes == 1)
        *layout = PcxLayout::Packed4;
    else if (bits == 4 && planes == 1)
        *layout = PcxLayout::Packed16;
    else if (bits == 8 && planes == 1)
        *layout = PcxLayout::Palette256;
    else if (bits == 8 && planes == 3)
        *layout = PcxLayout::TrueColour;
    else
        return false;
    return true;
}

// The DIB's bits per pixel and colours.
WORD dib_bits_of(PcxLayout layout)
{
    switch (layout) {
    case PcxLayout::Monochrome: return 1;
    case PcxLayout::Planar16:
    case PcxLayout::Packed4:
    case PcxLayout::Packed16: return 4;
    case PcxLayout::Palette256: return 8;
    case PcxLayout::TrueColour: return 24;
    }
    return 0;
}

DWORD dib_colours_of(PcxLayout layout)
{
    WORD bits = dib_bits_of(layout);
    return bits <= 8 ? DWORD{1} << bits : 0;
}

// The run-length decoder; a run left over at the end of a line goes on into
// the next one.
class RunDecoder {
public:
    explicit RunDecoder(std::span<const BYTE> coded)
        : m_next(coded.data())
        , m_end(coded.data() + coded.size())
    {
    }

    // Fills the line; false when the coded bytes end first.
    bool fill(BYTE* line, size_t size)
    {
        size_t filled = 0;
        while (filled < size) {
            if (m_count > 0) {
                size_t n = std::min(m_count, size - filled);
                std::memset(line + filled, m_value, n);
                filled += n;
                m_count -= n;
                continue;
            }
            if (m_next == m_end)
                return false;
            BYTE code = *m_next++;
            if ((code & RUN_MARK) != RUN_MARK) {
                line[filled++] = code;
                continue;
            }
            if (m_next == m_end)
                return false;
            m_count = code & RUN_COUNT;
            m_value = *m_next++;
        }
        return true;
    }

private:
    const BYTE* m_next;
    const BYTE* m_end;
    size_t m_count = 0;
    BYTE m_value = 0;
};

// One decoded line (all planes, `stride` bytes each) as a DIB row of a
// zero-filled block.
void line_to_row(PcxLayout layout, int planes, size_t stride, int width, const BYTE* line, BYTE* row)
{
    switch (layout) {
    case PcxLayout::Monochrome:
    case PcxLayout::Packed16:
    case PcxLayout::Palette256:
        std::memcpy(row, line, std::min(stride, (static_cast<size_t>(width) * dib_bits_of(layout) + 7) / 8));
        return;
    case PcxLayout::Planar16:
        for (int x = 0; x < width; ++x) {
            BYTE index = 0;
            for (int plane = 0; plane < planes; ++plane)
                if (line[plane * stride + x / 8] & (0x80 >> (x % 8)))
                    index |= static_cast<BYTE>(1 << plane);
            row[x / 2] |= x % 2 ? index : static_cast<BYTE>(index << 4);
        }
        return;
    case PcxLayout::Packed4:
        for (int x = 0; x < width; ++x) {
            BYTE index = (line[x / 4] >> (6 - 2 * (x % 4))) & 3;
            row[x / 2] |= x % 2 ? index : static_cast<BYTE>(index << 4);
        }
        return;
    case PcxLayout::TrueColour: {
        const BYTE* red = line;
        const BYTE* green = line + stride;
        const BYTE* blue = line + 2 * stride;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = blue[x];
            row[3 * x + 1] = green[x];
            row[3 * x + 2] = red[x];
        }
        return;
    }
    }
}

// The DIB's colour table: the header's colours (a monochrome picture whose
// two are both black is black and white, as old writers leave the map
// empty), or the 256 colours behind the mark at the end of the file.
bool fill_colour_table(PcxLayout layout, const PcxHeader& header, std::span<const BYTE> file, RGBQUAD* table)
{
    auto put = [table](int i, const BYTE* rgb) { table[i] = RGBQUAD{rgb[2], rgb[1], rgb[0], 0}; };
    switch (layout) {
    case PcxLayout::Monochrome: {
        static constexpr BYTE black_and_white[6] = {0, 0, 0, 255, 255, 255};
        const BYTE* map = header.colour_map;
        if (std::all_of(map, map + 6, [](BYTE b) { return b == 0; }))
            map = black_and_white;
        put(0, map);
        put(1, map + 3);
        return true;
    }
    case PcxLayout::Planar16:
    case PcxLayout::Packed4:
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
    case PcxLayout::TrueColour: return true;
    }
    return false;
}

} // namespace

namespace znfileio {

HGLOBAL decode_pcx_picture(WORD format, std::span<const BYTE> file)
{
    ByteReader reader(file);
    PcxHeader header;
    PcxLayout layout;
    if (format != pcx_as_packed_dib || !reader.record(&header) || header.manufacturer != PCX_MANUFACTURER ||
        header.encoding != RUN_LENGTH_CODED || !layout_of(header, &layout) || header.x_max < header.x_min ||
        header.y_max < header.y_min)
        return 0;
    int width = header.x_max - header.x_min + 1;
    int height = header.y_max - header.y_min + 1;
    size_t stride = header.bytes_per_line;
    if (width > BITMAP_MAX_SIDE || height > BITMAP_MAX_SIDE ||
        uint64_t{stride} * 8 < uint64_t(width) * header.bits_per_pixel)
        return 0;
    // Sizes in 64 bits: a picture whose DIB passes the block limit is refused
    // before anything is allocated.
    WORD dib_bits = dib_bits_of(layout);
    DWORD colours = dib_colours_of(layout);
    uint64_t row_bytes = (uint64_t(width) * dib_bits + 31) / 32 * 4;
    uint64_t table_size = uint64_t{colours} * sizeof(RGBQUAD);
    uint64_t image_size = row_bytes * uint64_t(height);
    if (sizeof(BITMAPINFOHEADER) + table_size + image_size > GLOBAL_MAX_BLOCK)
        return 0;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = dib_bits;
    info.biClrUsed = colours;
    info.biSizeImage = static_cast<DWORD>(image_size);
    HGLOBAL dib = GlobalAlloc(GHND, static_cast<DWORD>(sizeof info + table_size + image_size));
    auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
    bool complete = false;
    if (bytes) {
        std::memcpy(bytes, &info, sizeof info);
        complete = fill_colour_table(layout, header, file, reinterpret_cast<RGBQUAD*>(bytes + sizeof info));
        std::vector<BYTE> line(size_t{header.planes} * stride);
        RunDecoder runs(file.subspan(sizeof header));
        BYTE* bits = bytes + sizeof info + table_size;
        for (int y = 0; complete && y < height; ++y) {
            complete = runs.fill(line.data(), line.size());
            if (complete)
                line_to_row(layout, header.planes, stride, width, line.data(),
                            bits + static_cast<size_t>(height - 1 - y) * row_bytes);
        }
        GlobalUnlock(dib);
    }
    if (!complete) {
        GlobalFree(dib);
        return 0;
    }
    return dib;
}

} // namespace znfileio
