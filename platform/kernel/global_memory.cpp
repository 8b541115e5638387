// GlobalAlloc and friends, LocalAlloc and friends, and far pointers, over the
// block tables of memory_blocks.cpp and, for GMEM_DDESHARE blocks, the
// desktop's shareable blocks (desktop/shared_blocks.h), which every program
// reaches by the same handle. A shareable block is one of this program's own
// only when the desktop cannot be reached: then no other program could use
// it anyway.
#include "desktop/shared_blocks.h"
#include "desktop/shared_state.h"
#include "kernel/memory_blocks.h"
#include "win/kernel_memory.h"

#include <cstring>

using platform::BlockTable;
using platform::global_blocks;
namespace desktop = platform::desktop;

namespace {
// Local heaps hold at most 64 KB in all on Windows; each block here is
// limited to that, not the sum.
BlockTable& local_blocks()
{
    static BlockTable table(0xFFFF, false, 0xFFFF);
    return table;
}

bool is_shared(HGLOBAL mem) { return desktop::is_shared_selector(mem); }
} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes)
{
    if ((flags & GMEM_DDESHARE) && desktop::join())
        return desktop::shared_block_alloc(flags, bytes);
    return global_blocks().allocate(flags, bytes);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags)
{
    return is_shared(mem) ? desktop::shared_block_realloc(mem, bytes, flags) : global_blocks().reallocate(mem, bytes, flags);
}

void FAR* WINAPI GlobalLock(HGLOBAL mem)
{
    return is_shared(mem) ? desktop::shared_block_lock(mem) : global_blocks().lock(mem);
}

BOOL WINAPI GlobalUnlock(HGLOBAL mem)
{
    return is_shared(mem) ? desktop::shared_block_unlock(mem) : global_blocks().unlock(mem);
}

HGLOBAL WINAPI GlobalFree(HGLOBAL mem)
{
    return is_shared(mem) ? desktop::shared_block_free(mem) : global_blocks().release(mem);
}

DWORD WINAPI GlobalSize(HGLOBAL mem)
{
    return is_shared(mem) ? desktop::shared_block_size(mem) : global_blocks().size(mem);
}

UINT WINAPI GlobalFlags(HGLOBAL mem)
{
    return is_shared(mem) ? desktop::shared_block_flags(mem) : global_blocks().flags(mem);
}

HGLOBAL WINAPI GlobalDiscard(HGLOBAL mem)
{
    return is_shared(mem) ? desktop::shared_block_discard(mem) : global_blocks().discard(mem);
}

void global_alloc_copies(UINT flags, UINT count, const BYTE* const* sources, const DWORD* sizes, HGLOBAL* handles)
{
    if (!(flags & GMEM_DDESHARE) || !desktop::join()) {
        global_blocks().allocate_copies(static_cast<uint16_t>(flags), count, sources, sizes, handles);
        return;
    }
    for (UINT i = 0; i < count; ++i) {
        handles[i] = GlobalAlloc(flags, sizes[i]);
        if (void* p = GlobalLock(handles[i])) {
            std::memcpy(p, sources[i], sizes[i]);
            GlobalUnlock(handles[i]);
        }
    }
}

void global_free_all(UINT count, HGLOBAL* handles)
{
    for (UINT i = 0; i < count;) {
        UINT own_end = i;
        while (own_end < count && !is_shared(handles[own_end]))
            ++own_end;
        global_blocks().release_all(own_end - i, handles + i);
        for (i = own_end; i < count && is_shared(handles[i]); ++i)
            handles[i] = desktop::shared_block_free(handles[i]);
    }
}

DWORD WINAPI GlobalCompact(DWORD) { return global_blocks().max_block(); }
DWORD WINAPI GetFreeSpace(UINT) { return 0x04000000; }

namespace {
// What a selector names: a block of this program's or a shareable one.
struct SelectorView {
    uint16_t handle;
    uint32_t tile;
    uint8_t* data; // nullptr when discarded or empty
    uint32_t size;
};

bool view_selector(uint16_t selector, SelectorView* view)
{
    if (is_shared(selector)) {
        desktop::SharedSelectorView shared {};
        if (!desktop::view_shared_selector(selector, &shared))
            return false;
        *view = {shared.handle, shared.tile_index, shared.data, shared.size};
        return true;
    }
    uint32_t tile = 0;
    uint16_t handle = 0;
    BlockTable::Slot* b = global_blocks().block_of_selector(selector, &tile, &handle);
    if (!b)
        return false;
    *view = {handle, tile, b->data, b->size};
    return true;
}

// The selector of tile `tile` of a block, or 0.
uint16_t tile_selector(uint16_t handle, uint32_t tile)
{
    if (tile == 0)
        return handle;
    if (is_shared(handle))
        return desktop::shared_tile_selector(handle, tile);
    return global_blocks().tile_selector(handle, tile);
}

FarPtr far_of_offset(const SelectorView& view, uint64_t offset)
{
    if (offset > view.size)
        return 0;
    // The very end of a block that fills its last tile has no selector.
    uint16_t selector = tile_selector(view.handle, static_cast<uint32_t>(offset / 0x10000));
    if (!selector)
        return 0;
    return MAKEFARPTR(selector, static_cast<WORD>(offset % 0x10000));
}
} // namespace

DWORD WINAPI GlobalHandle(UINT selector)
{
    SelectorView view {};
    if (!view_selector(selector, &view))
        return 0;
    return static_cast<DWORD>(MAKELONG(view.handle, static_cast<WORD>(selector)));
}

// Real-mode memory does not exist here; a DOS block is an ordinary fixed
// block whose selector doubles as its paragraph.
DWORD WINAPI GlobalDosAlloc(DWORD bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, bytes);
    return static_cast<DWORD>(MAKELONG(h, h));
}

HLOCAL WINAPI LocalAlloc(UINT flags, UINT bytes) { return local_blocks().allocate(flags, bytes); }
HLOCAL WINAPI LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) { return local_blocks().reallocate(mem, bytes, flags); }
void NEAR* WINAPI LocalLock(HLOCAL mem) { return local_blocks().lock(mem); }
BOOL WINAPI LocalUnlock(HLOCAL mem) { return local_blocks().unlock(mem); }
HLOCAL WINAPI LocalFree(HLOCAL mem) { return local_blocks().release(mem); }
UINT WINAPI LocalSize(HLOCAL mem) { return static_cast<UINT>(local_blocks().size(mem)); }

void* far_to_native(FarPtr p, DWORD bytes)
{
    SelectorView view {};
    if (!view_selector(SELECTOROF(p), &view) || !view.data)
        return nullptr;
    uint64_t offset = static_cast<uint64_t>(view.tile) * 0x10000 + OFFSETOF(p);
    if (offset + bytes > view.size)
        return nullptr;
    return view.data + offset;
}

DWORD far_room(FarPtr p)
{
    SelectorView view {};
    if (!view_selector(SELECTOROF(p), &view) || !view.data)
        return 0;
    uint64_t offset = static_cast<uint64_t>(view.tile) * 0x10000 + OFFSETOF(p);
    return offset < view.size ? static_cast<DWORD>(std::min<uint64_t>(view.size - offset, 0xFFFFFFFFu)) : 0;
}

FarPtr native_to_far(const void* address)
{
    const auto* a = static_cast<const uint8_t*>(address);
    uint16_t handle = global_blocks().block_at(a);
    if (!handle)
        handle = desktop::shared_block_at(a);
    SelectorView view {};
    if (!handle || !view_selector(handle, &view) || !view.data)
        return 0;
    return far_of_offset(view, static_cast<uint64_t>(a - view.data));
}

FarPtr far_ptr_add(FarPtr p, LONG delta)
{
    SelectorView view {};
    if (!view_selector(SELECTOROF(p), &view))
        return 0;
    int64_t offset = static_cast<int64_t>(view.tile) * 0x10000 + OFFSETOF(p) + delta;
    if (offset < 0)
        return 0;
    return far_of_offset(view, static_cast<uint64_t>(offset));
}
