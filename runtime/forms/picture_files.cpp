// Picture blocks in files and in memory: bitmap blocks (a BMP file image or
// the old raw format), metafile blocks, and the BMP file image written for a
// bitmap. The file readers read the block's bytes and parse them as the
// in-memory readers do, so both take one path.
#include "forms/picture_files.h"

#include "forms/locked_block.h"

#include "win/gdi.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"
#include "win/metafile.h"

#include "byte_reader.h"

#include <algorithm>
#include <cstring>

namespace {

// The old raw bitmap header: device-dependent bits as GetBitmapBits gives
// them follow it.
#pragma pack(push, 1)
struct RawBitmapHeader {
    WORD type;
    WORD width;
    WORD height;
    WORD width_bytes;
    BYTE planes;
    BYTE bits_pixel;
    BYTE unused[6]; // the bits pointer of the record it was written from, and padding
};
#pragma pack(pop)
static_assert(sizeof(RawBitmapHeader) == 16);

DWORD raw_bitmap_from_block(std::span<const BYTE> block)
{
    ByteReader reader(block);
    RawBitmapHeader header;
    if (!reader.record(&header))
        return 0;
    // CreateBitmap reads rows as long as the width makes them (whole 16-bit
    // words), whatever the header's bytes per row say. A header that asks
    // for more bits than the block holds, by either count, gives no picture.
    uint64_t word_row = (uint64_t{header.width} * header.bits_pixel + 15) / 16 * 2;
    uint64_t length = uint64_t{header.planes} * std::max<uint64_t>(header.width_bytes, word_row) * header.height;
    std::span<const BYTE> bits;
    if (!reader.slice(sizeof header, length, &bits))
        return 0;
    return picture_pair(CreateBitmap(header.width, header.height, header.planes, header.bits_pixel, bits.data()), 0);
}

// `size` bytes of the file from its position in a new block (bytes the file
// lacks stay zero); 0 when memory fails.
HGLOBAL read_file_bytes(HFILE file, DWORD size)
{
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (LockedBlock<BYTE> bytes(block); bytes)
        _hread(file, bytes.get(), static_cast<LONG>(size));
    return block;
}

template <typename Result>
Result read_block_with(HFILE file, LONG size, Result (*parse)(std::span<const BYTE>))
{
    if (size <= 0 || file == HFILE_ERROR)
        return 0;
    HGLOBAL block = read_file_bytes(file, static_cast<DWORD>(size));
    Result result = 0;
    if (LockedBlock<const BYTE> bytes(block); bytes)
        result = parse(std::span(bytes.get(), bytes.size()));
    GlobalFree(block);
    return result;
}

} // namespace

DWORD bitmap_from_block(std::span<const BYTE> block)
{
    WORD type = 0;
    if (block.size() >= sizeof type)
        std::memcpy(&type, block.data(), sizeof type);
    if (type != BMP_FILE_TYPE)
        return raw_bitmap_from_block(block);
    return bitmap_value_from_dib(packed_dib_from_bmp_image(block));
}

HMETAFILE metafile_from_block(std::span<const BYTE> block)
{
    DWORD key = 0;
    if (block.size() >= sizeof key)
        std::memcpy(&key, block.data(), sizeof key);
    if (key == PLACEABLE_METAFILE_KEY && block.size() >= PLACEABLE_METAFILE_HEADER_SIZE)
        block = block.subspan(PLACEABLE_METAFILE_HEADER_SIZE);
    if (block.empty())
        return 0;
    HGLOBAL bits = GlobalAlloc(GHND, static_cast<DWORD>(block.size()));
    if (!bits)
        return 0;
    if (LockedBlock<BYTE> bytes(bits); bytes)
        std::memcpy(bytes.get(), block.data(), block.size());
    HMETAFILE metafile = SetMetaFileBits(bits);
    if (!metafile)
        GlobalFree(bits);
    return metafile;
}

std::vector<BYTE> bmp_image_of_bitmap(HBITMAP bitmap, HPALETTE palette)
{
    std::vector<BYTE> image;
    HGLOBAL dib = dib_from_bitmap(bitmap, BI_RGB, 0, palette);
    if (LockedBlock<const BYTE> bytes(dib); bytes) {
        BITMAPFILEHEADER header{};
        header.bfType = BMP_FILE_TYPE;
        header.bfSize = bytes.size() + sizeof header;
        header.bfOffBits = sizeof(BITMAPINFOHEADER) + dib_colour_table_size(bytes.get()) + sizeof header;
        ByteWriter out;
        out.record(header);
        out.append(bytes.get(), bytes.size());
        image = std::move(out.bytes());
    }
    GlobalFree(dib);
    return image;
}

DWORD read_bitmap_block(HFILE file, LONG size) { return read_block_with(file, size, bitmap_from_block); }

HMETAFILE read_metafile_block(HFILE file, LONG size) { return read_block_with(file, size, metafile_from_block); }

HGLOBAL read_dib_header(HFILE file)
{
    LONG start = _llseek(file, 0, 1);
    BYTE head[sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)];
    if (start < 0 || _hread(file, head, sizeof head) != static_cast<LONG>(sizeof head))
        return 0;
    const BYTE* info = head + sizeof(BITMAPFILEHEADER);
    DWORD header_size = 0;
    std::memcpy(&header_size, info, sizeof header_size);
    if (!is_info_header_size(header_size) && header_size != sizeof(BITMAPCOREHEADER))
        return 0;
    // Read the headers and colour table as one BMP image, then keep the
    // packed DIB's header and colour table. The colour count is taken modulo
    // 16384 first, as the image reader takes it, so the table stays small.
    DWORD entry_size = header_size == sizeof(BITMAPCOREHEADER) ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
    DWORD table = dib_colour_count(info) % 16384 * entry_size;
    _llseek(file, start, 0);
    HGLOBAL image = read_file_bytes(file, sizeof(BITMAPFILEHEADER) + header_size + table);
    HGLOBAL dib = 0;
    if (LockedBlock<const BYTE> bytes(image); bytes)
        dib = packed_dib_from_bmp_image(std::span(bytes.get(), bytes.size()));
    GlobalFree(image);
    if (!dib)
        return 0;
    BITMAPFILEHEADER file_header;
    std::memcpy(&file_header, head, sizeof file_header);
    if (file_header.bfOffBits)
        _llseek(file, start + static_cast<LONG>(file_header.bfOffBits), 0);
    DWORD kept = 0;
    if (LockedBlock<const BYTE> bytes(dib); bytes)
        kept = sizeof(BITMAPINFOHEADER) + dib_colour_table_size(bytes.get());
    HGLOBAL shrunk = GlobalReAlloc(dib, kept, GMEM_MOVEABLE);
    return shrunk ? shrunk : dib;
}

HBITMAP read_dib_file(HFILE file, HPALETTE* palette)
{
    *palette = 0;
    if (file == HFILE_ERROR)
        return 0;
    LONG start = _llseek(file, 0, 1);
    LONG end = _llseek(file, 0, 2);
    _llseek(file, start, 0);
    if (start < 0 || end <= start)
        return 0;
    DWORD pair = read_bitmap_block(file, end - start);
    *palette = HIWORD(pair);
    return LOWORD(pair);
}

DWORD write_bmp_file(HFILE file, HBITMAP bitmap, HPALETTE palette)
{
    if (file == HFILE_ERROR || !bitmap)
        return 0;
    std::vector<BYTE> image = bmp_image_of_bitmap(bitmap, palette);
    if (image.empty() || _hwrite(file, image.data(), static_cast<LONG>(image.size())) != static_cast<LONG>(image.size()))
        return 0;
    return static_cast<DWORD>(image.size());
}
