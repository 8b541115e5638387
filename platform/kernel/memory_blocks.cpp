// The block table behind GlobalAlloc and LocalAlloc; see memory_blocks.h.
#include "kernel/memory_blocks.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "desktop/shared_state.h"
#include "win/kernel_memory.h"

namespace platform {

namespace {
constexpr uint32_t tile_bytes = 0x10000;

uint32_t tiles_for(uint32_t bytes) { return bytes <= tile_bytes ? 1 : (bytes + tile_bytes - 1) / tile_bytes; }
} // namespace

BlockTable::BlockTable(uint32_t capacity, bool has_tiles, uint32_t max_block)
    : m_table(capacity), m_has_tiles(has_tiles), m_max_block(max_block)
{
}

BlockTable::~BlockTable() = default;

uint16_t BlockTable::allocate(uint16_t flags, uint32_t bytes) { return allocate_from(flags, bytes, nullptr); }

// A new block of `bytes` bytes, copied from source when given (so they are
// not zero-filled first), else zero-filled.
uint16_t BlockTable::allocate_from(uint16_t flags, uint32_t bytes, const uint8_t* source)
{
    if (bytes > m_max_block)
        return 0;
    Slot fresh;
    fresh.flags = flags & ~(GMEM_ZEROINIT | GMEM_MODIFY);
    uint16_t handle = m_table.allocate(fresh);
    if (!handle)
        return 0;
    Slot& b = *block(handle);
    if (bytes == 0) {
        b.discarded = true;
        return handle;
    }
    if (!resize_storage(handle, b, bytes, true, source)) {
        m_table.release(handle);
        return 0;
    }
    return handle;
}

// Whether allocate_copies makes a block of that size in the group: an
// empty block and one with tiles are made on their own.
bool BlockTable::is_group_member(uint32_t bytes) const
{
    return bytes > 0 && bytes <= tile_bytes && bytes <= m_max_block;
}

void BlockTable::allocate_copies(uint16_t flags, uint32_t count, const uint8_t* const* sources, const uint32_t* sizes,
                                 uint16_t* handles)
{
    // The group's blocks are made first, in order, then the others; all
    // of them one by one when no group can be had.
    uint32_t members = 0;
    uint64_t group_bytes = 0;
    for (uint32_t i = 0; i < count; ++i) {
        handles[i] = 0;
        if (is_group_member(sizes[i])) {
            ++members;
            group_bytes += BlockStorage::member_capacity(sizes[i]);
        }
    }
    bool is_grouped = members > 0 && allocate_group(flags, count, sources, sizes, members, group_bytes, handles);
    if (is_grouped && members == count)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        if (!is_grouped || !is_group_member(sizes[i]))
            handles[i] = allocate_from(flags, sizes[i], sources[i]);
    }
}

// The group members of allocate_copies' blocks (`members` of them, taking
// `bytes` of the storage) in one group: their handles are taken first, as
// single allocations in turn would take them, then each slot is filled and
// its bytes copied in one pass. False, with nothing allocated, handles all 0
// and the table as it was, when the table or the memory cannot give them all.
bool BlockTable::allocate_group(uint16_t flags, uint32_t count, const uint8_t* const* sources, const uint32_t* sizes,
                                uint32_t members, uint64_t bytes, uint16_t* handles)
{
    BlockStorage::Group* group = m_storage.open_group(members, bytes);
    if (!group)
        return false;
    if (!m_table.take_handles(members, handles)) {
        m_storage.abandon_group(*group);
        std::fill(handles, handles + members, uint16_t{0});
        return false;
    }
    // The members' handles, taken into the front of handles, go to their
    // blocks' places (from the back, so that none is overwritten unread);
    // the other blocks get 0 there for now.
    if (members < count) {
        for (uint32_t i = count, taken = members; i-- > 0;)
            handles[i] = is_group_member(sizes[i]) ? handles[--taken] : uint16_t{0};
    }
    auto slot_flags = static_cast<uint16_t>(flags & ~(GMEM_ZEROINIT | GMEM_MODIFY));
    uint32_t i = 0;
    m_storage.add_members(*group, members, [&](uint32_t, BlockStorage::Bytes room) {
        while (!handles[i])
            ++i;
        uint32_t size = sizes[i];
        // Each slot is written once, whole.
        m_table.place(handles[i], Slot{.data = room.data,
                                       .group = room.group,
                                       .size = size,
                                       .capacity = static_cast<uint32_t>(BlockStorage::member_capacity(size)),
                                       .member = room.member,
                                       .flags = slot_flags});
        std::memcpy(room.data, sources[i], size);
        return std::pair{size, handles[i++]};
    });
    return true;
}

// Gives block b exactly `bytes` bytes, zero-filling growth (or copying it
// from the same place of source, when given). Moves the bytes only when
// may_move; on failure the block is unchanged.
bool BlockTable::resize_storage(uint16_t handle, Slot& b, uint32_t bytes, bool may_move, const uint8_t* source)
{
    if (bytes > b.capacity) {
        if (!may_move)
            return false;
        // The slot sizes leave room for growth, so locked blocks can still grow a little.
        BlockStorage::Bytes moved;
        if (b.data)
            UNPOISON_BYTES(b.data, b.capacity);
        if (b.data && BlockStorage::is_large(storage_of(b)) && bytes > BlockStorage::small_block_limit) {
            moved = m_storage.reallocate_large(storage_of(b), bytes);
            if (!moved.data)
                return false;
        } else {
            moved = m_storage.allocate(bytes, handle);
            if (!moved.data)
                return false;
            if (b.data) {
                std::memcpy(moved.data, b.data, b.size);
                m_storage.release(storage_of(b));
            }
        }
        b.data = moved.data;
        b.capacity = moved.capacity;
        b.group = nullptr;
    }
    UNPOISON_BYTES(b.data, std::max(bytes, b.size));
    if (bytes > b.size && source)
        std::memcpy(b.data + b.size, source + b.size, bytes - b.size);
    else if (bytes > b.size)
        std::memset(b.data + b.size, 0, bytes - b.size);
    // Most blocks have no tiles and stay within one 64 KB: nothing to claim.
    bool changes_tiles = m_has_tiles && (b.has_tiles || bytes > tile_bytes);
    if (changes_tiles && !set_tiles(handle, b, bytes))
        return false;
    // The room past the block's size is no part of the block: under the
    // sanitizer, a read or a write there is caught as one past its end.
    POISON_BYTES(b.data + bytes, b.capacity - bytes);
    b.size = bytes;
    b.discarded = false;
    return true;
}

// Claims or releases tile selectors so that the block has one per 64 KB.
bool BlockTable::set_tiles(uint16_t handle, Slot& b, uint32_t bytes)
{
    if (!m_has_tiles)
        return true;
    uint32_t wanted = tiles_for(bytes) - 1;
    if (!b.has_tiles && wanted == 0)
        return true;
    std::vector<uint16_t>& tiles = m_tiles[handle];
    std::vector<uint16_t> added;
    while (tiles.size() + added.size() < wanted) {
        Slot tile;
        tile.is_tile = true;
        tile.base = handle;
        tile.tile_index = static_cast<uint16_t>(tiles.size() + added.size() + 1);
        uint16_t selector = m_table.allocate(tile);
        if (!selector) {
            for (uint16_t s : added)
                m_table.release(s);
            if (tiles.empty())
                m_tiles.erase(handle);
            return false;
        }
        added.push_back(selector);
    }
    tiles.insert(tiles.end(), added.begin(), added.end());
    while (tiles.size() > wanted) {
        m_table.release(tiles.back());
        tiles.pop_back();
    }
    b.has_tiles = !tiles.empty();
    if (tiles.empty())
        m_tiles.erase(handle);
    return true;
}

// Frees the bytes of block b, which becomes empty.
void BlockTable::free_storage(Slot& b)
{
    if (b.data)
        m_storage.release(storage_of(b));
    b.data = nullptr;
    b.group = nullptr;
    b.size = b.capacity = 0;
}

uint16_t BlockTable::reallocate(uint16_t handle, uint32_t bytes, uint16_t flags)
{
    Slot* b = block(handle);
    if (!b)
        return 0;
    if (flags & GMEM_MODIFY) {
        b->flags = modified_block_flags(b->flags, flags);
        return handle;
    }
    if (bytes > m_max_block)
        return 0;
    if (bytes == 0) {
        // GMEM_MOVEABLE with no bytes discards an unlocked block.
        if (!(flags & GMEM_MOVEABLE) || b->locks)
            return 0;
        return discard(handle) ? handle : 0;
    }
    bool may_move = b->locks == 0 && ((b->flags & GMEM_MOVEABLE) || (flags & GMEM_MOVEABLE));
    if (!resize_storage(handle, *b, bytes, may_move || !b->data))
        return 0;
    return handle;
}

void* BlockTable::lock(uint16_t handle)
{
    Slot* b = block(handle);
    if (!b || b->discarded || !b->data)
        return nullptr;
    ++b->locks;
    return b->data;
}

bool BlockTable::unlock(uint16_t handle)
{
    Slot* b = block(handle);
    if (!b || b->locks == 0)
        return false;
    --b->locks;
    return b->locks > 0;
}

// Frees the tile selectors of a block that is gone.
void BlockTable::release_tiles(uint16_t handle)
{
    auto tiles = m_tiles.find(handle);
    for (uint16_t s : tiles->second)
        m_table.release(s);
    m_tiles.erase(tiles);
}

void BlockTable::release_all(uint32_t count, uint16_t* handles)
{
    for (uint32_t i = 0; i < count; ++i) {
        i += release_members(count - i, handles + i);
        if (i < count)
            handles[i] = release(handles[i]);
    }
}

// Releases handles from the front of the list, as release would, while each
// is an unlocked block in a group that keeps another live member (a form's
// blocks, freed in a row), up to a batch's worth; returns how many. The
// group's count of live members and the table's updates are kept aside
// meanwhile and written once, so that each release does not wait on the
// one before's; the rest of the list goes through release, which finds them
// written.
uint32_t BlockTable::release_members(uint32_t count, uint16_t* handles)
{
    HandleTable<Slot>::ReleaseBatch batch(m_table);
    BlockStorage::Group* group = nullptr;
    uint32_t group_live = 0;
    uint32_t i = 0;
    for (; i < count && !batch.is_full(); ++i) {
        uint32_t index = 0;
        HandleSlot<Slot>* live = m_table.find(handles[i], &index);
        Slot* b = live ? &**live : nullptr;
        // A group's members have no tiles: one that grows past its room
        // leaves the group.
        if (!b || !b->group || b->is_tile || b->locks || b->has_tiles)
            break;
        if (b->group != group) {
            if (group)
                group->live = group_live;
            group = b->group;
            group_live = group->live;
        }
        if (group_live <= 1)
            break;
        --group_live;
        BlockStorage::mark_member_released(*group, b->member, b->data, b->capacity);
        batch.release_found(*live, index);
        handles[i] = 0;
    }
    if (group)
        group->live = group_live;
    return i;
}

uint16_t BlockTable::discard(uint16_t handle)
{
    Slot* b = block(handle);
    if (!b || b->locks)
        return 0;
    free_storage(*b);
    b->discarded = true;
    set_tiles(handle, *b, 0);
    return handle;
}

uint32_t BlockTable::size(uint16_t handle)
{
    Slot* b = block(handle);
    return b ? b->size : 0;
}

uint16_t BlockTable::flags(uint16_t handle)
{
    Slot* b = block(handle);
    if (!b)
        return 0;
    uint16_t result = static_cast<uint16_t>(b->locks > 0xFF ? 0xFF : b->locks);
    if (b->discarded)
        result |= GMEM_DISCARDED;
    result |= b->flags & (GMEM_DISCARDABLE | GMEM_DDESHARE);
    return result;
}

BlockTable::Slot* BlockTable::block_of_selector(uint16_t selector, uint32_t* tile_index, uint16_t* handle)
{
    Slot* s = m_table.get(selector);
    if (!s)
        return nullptr;
    *tile_index = s->is_tile ? s->tile_index : 0;
    *handle = s->is_tile ? s->base : selector;
    return s->is_tile ? block(s->base) : s;
}

uint16_t BlockTable::tile_selector(uint16_t handle, uint32_t tile)
{
    Slot* b = block(handle);
    if (!b || !b->has_tiles || tile == 0)
        return 0;
    const std::vector<uint16_t>& tiles = m_tiles[handle];
    return tiles.size() >= tile ? tiles[tile - 1] : 0;
}

uint16_t BlockTable::block_at(const uint8_t* address)
{
    return m_storage.find(address, [this](uint16_t handle, const uint8_t* a) {
        Slot* b = block(handle);
        return b && b->data && a >= b->data && a <= b->data + b->size;
    });
}

uint16_t modified_block_flags(uint16_t current, uint16_t requested)
{
    auto flags = static_cast<uint16_t>((current & ~GMEM_DISCARDABLE) | (requested & GMEM_DISCARDABLE));
    return requested & GMEM_MOVEABLE ? static_cast<uint16_t>(flags | GMEM_MOVEABLE) : flags;
}

BlockTable* g_global_blocks = nullptr;

BlockTable& first_global_blocks()
{
    static BlockTable table(desktop::first_shared_selector - 1u, true, GLOBAL_MAX_BLOCK);
    g_global_blocks = &table;
    return table;
}

} // namespace platform
