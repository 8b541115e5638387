// Slabs of slots and large allocations behind the blocks; see block_storage.h.
//
// Slab layout (64 KB, aligned to 64 KB):
//   Slab header | owner of each slot (2 bytes each) | free stack (2 bytes
//   each) | padding to 16 | slots
#include "kernel/block_storage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Slot sizes: steps of a quarter of each power of two from 256 up, so that a
// block wastes at most a fifth of its slot.
constexpr uint32_t slot_sizes[] = {32,  64,  96,   128,  160,  192,  224,  256,  320,  384,  448,  512,
                                   640, 768, 896, 1024, 1280, 1536, 1792, 2048, 2560, 3072, 3584, 4096};
constexpr unsigned size_class_count = std::size(slot_sizes);
static_assert(slot_sizes[size_class_count - 1] == BlockStorage::small_block_limit);
static_assert(size_class_count <= BlockStorage::max_size_classes);

// The size class of each length rounded up to 32 bytes, by length / 32.
constexpr auto classes_by_length = [] {
    std::array<uint8_t, BlockStorage::small_block_limit / 32 + 1> classes{};
    unsigned c = 0;
    for (uint32_t i = 0; i < classes.size(); ++i) {
        while (slot_sizes[c] < i * 32)
            ++c;
        classes[i] = static_cast<uint8_t>(c);
    }
    return classes;
}();

unsigned size_class_of(uint32_t bytes) { return classes_by_length[(bytes + 31) / 32]; }

// Large blocks begin on 64 bytes. Files are read straight into blocks, and
// the host copies from its page cache fastest so: on some processors a copy
// whose target lies 1 to 31 bytes past its source within a page runs about
// seven times slower, and the heap's big allocations begin 16 bytes into a
// page, where a read from the start of a file (or of any page of it) falls.
constexpr uint32_t large_alignment = 64;

// Room kept after a large block for growth without moving: a whole number
// of alignments, as aligned_alloc asks.
uint32_t large_capacity_for(uint32_t bytes) { return (bytes + large_alignment - 1) & ~(large_alignment - 1); }

bool is_aligned_large(const uint8_t* data) { return reinterpret_cast<uintptr_t>(data) % large_alignment == 0; }

} // namespace

struct BlockStorage::Slab {
    Slab* previous_open;
    Slab* next_open;
    uint32_t slot_size;
    uint32_t first_slot; // offset of slot 0 from the slab's start
    uint16_t size_class;
    uint16_t slot_count;
    uint16_t carved; // slots handed out at least once
    uint16_t free_top;
    uint16_t used;

    uint16_t* owners() { return reinterpret_cast<uint16_t*>(this + 1); }
    uint16_t* free_stack() { return owners() + slot_count; }
    uint8_t* slot(uint32_t index) { return reinterpret_cast<uint8_t*>(this) + first_slot + index * slot_size; }
};

namespace {

struct SlabShape {
    uint16_t slot_count;
    uint32_t first_slot;
};

constexpr SlabShape shape_of(uint32_t slot_size, size_t header)
{
    uint32_t count = static_cast<uint32_t>((BlockStorage::slab_bytes - header - 15) / (slot_size + 4));
    uint32_t first = static_cast<uint32_t>((header + count * 4 + 15) & ~size_t{15});
    return SlabShape{static_cast<uint16_t>(count), first};
}

} // namespace

BlockStorage::~BlockStorage()
{
    for (uintptr_t start : m_slabs) {
        UNPOISON_BYTES(reinterpret_cast<void*>(start), slab_bytes);
        std::free(reinterpret_cast<void*>(start));
    }
    for (auto& [data, large] : m_large)
        std::free(const_cast<uint8_t*>(data));
    for (auto& [data, group] : m_groups) {
        UNPOISON_BYTES(const_cast<uint8_t*>(data), group->bytes);
        std::free(const_cast<uint8_t*>(data));
    }
}

size_t BlockStorage::member_at(const Group& group, uint32_t offset)
{
    const Member* members = group.members.get();
    const Member* after = std::upper_bound(members, members + group.member_count, offset,
                                           [](uint32_t o, const Member& m) { return o < m.offset; });
    return after == members ? 0 : static_cast<size_t>(after - members - 1);
}

BlockStorage::Slab* BlockStorage::slab_of(const uint8_t* address)
{
    return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(address) & ~uintptr_t{slab_bytes - 1});
}

uint16_t BlockStorage::slot_owner_at(uintptr_t address) const
{
    uintptr_t start = address & ~uintptr_t{slab_bytes - 1};
    if (m_slabs.find(start) == m_slabs.end())
        return 0;
    Slab* slab = reinterpret_cast<Slab*>(start);
    uintptr_t offset = address - start;
    if (offset < slab->first_slot)
        return 0;
    uintptr_t index = (offset - slab->first_slot) / slab->slot_size;
    return index < slab->carved ? slab->owners()[index] : 0;
}

// A new slab of size_class, put on its open list; nullptr when memory is
// short.
BlockStorage::Slab* BlockStorage::open_slab(unsigned size_class)
{
    void* memory = std::aligned_alloc(slab_bytes, slab_bytes);
    if (!memory)
        return nullptr;
    if (!m_slabs.insert(reinterpret_cast<uintptr_t>(memory)).second) {
        std::free(memory);
        return nullptr;
    }
    SlabShape shape = shape_of(slot_sizes[size_class], sizeof(Slab));
    auto* slab = new (memory) Slab{nullptr, nullptr, slot_sizes[size_class], shape.first_slot,
                                   static_cast<uint16_t>(size_class), shape.slot_count, 0, 0, 0};
    POISON_BYTES(slab->slot(0), slab_bytes - shape.first_slot);
    m_open[size_class] = slab;
    ++m_empty_slabs;
    return slab;
}

// Takes a full slab off its size's open list.
void BlockStorage::close_slab(Slab* slab)
{
    if (slab->previous_open)
        slab->previous_open->next_open = slab->next_open;
    else
        m_open[slab->size_class] = slab->next_open;
    if (slab->next_open)
        slab->next_open->previous_open = slab->previous_open;
    slab->previous_open = slab->next_open = nullptr;
}

BlockStorage::Bytes BlockStorage::allocate(uint32_t bytes, uint16_t owner)
{
    if (bytes > small_block_limit) {
        uint32_t capacity = large_capacity_for(bytes);
        auto* data = static_cast<uint8_t*>(std::aligned_alloc(large_alignment, capacity));
        if (!data)
            return Bytes{};
        m_large[data] = Large{owner, capacity};
        return Bytes{data, capacity};
    }
    unsigned size_class = size_class_of(bytes);
    Slab* slab = m_open[size_class] ? m_open[size_class] : open_slab(size_class);
    if (!slab)
        return Bytes{};
    if (slab->used == 0)
        --m_empty_slabs;
    uint16_t index = slab->free_top ? slab->free_stack()[--slab->free_top] : slab->carved++;
    slab->owners()[index] = owner;
    if (++slab->used == slab->slot_count)
        close_slab(slab);
    uint8_t* data = slab->slot(index);
    UNPOISON_BYTES(data, slab->slot_size);
    return Bytes{data, slab->slot_size};
}

BlockStorage::Bytes BlockStorage::reallocate_large(const Bytes& large, uint32_t bytes)
{
    auto found = m_large.find(large.data);
    uint16_t owner = found->second.owner;
    uint32_t capacity = large_capacity_for(bytes);
    auto* data = static_cast<uint8_t*>(std::realloc(large.data, capacity));
    if (!data)
        return Bytes{};
    // The heap keeps a big allocation at its place within its page when it
    // moves it; one moved elsewhere may have lost the alignment, and is
    // copied once more to get it back (or stays as it is when memory is short).
    if (!is_aligned_large(data)) {
        if (auto* aligned = static_cast<uint8_t*>(std::aligned_alloc(large_alignment, capacity))) {
            std::memcpy(aligned, data, std::min(large.capacity, capacity));
            std::free(data);
            data = aligned;
        }
    }
    m_large.erase(found);
    m_large[data] = Large{owner, capacity};
    return Bytes{data, capacity};
}

BlockStorage::Group* BlockStorage::open_group(uint32_t count, uint64_t bytes)
{
    if (count == 0 || count > 0xFFFF || bytes > UINT32_MAX)
        return nullptr;
    auto group = std::make_unique<Group>();
    group->members = std::make_unique_for_overwrite<Member[]>(count);
    auto* data = static_cast<uint8_t*>(std::malloc(bytes));
    if (!data)
        return nullptr;
    group->data = data;
    group->bytes = static_cast<uint32_t>(bytes);
    return m_groups.emplace(data, std::move(group)).first->second.get();
}

void BlockStorage::abandon_group(Group& group)
{
    uint8_t* data = group.data;
    m_groups.erase(data);
    std::free(data);
}

void BlockStorage::release_alone(const Bytes& bytes)
{
    if (bytes.group) {
        // The last member of its group: the group's bytes go with it.
        uint8_t* start = bytes.group->data;
        UNPOISON_BYTES(start, bytes.group->bytes);
        m_groups.erase(start);
        std::free(start);
        return;
    }
    if (is_large(bytes)) {
        m_large.erase(bytes.data);
        std::free(bytes.data);
        return;
    }
    Slab* slab = slab_of(bytes.data);
    auto index = static_cast<uint16_t>((bytes.data - slab->slot(0)) / slab->slot_size);
    POISON_BYTES(bytes.data, slab->slot_size);
    slab->owners()[index] = 0;
    slab->free_stack()[slab->free_top++] = index;
    bool was_full = slab->used-- == slab->slot_count;
    if (was_full) {
        slab->next_open = m_open[slab->size_class];
        if (slab->next_open)
            slab->next_open->previous_open = slab;
        m_open[slab->size_class] = slab;
    }
    if (slab->used > 0)
        return;
    if (m_empty_slabs < kept_empty_slabs) {
        ++m_empty_slabs;
    } else {
        close_slab(slab);
        m_slabs.erase(reinterpret_cast<uintptr_t>(slab));
        UNPOISON_BYTES(slab, slab_bytes);
        std::free(slab);
    }
}

} // namespace platform
