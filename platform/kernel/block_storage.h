// BlockStorage: the bytes of the blocks of one block table, and which block
// an address lies in.
//
// Small blocks (at most 4 KB) take a slot of one of a few sizes, and slots
// of one size are carved from 64 KB slabs aligned to 64 KB. A slab begins
// with its header: which block owns each slot and a stack of its free
// slots. So a slot is taken or given back with a pop or a push, and the
// block behind an address is found by rounding the address down to its slab
// and dividing by the slot size. Larger blocks, which are few, have a heap
// allocation each and are found in a map ordered by address.
//
// A group is a run of blocks that come into being together (the blocks of a
// form read from a file): they share one heap allocation, laid out one after
// the other in the order they are added, and each is given back on its own;
// the allocation goes with the last of them. A group keeps the owner of each of its members, so that an
// address inside it finds its block by a search over the members' offsets.
//
// Invariants:
// 1. Every slab of a table is in m_slabs; a slab with free slots is on its
//    size's list of open slabs, a full one is on none.
// 2. A slot's owner is 0 exactly while the slot is free; free slots below
//    a slab's `carved` mark are on its free stack, the slots above it have
//    never been used.
// 3. A slab whose last block goes stays, empty, while fewer than
//    kept_empty_slabs are: a form freed and loaded again, or one block
//    allocated and freed over and over, then takes no slab from the heap
//    each time. m_empty_slabs counts them.
// 4. A group's members lie in offset order without overlap; a member's owner
//    is 0 exactly when it was given back, and `live` counts the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

// GCC tells AddressSanitizer by __SANITIZE_ADDRESS__, clang by __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENDREL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZENDREL_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
// Free slots stay poisoned, so that the sanitizer still catches a use of a
// block's bytes after the block is freed.
#define POISON_BYTES(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON_BYTES(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON_BYTES(p, n) ((void)(p), (void)(n))
#define UNPOISON_BYTES(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

class BlockStorage {
public:
    struct Member {
        uint32_t offset; // from the start of the group's bytes
        uint16_t owner;  // 0 once given back
    };
    struct Group {
        uint8_t* data = nullptr; // the start of its bytes
        uint32_t bytes = 0;
        uint32_t filled = 0; // bytes handed to members so far
        uint32_t live = 0;
        uint32_t member_count = 0; // members added so far
        std::unique_ptr<Member[]> members; // room for as many as open_group was told
    };
    struct Bytes {
        uint8_t* data = nullptr; // nullptr when memory is short
        uint32_t capacity = 0;
        Group* group = nullptr; // the group the bytes belong to, if any
        uint16_t member = 0;    // their place in the group (a group has at most one member per handle)
    };

    BlockStorage() = default;
    BlockStorage(const BlockStorage&) = delete;
    BlockStorage& operator=(const BlockStorage&) = delete;
    ~BlockStorage();

    // Room for `bytes` (1 or more) bytes, owned by block `owner`; the bytes
    // are not filled. Data is nullptr when memory is short.
    Bytes allocate(uint32_t bytes, uint16_t owner);
    // Whether `bytes` (from allocate) has a heap allocation of its own.
    static bool is_large(const Bytes& bytes) { return !bytes.group && bytes.capacity > small_block_limit; }
    // Moves a large block's allocation to room for `bytes` (more than
    // small_block_limit), its contents kept; the host moves big allocations
    // by remapping their pages, so a block grown step by step is not copied
    // again at every step. Data is nullptr, and `large` still stands, when
    // memory is short.
    Bytes reallocate_large(const Bytes& large, uint32_t bytes);
    // The room a group gives a member of `bytes` bytes: up to the next 16,
    // so that every member is aligned as malloc aligns.
    static uint64_t member_capacity(uint32_t bytes) { return (uint64_t{bytes} + 15u) & ~uint64_t{15}; }
    // A new group for `count` members whose member_capacity add up to
    // `bytes`, to be added in order by add_member; nullptr, with nothing
    // allocated, when memory is short or the group would be too large.
    Group* open_group(uint32_t count, uint64_t bytes);
    // The next member of an open group: `size` bytes (1 or more, within the
    // room open_group was given), owned by block `owner`; not filled.
    Bytes add_member(Group& group, uint32_t size, uint16_t owner)
    {
        uint32_t offset = group.filled;
        auto capacity = static_cast<uint32_t>(member_capacity(size));
        auto member = static_cast<uint16_t>(group.member_count++);
        group.members[member] = Member{offset, owner};
        group.filled += capacity;
        ++group.live;
        return Bytes{group.data + offset, capacity, &group, member};
    }
    // add_member for `count` members at once, in order: each(k, room)
    // gives member k's size and owner, as a pair, once it is told where its
    // room begins (room.capacity is then member_capacity of that size). The
    // group's counts stay in locals meanwhile, so that one member does not
    // wait on the updates of the one before.
    template <typename Each>
    void add_members(Group& group, uint32_t count, Each&& each)
    {
        uint32_t offset = group.filled;
        uint32_t first = group.member_count;
        Member* member = group.members.get() + first;
        for (uint32_t k = 0; k < count; ++k) {
            Bytes room{group.data + offset, 0, &group, static_cast<uint16_t>(first + k)};
            auto [size, owner] = each(k, room);
            member[k] = Member{offset, owner};
            offset += static_cast<uint32_t>(member_capacity(size));
        }
        group.filled = offset;
        group.member_count = first + count;
        group.live += count;
    }
    // Gives back a whole group whose members are no longer anyone's (a
    // group abandoned while it was being made).
    void abandon_group(Group& group);
    // Gives back what allocate or add_member returned. A group's member
    // that is not its last only marks its place, which a form's blocks being
    // freed one by one mostly are.
    void release(const Bytes& bytes)
    {
        if (shares_group(bytes.group))
            release_member(*bytes.group, bytes.member, bytes.data, bytes.capacity);
        else
            release_alone(bytes);
    }
    // Whether bytes of that group (nullptr: none) are not its last live
    // member's, so that their release only marks their place.
    static bool shares_group(const Group* group) { return group && group->live > 1; }
    // release of a group's member that is not its last, from the block's
    // own fields: a form's many blocks are freed so, and building a Bytes
    // for each costs more than the release.
    static void release_member(Group& group, uint16_t member, uint8_t* data, uint32_t capacity)
    {
        mark_member_released(group, member, data, capacity);
        --group.live;
    }
    // release_member but for the group's count of live members, which the
    // caller lowers: members freed in a row keep it in a local meanwhile.
    static void mark_member_released(Group& group, uint16_t member, uint8_t* data, uint32_t capacity)
    {
        group.members[member].owner = 0;
        POISON_BYTES(data, capacity);
    }

    // The owner of the storage that holds `address` (its end included), or
    // 0; holds(owner, address) tells whether the owner's bytes reach it. An
    // address at the end of one block and the start of the next is the
    // next one's.
    template <typename Holds>
    uint16_t find(const uint8_t* address, Holds holds) const
    {
        auto at = reinterpret_cast<uintptr_t>(address);
        if (uint16_t owner = slot_owner_at(at); owner && holds(owner, address))
            return owner;
        auto large = m_large.upper_bound(address);
        if (large != m_large.begin() && holds(std::prev(large)->second.owner, address))
            return std::prev(large)->second.owner;
        if (uint16_t owner = slot_owner_at(at - 1); owner && holds(owner, address))
            return owner;
        return group_owner_at(address, holds);
    }

    // How many groups hold bytes (a group goes with its last member).
    size_t group_count() const { return m_groups.size(); }

    static constexpr uint32_t small_block_limit = 0x1000;
    static constexpr uint32_t slab_bytes = 0x10000;
    static constexpr unsigned max_size_classes = 32;
    static constexpr unsigned kept_empty_slabs = 32;

private:
    struct Slab;
    struct Large {
        uint16_t owner;
        uint32_t capacity;
    };

    template <typename Holds>
    uint16_t group_owner_at(const uint8_t* address, Holds holds) const
    {
        auto after = m_groups.upper_bound(address);
        if (after == m_groups.begin())
            return 0;
        const Group& group = *std::prev(after)->second;
        auto offset = static_cast<uint64_t>(address - std::prev(after)->first);
        if (offset > group.bytes)
            return 0;
        // The member starting at or before the address, else the one before
        // it, whose end the address may be.
        size_t at = member_at(group, static_cast<uint32_t>(offset));
        if (uint16_t owner = group.members[at].owner; owner && holds(owner, address))
            return owner;
        if (uint16_t owner = at > 0 ? group.members[at - 1].owner : 0; owner && holds(owner, address))
            return owner;
        return 0;
    }
    static size_t member_at(const Group& group, uint32_t offset);

    void release_alone(const Bytes& bytes);
    static Slab* slab_of(const uint8_t* address);
    uint16_t slot_owner_at(uintptr_t address) const;
    Slab* open_slab(unsigned size_class);
    void close_slab(Slab* slab);

    Slab* m_open[max_size_classes] = {}; // by size class: slabs with free slots, linked
    std::unordered_set<uintptr_t> m_slabs; // the start of every slab
    unsigned m_empty_slabs = 0;
    std::map<const uint8_t*, Large> m_large;
    std::map<const uint8_t*, std::unique_ptr<Group>> m_groups; // by the start of their bytes

};

} // namespace platform
