// BlockTable: the movable blocks behind global and local memory handles.
//
// Each block owns its bytes (zero-filled when allocated and when grown; the
// room kept for growth is not filled until the block grows into it; the
// bytes live in the table's BlockStorage) and
// counts its locks. A block never moves while locked, so a native pointer
// from lock() stays valid until the matching unlock(). A fixed block moves
// only when a reallocation asks for GMEM_MOVEABLE and nothing holds it.
//
// Global blocks larger than 64 KB own one extra selector per further 64 KB
// tile (slots of kind Tile in the same table, pointing back at the block), so
// that every byte of the block has a far address. The few blocks that have
// tiles keep their list beside the table, so that a slot is a plain record
// that allocating and freeing copy and clear.
//
// Blocks made together by allocate_copies share one group of the storage;
// each is reallocated and freed on its own like any other block (one that
// grows past its room moves out of the group).
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kernel/block_storage.h"
#include "kernel/handle_table.h"

namespace platform {

class BlockTable {
public:
    // Fields are ordered so that a slot takes 40 bytes, its live flag
    // included: a form's blocks are many, and their slots are walked when it
    // is read and freed.
    struct Slot {
        uint8_t* data = nullptr;              // blocks: their bytes (nullptr when empty or discarded)
        BlockStorage::Group* group = nullptr; // blocks: the group holding data, if any
        uint32_t size = 0;
        uint32_t capacity = 0;
        uint32_t locks = 0;
        uint16_t member = 0; // blocks: their place in the group
        uint16_t base = 0;       // tiles: the block's handle
        uint16_t tile_index = 0; // tiles: which 64 KB of the block (a block has at most 255)
        uint16_t flags = 0;
        bool is_tile = false;
        bool discarded = false;
        bool has_tiles = false; // blocks: whether m_tiles lists tiles of it
        bool live = false;      // kept by the handle table
    };
    static_assert(sizeof(Slot) <= 40 && KeepsLiveFlag<Slot>);

    BlockTable(uint32_t capacity, bool has_tiles, uint32_t max_block);
    ~BlockTable();

    uint16_t allocate(uint16_t flags, uint32_t bytes);
    // count new blocks, handles[i] holding a copy of sizes[i] bytes from
    // sources[i] (0 where a block cannot be had, as allocate would give).
    void allocate_copies(uint16_t flags, uint32_t count, const uint8_t* const* sources, const uint32_t* sizes,
                         uint16_t* handles);
    uint16_t reallocate(uint16_t handle, uint32_t bytes, uint16_t flags);
    void* lock(uint16_t handle);
    bool unlock(uint16_t handle);
    // 0 on success, else the handle. Inline: a form's many blocks are freed
    // by it in a row.
    uint16_t release(uint16_t handle)
    {
        uint32_t index = 0;
        HandleSlot<Slot>* live = m_table.find(handle, &index);
        Slot* b = live ? &**live : nullptr;
        if (!b || b->is_tile || b->locks)
            return handle;
        // The slot goes with the handle, so only the bytes need giving back.
        if (BlockStorage::shares_group(b->group))
            BlockStorage::release_member(*b->group, b->member, b->data, b->capacity);
        else if (b->data)
            m_storage.release(storage_of(*b));
        bool had_tiles = b->has_tiles;
        m_table.release_found(*live, index);
        if (had_tiles)
            release_tiles(handle);
        return 0;
    }
    // release of each handle in turn, its result in its place.
    void release_all(uint32_t count, uint16_t* handles);
    uint32_t size(uint16_t handle);
    uint16_t flags(uint16_t handle);
    uint16_t discard(uint16_t handle);
    // The block behind a block handle or a tile selector, and the tile's index.
    Slot* block_of_selector(uint16_t selector, uint32_t* tile_index, uint16_t* handle);
    // The block whose bytes hold address (one past the end included).
    uint16_t block_at(const uint8_t* address);
    // The selector of tile `tile` (1 for the second 64 KB) of a block, or 0.
    uint16_t tile_selector(uint16_t handle, uint32_t tile);

    uint32_t live_count() const { return m_table.live_count(); }
    size_t group_count() const { return m_storage.group_count(); }
    uint32_t max_block() const { return m_max_block; }

private:
    Slot* block(uint16_t handle)
    {
        Slot* s = m_table.get(handle);
        return s && !s->is_tile ? s : nullptr;
    }
    uint16_t allocate_from(uint16_t flags, uint32_t bytes, const uint8_t* source);
    uint32_t release_members(uint32_t count, uint16_t* handles);
    bool is_group_member(uint32_t bytes) const;
    bool resize_storage(uint16_t handle, Slot& b, uint32_t bytes, bool may_move, const uint8_t* source = nullptr);
    bool allocate_group(uint16_t flags, uint32_t count, const uint8_t* const* sources, const uint32_t* sizes,
                        uint32_t members, uint64_t bytes, uint16_t* handles);
    static BlockStorage::Bytes storage_of(const Slot& b) { return {b.data, b.capacity, b.group, b.member}; }
    bool set_tiles(uint16_t handle, Slot& b, uint32_t bytes);
    void free_storage(Slot& b);
    void release_tiles(uint16_t handle);

    HandleTable<Slot> m_table;
    BlockStorage m_storage;
    std::unordered_map<uint16_t, std::vector<uint16_t>> m_tiles; // selectors of tiles 1, 2, ... by block
    bool m_has_tiles;
    uint32_t m_max_block;
};

// This program's global blocks. Their handles stay below the selectors of
// the desktop's shareable blocks (desktop/shared_blocks.h). The table is
// made on first use; every later call reaches it with one test.
extern BlockTable* g_global_blocks;
BlockTable& first_global_blocks();
inline BlockTable& global_blocks() { return g_global_blocks ? *g_global_blocks : first_global_blocks(); }

// The flags of a block after GlobalReAlloc with GMEM_MODIFY: only the
// discardable and movable attributes change.
uint16_t modified_block_flags(uint16_t current, uint16_t requested);

} // namespace platform
