// GlobalAlloc and friends, LocalAlloc and friends, and far pointers, over the
// block tables of memory_blocks.cpp.
#include "kernel/memory_blocks.h"
#include "win/kernel_memory.h"

using platform::BlockTable;
using platform::global_blocks;

namespace {
// Local heaps hold at most 64 KB in all on Windows; each block here is
// limited to that, not the sum.
BlockTable& local_blocks()
{
    static BlockTable table(0xFFFF, false, 0xFFFF);
    return table;
}
} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes) { return global_blocks().allocate(flags, bytes); }
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) { return global_blocks().reallocate(mem, bytes, flags); }
void FAR* WINAPI GlobalLock(HGLOBAL mem) { return global_blocks().lock(mem); }
BOOL WINAPI GlobalUnlock(HGLOBAL mem) { return global_blocks().unlock(mem); }
HGLOBAL WINAPI GlobalFree(HGLOBAL mem) { return global_blocks().release(mem); }
DWORD WINAPI GlobalSize(HGLOBAL mem) { return global_blocks().size(mem); }
UINT WINAPI GlobalFlags(HGLOBAL mem) { return global_blocks().flags(mem); }
HGLOBAL WINAPI GlobalDiscard(HGLOBAL mem) { return global_blocks().discard(mem); }
DWORD WINAPI GlobalCompact(DWORD) { return global_blocks().max_block(); }
DWORD WINAPI GetFreeSpace(UINT) { return 0x04000000; }

DWORD WINAPI GlobalHandle(UINT selector)
{
    uint32_t tile = 0;
    uint16_t handle = 0;
    if (!global_blocks().block_of_selector(selector, &tile, &handle))
        return 0;
    return static_cast<DWORD>(MAKELONG(handle, static_cast<WORD>(selector)));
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
    uint32_t tile = 0;
    uint16_t handle = 0;
    BlockTable::Slot* b = global_blocks().block_of_selector(SELECTOROF(p), &tile, &handle);
    if (!b || !b->data)
        return nullptr;
    uint64_t offset = static_cast<uint64_t>(tile) * 0x10000 + OFFSETOF(p);
    if (offset + bytes > b->size)
        return nullptr;
    return b->data + offset;
}

namespace {
FarPtr far_of_offset(const BlockTable::Slot& b, uint16_t handle, uint64_t offset)
{
    if (offset > b.size)
        return 0;
    uint32_t tile = static_cast<uint32_t>(offset / 0x10000);
    uint16_t selector = tile == 0 ? handle : b.tiles.size() >= tile ? b.tiles[tile - 1] : 0;
    // The very end of a block that fills its last tile has no selector.
    if (!selector)
        return 0;
    return MAKEFARPTR(selector, static_cast<WORD>(offset % 0x10000));
}
} // namespace

FarPtr native_to_far(const void* address)
{
    const auto* a = static_cast<const uint8_t*>(address);
    uint16_t handle = global_blocks().block_at(a);
    if (!handle)
        return 0;
    uint32_t tile = 0;
    uint16_t base = 0;
    BlockTable::Slot* b = global_blocks().block_of_selector(handle, &tile, &base);
    return far_of_offset(*b, handle, static_cast<uint64_t>(a - b->data));
}

FarPtr far_ptr_add(FarPtr p, LONG delta)
{
    uint32_t tile = 0;
    uint16_t handle = 0;
    BlockTable::Slot* b = global_blocks().block_of_selector(SELECTOROF(p), &tile, &handle);
    if (!b)
        return 0;
    int64_t offset = static_cast<int64_t>(tile) * 0x10000 + OFFSETOF(p) + delta;
    if (offset < 0)
        return 0;
    return far_of_offset(*b, handle, static_cast<uint64_t>(offset));
}
