// Bitmaps, palettes and metafile pictures in and out of shareable blocks; see
// clipboard_objects.h for the layouts.
#include "user/clipboard_objects.h"

#include <cstring>
#include <vector>

#include "gdi/gdi_objects.h"
#include "win/clipboard.h"
#include "win/kernel_memory.h"
#include "win/metafile.h"

namespace platform {

namespace {

#pragma pack(push, 1)
// Packed and copied with memcpy on both sides, because the 32-bit pixels start right behind it at
// offset 6, where they are not aligned. bits_pixel describes the bitmap to recreate, not the
// stored pixels, which take four bytes each whatever its value.
struct BitmapBlockHeader {
    int16_t width;
    int16_t height;
    uint8_t planes;
    uint8_t bits_pixel;
};
struct PaletteBlock {
    uint16_t entries; // followed by that many PALETTEENTRYs
};
#pragma pack(pop)
static_assert(sizeof(BitmapBlockHeader) == 6 && sizeof(PaletteBlock) == 2);

// A shareable block holding the two pieces one after the other.
HGLOBAL shared_block_of(const void* head, DWORD head_size, const void* body, DWORD body_size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, head_size + body_size);
    // The one null check below covers both a failed allocation and a failed lock.
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(bytes, head, head_size);
    if (body_size)
        std::memcpy(bytes + head_size, body, body_size);
    GlobalUnlock(block);
    return block;
}

HGLOBAL bitmap_to_block(HANDLE data)
{
    Bitmap* bitmap = gdi_object_as<Bitmap>(data);
    if (!bitmap)
        return 0;
    BitmapBlockHeader head{static_cast<int16_t>(bitmap->width), static_cast<int16_t>(bitmap->height),
                           static_cast<uint8_t>(bitmap->planes), static_cast<uint8_t>(bitmap->bits_pixel)};
    return shared_block_of(&head, sizeof head, bitmap->pixels.data(),
                           static_cast<DWORD>(bitmap->pixels.size() * sizeof(uint32_t)));
}

HANDLE bitmap_from_bytes(const uint8_t* bytes, DWORD size)
{
    BitmapBlockHeader head;
    if (size < sizeof head)
        return 0;
    std::memcpy(&head, bytes, sizeof head);
    if (head.width <= 0 || head.height <= 0)
        return 0;
    // Both sides are at least 1 here, so the casts lose no sign. Dividing the room left, instead
    // of multiplying the pixel count by four, keeps the comparison free of overflow: a 10 by 10
    // bitmap needs 100 pixels, and a 406-byte block gives (406 - 6) / 4 = 100. A longer block
    // passes and its tail is ignored.
    size_t pixels = static_cast<size_t>(head.width) * static_cast<size_t>(head.height);
    if (pixels > (size - sizeof head) / sizeof(uint32_t))
        return 0;
    HBITMAP handle = create_bitmap_object(head.width, head.height, head.planes, head.bits_pixel);
    Bitmap* bitmap = gdi_object_as<Bitmap>(handle);
    // The copy below writes `pixels` elements, so the new bitmap must hold exactly that many.
    if (!bitmap || bitmap->pixels.size() != pixels) {
        DeleteObject(handle);
        return 0;
    }
    std::memcpy(bitmap->pixels.data(), bytes + sizeof head, pixels * sizeof(uint32_t));
    return handle;
}

HGLOBAL palette_to_block(HANDLE data)
{
    Palette* palette = gdi_object_as<Palette>(data);
    if (!palette)
        return 0;
    PaletteBlock block{static_cast<uint16_t>(palette->entries.size())};
    return shared_block_of(&block, sizeof block, palette->entries.data(),
                           static_cast<DWORD>(palette->entries.size() * sizeof(PALETTEENTRY)));
}

HANDLE palette_from_bytes(const uint8_t* bytes, DWORD size)
{
    PaletteBlock block;
    if (size < sizeof block)
        return 0;
    std::memcpy(&block, bytes, sizeof block);
    // The count comes from the block, so it is checked against the bytes really there before it
    // sizes the vector and the copy.
    if (block.entries > (size - sizeof block) / sizeof(PALETTEENTRY))
        return 0;
    Palette palette;
    palette.entries.resize(block.entries);
    std::memcpy(palette.entries.data(), bytes + sizeof block, block.entries * sizeof(PALETTEENTRY));
    GdiObject object;
    // Registered only once its entries are filled in, so the handle never stands for a half-built
    // palette.
    object.value = std::move(palette);
    return add_gdi_object(std::move(object));
}

HGLOBAL picture_to_block(HANDLE data)
{
    auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(data));
    if (!picture)
        return 0;
    // Zeroed first: when the block is too short for a METAFILEPICT, hMF stays 0, the lock on the
    // metafile fails and the result is 0.
    METAFILEPICT head{};
    if (GlobalSize(data) >= sizeof head)
        head = *picture;
    GlobalUnlock(data);
    HMETAFILE metafile = head.hMF;
    const void* bits = GlobalLock(metafile);
    if (!bits)
        return 0;
    DWORD bits_size = GlobalSize(metafile);
    // The handle means something only to the program that made it; picture_from_bytes puts its own
    // in this place.
    head.hMF = 0;
    HGLOBAL block = bits_size >= sizeof(METAHEADER) ? shared_block_of(&head, sizeof head, bits, bits_size) : 0;
    GlobalUnlock(metafile);
    return block;
}

HANDLE picture_from_bytes(const uint8_t* bytes, DWORD size)
{
    METAFILEPICT head;
    // Requires the same smallest metafile that picture_to_block lets through, and keeps the
    // subtraction below from wrapping.
    if (size < sizeof head + sizeof(METAHEADER))
        return 0;
    std::memcpy(&head, bytes, sizeof head);
    DWORD bits_size = size - static_cast<DWORD>(sizeof head);
    HGLOBAL bits = GlobalAlloc(GMEM_MOVEABLE, bits_size);
    void* to = GlobalLock(bits);
    if (!to) {
        GlobalFree(bits);
        return 0;
    }
    std::memcpy(to, bytes + sizeof head, bits_size);
    GlobalUnlock(bits);
    head.hMF = bits; // a metafile's handle is the block of its bits
    HGLOBAL picture = GlobalAlloc(GMEM_MOVEABLE, sizeof head);
    void* at = GlobalLock(picture);
    if (!at) {
        // No picture refers to the bits yet, so they must be freed here or they would leak.
        GlobalFree(bits);
        GlobalFree(picture);
        return 0;
    }
    std::memcpy(at, &head, sizeof head);
    GlobalUnlock(picture);
    return picture;
}

} // namespace

// The switches below must cover the same formats. delete_clipboard_object treats all but
// CF_METAFILEPICT as GDI objects, so another block-based format would need its own branch there.
bool is_object_format(UINT format)
{
    return format == CF_BITMAP || format == CF_PALETTE || format == CF_METAFILEPICT;
}

HGLOBAL object_to_shared_block(UINT format, HANDLE data)
{
    switch (format) {
    case CF_BITMAP: return bitmap_to_block(data);
    case CF_PALETTE: return palette_to_block(data);
    case CF_METAFILEPICT: return picture_to_block(data);
    }
    return 0;
}

HANDLE object_from_shared_block(UINT format, HGLOBAL block)
{
    // Stays locked while the object is built. The builders copy what they need, so the object does
    // not depend on the block afterwards.
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes)
        return 0;
    DWORD size = GlobalSize(block);
    HANDLE object = 0;
    switch (format) {
    case CF_BITMAP: object = bitmap_from_bytes(bytes, size); break;
    case CF_PALETTE: object = palette_from_bytes(bytes, size); break;
    case CF_METAFILEPICT: object = picture_from_bytes(bytes, size); break;
    }
    GlobalUnlock(block);
    return object;
}

void delete_clipboard_object(UINT format, HANDLE object)
{
    if (format != CF_METAFILEPICT) {
        DeleteObject(object);
        return;
    }
    // The picture block holds the only handle used here to reach the metafile, so it is read
    // before that block is freed. Freeing the picture alone would leave the metafile's bits
    // allocated.
    auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(object));
    HMETAFILE metafile = picture ? picture->hMF : 0;
    GlobalUnlock(object);
    if (metafile)
        GlobalFree(metafile);
    GlobalFree(object);
}

} // namespace platform
