// Release and duplicates of typed values.
#include "forms/typed_values.h"

#include "forms/picture_files.h"

#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/metafile.h"
#include "win/user.h"
#include "win/kernel_memory.h"

#include <cstring>

// The type decides how the handles are released: a block value is one global block and its palette
// is ignored, a bitmap and its palette are GDI objects, and a metafile is a global block that
// holds a further handle. Any other type frees nothing.
void free_data_handle(HGLOBAL data, HGLOBAL palette, WORD type)
{
    if (is_block_value(type)) {
        if (data)
            GlobalFree(data);
        return;
    }
    if (!data && !palette)
        return;
    if (type == VALUE_BITMAP) {
        if (data)
            DeleteObject(data);
        if (palette)
            DeleteObject(palette);
        return;
    }
    if (type == VALUE_METAFILE) {
        // The metafile's handle lies in bytes 6 and 7 of the block, so it must be read out before
        // the block is freed.
        HMETAFILE metafile = 0;
        if (auto* header = static_cast<const BYTE*>(GlobalLock(data))) {
            if (GlobalSize(data) >= 8)
                std::memcpy(&metafile, header + 6, sizeof metafile);
            GlobalUnlock(data);
        }
        GlobalFree(data);
        if (metafile)
            delete_metafile_value(metafile);
        return;
    }
}

namespace {

HBITMAP duplicate_bitmap(HBITMAP bitmap)
{
    BITMAP info{};
    if (!GetObject(bitmap, sizeof info, &info))
        return 0;
    HDC screen = GetDC(0);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    // Made from the screen's DC, since a new memory DC holds a monochrome bitmap and would give a
    // monochrome copy.
    HBITMAP copy = CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
    if (copy) {
        HGDIOBJ old_from = SelectObject(from, bitmap);
        HGDIOBJ old_to = SelectObject(to, copy);
        BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
        // Both bitmaps leave their DCs before these are deleted, as a bitmap still selected into a
        // DC cannot be deleted later.
        SelectObject(from, old_from);
        SelectObject(to, old_to);
    }
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(0, screen);
    return copy;
}

HGLOBAL duplicate_block(HGLOBAL block)
{
    DWORD size = GlobalSize(block);
    const void* source = size ? GlobalLock(block) : nullptr;
    if (!source)
        return 0;
    HGLOBAL copy = GlobalAlloc(GHND, size);
    if (void* target = GlobalLock(copy)) {
        std::memcpy(target, source, size);
        GlobalUnlock(copy);
    }
    GlobalUnlock(block);
    return copy;
}

} // namespace

DWORD duplicate_typed_value(HGLOBAL data, HGLOBAL palette, WORD type)
{
    if (!data)
        return 0;
    if (type == VALUE_BITMAP) {
        HBITMAP bitmap = duplicate_bitmap(data);
        if (!bitmap)
            return 0;
        // The bitmap goes in the low word, its palette's copy in the high word.
        return MAKELONG(bitmap, copy_palette(palette));
    }
    HGLOBAL copy = duplicate_block(data);
    if (type != VALUE_METAFILE || !copy)
        return copy;
    HMETAFILE metafile = 0;
    if (auto* header = static_cast<BYTE*>(GlobalLock(copy))) {
        if (GlobalSize(copy) >= 8) {
            std::memcpy(&metafile, header + 6, sizeof metafile);
            // The copied bytes still name the source's metafile; without a metafile of its own,
            // freeing both values would delete the same one twice.
            metafile = metafile ? CopyMetaFile(metafile, nullptr) : 0;
            std::memcpy(header + 6, &metafile, sizeof metafile);
        }
        GlobalUnlock(copy);
    }
    if (!metafile) {
        // Only the block is freed here, because the source still owns its metafile.
        GlobalFree(copy);
        return 0;
    }
    return copy;
}
