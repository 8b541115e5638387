// Shareable global blocks over files of the desktop directory; see
// shared_blocks.h.
//
// Invariants:
// 1. A live block's file is b<handle>.<generation> and holds file_size
//    bytes (a multiple of the page size, never less than size); the bytes
//    between size and file_size are zeroed before they come into use.
// 2. This program maps a block once per generation, over a reservation of
//    the largest block size, so a mapping never moves; a mapping of an older
//    generation is dropped when the handle is next used.
// 3. A block of more than 64 KB owns one tile selector per further 64 KB.
#include "desktop/shared_blocks.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/shared_state.h"
#include "kernel/memory_blocks.h"
#include "win/kernel_memory.h"

namespace platform::desktop {

namespace {
constexpr uint32_t tile_bytes = 0x10000;
constexpr uint32_t page_bytes = 4096;
constexpr size_t reservation_bytes = (GLOBAL_MAX_BLOCK + page_bytes - 1) / page_bytes * page_bytes;

struct Mapping {
    uint32_t generation;
    uint8_t* base;
};
std::unordered_map<uint16_t, Mapping> s_mappings;
std::map<const uint8_t*, uint16_t> s_by_address;
uint32_t s_search_hint = 0;

uint32_t round_to_page(uint32_t bytes) { return (bytes + page_bytes - 1) / page_bytes * page_bytes; }
uint32_t tiles_for(uint32_t bytes) { return bytes <= tile_bytes ? 1 : (bytes + tile_bytes - 1) / tile_bytes; }

SharedBlockEntry& entry_of(uint16_t selector) { return state().blocks[selector - first_shared_selector]; }

// The block entry of a handle, or nullptr. Call under StateLock.
SharedBlockEntry* block_entry(HGLOBAL block)
{
    if (!is_shared_selector(block))
        return nullptr;
    SharedBlockEntry& e = entry_of(block);
    return e.kind == SelectorKind::Block ? &e : nullptr;
}

uint32_t total_locks(const SharedBlockEntry& e)
{
    uint32_t total = 0;
    for (uint16_t n : e.locks)
        total += n;
    return total;
}

std::string block_file(uint16_t handle, uint32_t generation)
{
    char name[32];
    std::snprintf(name, sizeof name, "/b%04x.%u", handle, generation);
    return directory() + name;
}

void unmap(uint16_t handle)
{
    auto it = s_mappings.find(handle);
    if (it == s_mappings.end())
        return;
    s_by_address.erase(it->second.base);
    munmap(it->second.base, reservation_bytes);
    s_mappings.erase(it);
}

// This program's mapping of a block (invariant 2), or nullptr.
uint8_t* mapping_of(uint16_t handle, const SharedBlockEntry& e)
{
    auto it = s_mappings.find(handle);
    if (it != s_mappings.end() && it->second.generation == e.generation)
        return it->second.base;
    unmap(handle);
    int fd = open(block_file(handle, e.generation).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return nullptr;
    // Bytes past the end of the file would fault when touched: a file
    // shorter than its entry says (cut by hand, or a damaged entry) is not
    // mapped.
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(e.size)) {
        close(fd);
        return nullptr;
    }
    void* p = mmap(nullptr, reservation_bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_NORESERVE, fd, 0);
    close(fd);
    if (p == MAP_FAILED)
        return nullptr;
    auto* base = static_cast<uint8_t*>(p);
    s_mappings[handle] = Mapping {e.generation, base};
    s_by_address[base] = handle;
    return base;
}

// A free selector, or 0. Call under StateLock.
uint16_t free_selector()
{
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t n = 0; n < shared_selector_count; ++n) {
            uint32_t i = (s_search_hint + n) % shared_selector_count;
            if (state().blocks[i].kind == SelectorKind::Free) {
                s_search_hint = i + 1;
                return static_cast<uint16_t>(first_shared_selector + i);
            }
        }
        reap_dead_programs();
    }
    return 0;
}

// Claims or releases tile selectors so that the block has one per further
// 64 KB (a block entry keeps its count of tiles in tile_index); false
// (nothing changed) when no selector is left.
bool set_tiles(uint16_t handle, uint32_t bytes)
{
    uint32_t wanted = tiles_for(bytes) - 1;
    uint32_t have = entry_of(handle).tile_index;
    if (wanted == have)
        return true;
    std::vector<uint16_t> added;
    for (uint32_t i = have; i < wanted; ++i) {
        uint16_t selector = free_selector();
        if (!selector) {
            for (uint16_t s : added)
                std::memset(&entry_of(s), 0, sizeof(SharedBlockEntry));
            return false;
        }
        SharedBlockEntry& t = entry_of(selector);
        std::memset(&t, 0, sizeof t);
        t.kind = SelectorKind::Tile;
        t.base = handle;
        t.tile_index = static_cast<uint16_t>(i + 1);
        added.push_back(selector);
    }
    if (wanted < have)
        for (SharedBlockEntry& e : state().blocks)
            if (e.kind == SelectorKind::Tile && e.base == handle && e.tile_index > wanted)
                std::memset(&e, 0, sizeof e);
    entry_of(handle).tile_index = static_cast<uint16_t>(wanted);
    return true;
}

// Gives the block exactly `bytes` bytes, zero-filling growth; false (block
// unchanged) when its file cannot grow or no tile selector is left.
bool resize(uint16_t handle, SharedBlockEntry& e, uint32_t bytes)
{
    uint32_t file_size = round_to_page(bytes);
    if (file_size > e.file_size && truncate(block_file(handle, e.generation).c_str(), file_size) != 0)
        return false;
    if (!set_tiles(handle, bytes))
        return false;
    if (bytes > e.size && e.size < e.file_size) {
        uint8_t* base = mapping_of(handle, e);
        if (!base)
            return false;
        uint32_t end = bytes < e.file_size ? bytes : e.file_size;
        std::memset(base + e.size, 0, end - e.size);
    }
    if (file_size > e.file_size)
        e.file_size = file_size;
    e.size = bytes;
    e.is_discarded = 0;
    return true;
}

// Frees a block. This program's mapping goes with it unless this program
// still holds locks (the block's program ended): then the pointers it holds
// stay readable until the handle is next used (invariant 2).
void remove_block(uint16_t handle, SharedBlockEntry& e)
{
    bool is_locked_here = e.locks[own_slot()] > 0;
    unlink(block_file(handle, e.generation).c_str());
    set_tiles(handle, 0);
    std::memset(&e, 0, sizeof e);
    if (!is_locked_here)
        unmap(handle);
}

uint16_t own_owner() { return static_cast<uint16_t>(own_slot() + 1); }
} // namespace

HGLOBAL shared_block_alloc(UINT flags, DWORD bytes)
{
    if (bytes > GLOBAL_MAX_BLOCK || !join())
        return 0;
    StateLock lock;
    uint16_t handle = free_selector();
    if (!handle)
        return 0;
    SharedBlockEntry& e = entry_of(handle);
    std::memset(&e, 0, sizeof e);
    e.kind = SelectorKind::Block;
    note_holding(holds_blocks);
    e.owner = static_cast<uint8_t>(own_owner());
    e.flags = static_cast<uint16_t>((flags & ~(GMEM_ZEROINIT | GMEM_MODIFY)) | GMEM_DDESHARE);
    e.generation = ++state().header.next_generation;
    std::string path = block_file(handle, e.generation);
    unlink(path.c_str());
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        std::memset(&e, 0, sizeof e);
        return 0;
    }
    close(fd);
    if (bytes == 0) {
        e.is_discarded = 1;
        return handle;
    }
    if (!resize(handle, e, bytes)) {
        remove_block(handle, e);
        return 0;
    }
    return handle;
}

HGLOBAL shared_block_realloc(HGLOBAL block, DWORD bytes, UINT flags)
{
    if (!join())
        return 0;
    StateLock lock;
    SharedBlockEntry* e = block_entry(block);
    if (!e)
        return 0;
    if (flags & GMEM_MODIFY) {
        e->flags = modified_block_flags(e->flags, static_cast<uint16_t>(flags));
        return block;
    }
    if (bytes > GLOBAL_MAX_BLOCK)
        return 0;
    if (bytes == 0) {
        // GMEM_MOVEABLE with no bytes discards an unlocked block.
        if (!(flags & GMEM_MOVEABLE) || total_locks(*e))
            return 0;
        return shared_block_discard(block);
    }
    return resize(block, *e, bytes) ? block : 0;
}

void* shared_block_lock(HGLOBAL block)
{
    if (!join())
        return nullptr;
    StateLock lock;
    SharedBlockEntry* e = block_entry(block);
    if (!e || e->is_discarded || e->size == 0)
        return nullptr;
    uint8_t* base = mapping_of(block, *e);
    if (base) {
        note_holding(holds_blocks);
        ++e->locks[own_slot()];
    }
    return base;
}

BOOL shared_block_unlock(HGLOBAL block)
{
    if (!join())
        return FALSE;
    StateLock lock;
    SharedBlockEntry* e = block_entry(block);
    if (!e || e->locks[own_slot()] == 0)
        return FALSE;
    --e->locks[own_slot()];
    return total_locks(*e) > 0;
}

HGLOBAL shared_block_free(HGLOBAL block)
{
    if (!join())
        return block;
    StateLock lock;
    SharedBlockEntry* e = block_entry(block);
    if (!e || total_locks(*e))
        return block;
    remove_block(block, *e);
    return 0;
}

DWORD shared_block_size(HGLOBAL block)
{
    if (!join())
        return 0;
    StateLock lock;
    SharedBlockEntry* e = block_entry(block);
    return e ? e->size : 0;
}

UINT shared_block_flags(HGLOBAL block)
{
    if (!join())
        return 0;
    StateLock lock;
    SharedBlockEntry* e = block_entry(block);
    if (!e)
        return 0;
    uint32_t locks = total_locks(*e);
    auto result = static_cast<UINT>(locks > 0xFF ? 0xFF : locks);
    if (e->is_discarded)
        result |= GMEM_DISCARDED;
    return result | (e->flags & (GMEM_DISCARDABLE | GMEM_DDESHARE));
}

HGLOBAL shared_block_discard(HGLOBAL block)
{
    if (!join())
        return 0;
    StateLock lock;
    SharedBlockEntry* e = block_entry(block);
    if (!e || total_locks(*e))
        return 0;
    truncate(block_file(block, e->generation).c_str(), 0);
    set_tiles(block, 0);
    e->size = e->file_size = 0;
    e->is_discarded = 1;
    return block;
}

bool shared_block_account(HGLOBAL block, SharedBlockAccount* account)
{
    if (!join())
        return false;
    StateLock lock;
    SharedBlockEntry* e = block_entry(block);
    if (!e)
        return false;
    account->size = e->size;
    account->locks = total_locks(*e);
    account->owner_task = e->owner;
    return true;
}

bool give_block_to_desktop(HGLOBAL block)
{
    if (!join())
        return false;
    StateLock lock;
    SharedBlockEntry* e = block_entry(block);
    if (!e)
        return false;
    e->owner = 0;
    return true;
}

bool view_shared_selector(uint16_t selector, SharedSelectorView* view)
{
    if (!is_shared_selector(selector) || !join())
        return false;
    StateLock lock;
    const SharedBlockEntry& s = entry_of(selector);
    if (s.kind == SelectorKind::Free)
        return false;
    uint16_t handle = s.kind == SelectorKind::Tile ? s.base : selector;
    SharedBlockEntry* e = block_entry(handle);
    if (!e)
        return false;
    view->handle = handle;
    view->tile_index = s.kind == SelectorKind::Tile ? s.tile_index : 0;
    view->size = e->size;
    view->data = e->is_discarded || e->size == 0 ? nullptr : mapping_of(handle, *e);
    return true;
}

uint16_t shared_tile_selector(HGLOBAL block, uint32_t tile_index)
{
    if (tile_index == 0)
        return block;
    if (!join())
        return 0;
    StateLock lock;
    for (uint32_t i = 0; i < shared_selector_count; ++i) {
        const SharedBlockEntry& e = state().blocks[i];
        if (e.kind == SelectorKind::Tile && e.base == block && e.tile_index == tile_index)
            return static_cast<uint16_t>(first_shared_selector + i);
    }
    return 0;
}

HGLOBAL shared_block_at(const void* address)
{
    const auto* a = static_cast<const uint8_t*>(address);
    auto it = s_by_address.upper_bound(a);
    if (it == s_by_address.begin())
        return 0;
    --it;
    StateLock lock;
    SharedBlockEntry* e = block_entry(it->second);
    auto m = s_mappings.find(it->second);
    if (!e || m == s_mappings.end() || m->second.generation != e->generation || a > it->first + e->size)
        return 0;
    return it->second;
}

void release_program_blocks(uint32_t slot)
{
    if (!may_hold(slot, holds_blocks))
        return;
    for (uint32_t i = 0; i < shared_selector_count; ++i) {
        SharedBlockEntry& e = state().blocks[i];
        if (e.kind != SelectorKind::Block)
            continue;
        e.locks[slot] = 0;
        if (e.owner == slot + 1)
            remove_block(static_cast<uint16_t>(first_shared_selector + i), e);
    }
}

} // namespace platform::desktop
