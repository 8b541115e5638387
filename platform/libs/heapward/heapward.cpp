// HEAPWARD's heaps; see heapward.h.
//
// Small blocks (up to small_limit bytes) are rounded up to whole 16-byte
// granules; a block of k granules belongs to size class k. Each heap carves
// blocks from the top of its newest segment and keeps one free list per
// class, so allocation and freeing are constant time. Freed small blocks go
// back to their class's list, never to the segment; segments are returned to
// global memory when the heap is destroyed.
//
// Invariants:
// 1. owner_of[selector] names the heap (and its segment) of every selector
//    that a heap holds, and nothing else: a far pointer is a live block only
//    if its selector is owned, and for a segment its granule's start_class
//    is non-zero (for a block of its own, the offset is 0).
// 2. start_class of a granule is the block's class while the block starting
//    there is live, and 0 otherwise; free-list entries have start_class 0.
// 3. The bytes of a live small block past its requested size are zero, so a
//    block that grows in place shows zeros in its new bytes.
#include "heapward.h"

#include <array>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "kernel/handle_table.h"

namespace heapward {

namespace {

constexpr uint32_t granule_bytes = 16;
constexpr uint32_t segment_bytes = 0x10000;
constexpr uint32_t granules_per_segment = segment_bytes / granule_bytes;
constexpr uint32_t small_limit = 4096;
constexpr uint32_t class_count = small_limit / granule_bytes;
constexpr uint16_t own_block = 0xFFFF; // Owner::segment of a block with its own selector

struct Segment {
    HGLOBAL handle = 0;
    uint8_t* bytes = nullptr; // locked for the segment's life, so it never moves
    uint32_t top_granule = 0; // granules below are carved
    std::array<uint16_t, granules_per_segment> start_class{};
};

struct Heap {
    std::vector<std::unique_ptr<Segment>> segments;
    std::array<std::vector<FarPtr>, class_count + 1> free_lists; // index: class
    std::unordered_set<HGLOBAL> own_blocks;
};

struct Owner {
    HHEAP heap = 0;
    uint16_t segment = 0; // index into Heap::segments, or own_block
};

struct State {
    bool is_started = false;
    platform::HandleTable<Heap> heaps;
    std::vector<Owner> owner_of = std::vector<Owner>(0x10000);
};

// The state is made on first use, so that a program that never asks for a
// heap does not pay for the owner table; after that, every call reaches it
// with one test.
State* s_state = nullptr;

[[gnu::noinline]] State& first_state()
{
    static State s;
    s_state = &s;
    return s;
}

State& state() { return s_state ? *s_state : first_state(); }

uint32_t class_of(uint32_t bytes) { return bytes == 0 ? 1 : (bytes + granule_bytes - 1) / granule_bytes; }

// A live block, located: its heap, and either its segment and granule or
// the global block it owns alone.
struct Located {
    Heap* heap = nullptr;
    HHEAP heap_handle = 0;
    Segment* segment = nullptr; // nullptr: a block with its own selector
    uint32_t granule = 0;
    HGLOBAL own = 0;
};

// Finds the live block that starts at p; heap is nullptr when p is none.
Located locate(FarPtr p)
{
    Located found;
    WORD selector = SELECTOROF(p);
    if (selector == 0)
        return found;
    const Owner& owner = state().owner_of[selector];
    Heap* heap = state().heaps.get(owner.heap);
    if (!heap)
        return found;
    if (owner.segment == own_block) {
        if (OFFSETOF(p) != 0)
            return found;
        found.own = selector;
    } else {
        Segment* segment = heap->segments[owner.segment].get();
        if (OFFSETOF(p) % granule_bytes != 0 || segment->start_class[OFFSETOF(p) / granule_bytes] == 0)
            return found;
        found.segment = segment;
        found.granule = OFFSETOF(p) / granule_bytes;
    }
    found.heap = heap;
    found.heap_handle = owner.heap;
    return found;
}

uint8_t* small_bytes(const Segment& segment, uint32_t granule) { return segment.bytes + granule * granule_bytes; }

// A fresh segment for heap, or nullptr when global memory refuses one.
Segment* add_segment(HHEAP heap_handle, Heap& heap)
{
    if (heap.segments.size() >= own_block)
        return nullptr;
    HGLOBAL handle = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, segment_bytes);
    if (!handle)
        return nullptr;
    auto segment = std::make_unique<Segment>();
    segment->handle = handle;
    segment->bytes = static_cast<uint8_t*>(GlobalLock(handle));
    state().owner_of[handle] = Owner{heap_handle, static_cast<uint16_t>(heap.segments.size())};
    heap.segments.push_back(std::move(segment));
    return heap.segments.back().get();
}

// Takes a block of `granules` granules off the top of the newest segment,
// starting a new segment when the top has no room; the rest of the old top
// joins the free list of its size. Returns 0 when no segment can be had.
FarPtr carve(HHEAP heap_handle, Heap& heap, uint32_t granules)
{
    Segment* segment = heap.segments.empty() ? nullptr : heap.segments.back().get();
    if (segment && segment->top_granule + granules > granules_per_segment) {
        uint32_t rest = granules_per_segment - segment->top_granule;
        if (rest > 0)
            heap.free_lists[rest].push_back(
                MAKEFARPTR(segment->handle, static_cast<WORD>(segment->top_granule * granule_bytes)));
        segment->top_granule = granules_per_segment;
        segment = nullptr;
    }
    if (!segment && !(segment = add_segment(heap_handle, heap)))
        return 0;
    FarPtr p = MAKEFARPTR(segment->handle, static_cast<WORD>(segment->top_granule * granule_bytes));
    segment->top_granule += granules;
    return p;
}

// A block of the class, from its free list or carved; 0 when no segment
// can be had. Its bytes are not filled, nor its start marked.
FarPtr take_small(HHEAP heap_handle, Heap& heap, uint32_t block_class)
{
    std::vector<FarPtr>& free_list = heap.free_lists[block_class];
    if (free_list.empty())
        return carve(heap_handle, heap, block_class);
    FarPtr p = free_list.back();
    free_list.pop_back();
    return p;
}

Segment& segment_of(const Heap& heap, FarPtr p) { return *heap.segments[state().owner_of[SELECTOROF(p)].segment]; }

// A zero-filled small block and, in *native, its bytes.
FarPtr allocate_small(HHEAP heap_handle, Heap& heap, uint32_t bytes, uint8_t** native)
{
    uint32_t block_class = class_of(bytes);
    FarPtr p = take_small(heap_handle, heap, block_class);
    if (!p)
        return 0;
    Segment& segment = segment_of(heap, p);
    uint32_t granule = OFFSETOF(p) / granule_bytes;
    *native = small_bytes(segment, granule);
    std::memset(*native, 0, block_class * granule_bytes);
    segment.start_class[granule] = static_cast<uint16_t>(block_class);
    return p;
}

FarPtr allocate_own(HHEAP heap_handle, Heap& heap, uint32_t bytes)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!handle)
        return 0;
    heap.own_blocks.insert(handle);
    state().owner_of[handle] = Owner{heap_handle, own_block};
    return MAKEFARPTR(handle, 0);
}

FarPtr allocate(HHEAP heap_handle, Heap& heap, uint32_t bytes)
{
    uint8_t* native = nullptr;
    return bytes <= small_limit ? allocate_small(heap_handle, heap, bytes, &native)
                                : allocate_own(heap_handle, heap, bytes);
}

// Gives a live small block back to its class's list. Small enough to be
// inlined into free_blocks, which a form's names all go through.
void release_small(Heap& heap, Segment& segment, uint32_t granule, FarPtr p)
{
    uint16_t block_class = segment.start_class[granule];
    segment.start_class[granule] = 0;
    heap.free_lists[block_class].push_back(p);
}

void release(const Located& block, FarPtr p)
{
    if (block.segment) {
        release_small(*block.heap, *block.segment, block.granule, p);
        return;
    }
    state().owner_of[block.own] = Owner{};
    block.heap->own_blocks.erase(block.own);
    GlobalFree(block.own);
}

// Gives the heap's segments and own blocks back to global memory.
void release_heap(Heap& heap)
{
    for (const auto& segment : heap.segments) {
        state().owner_of[segment->handle] = Owner{};
        GlobalUnlock(segment->handle);
        GlobalFree(segment->handle);
    }
    for (HGLOBAL own : heap.own_blocks) {
        state().owner_of[own] = Owner{};
        GlobalFree(own);
    }
}

} // namespace

BOOL start_task()
{
    state().is_started = true;
    return TRUE;
}

void end_task()
{
    State& s = state();
    std::vector<HHEAP> live;
    s.heaps.for_each([&](uint16_t handle, Heap&) { live.push_back(handle); });
    for (HHEAP heap : live)
        destroy_heap(heap);
    s.is_started = false;
}

HHEAP create_heap(WORD)
{
    if (!state().is_started)
        return 0;
    return state().heaps.allocate(Heap{});
}

BOOL destroy_heap(HHEAP heap_handle)
{
    Heap* heap = state().heaps.get(heap_handle);
    if (!heap)
        return FALSE;
    release_heap(*heap);
    state().heaps.release(heap_handle);
    return TRUE;
}

FarPtr allocate_block(HHEAP heap_handle, WORD bytes, WORD)
{
    Heap* heap = state().heaps.get(heap_handle);
    return heap ? allocate(heap_handle, *heap, bytes) : 0;
}

FarPtr resize_block(FarPtr p, WORD bytes, WORD)
{
    Located block = locate(p);
    if (!block.heap)
        return 0;
    if (block.own) {
        // A block of its own keeps its selector; it never becomes small.
        return GlobalReAlloc(block.own, bytes ? bytes : 1, GMEM_MOVEABLE | GMEM_ZEROINIT) ? p : 0;
    }
    uint32_t capacity = block.segment->start_class[block.granule] * granule_bytes;
    uint8_t* old_bytes = small_bytes(*block.segment, block.granule);
    if (bytes <= capacity) {
        std::memset(old_bytes + bytes, 0, capacity - bytes);
        return p;
    }
    FarPtr moved = allocate(block.heap_handle, *block.heap, bytes);
    if (!moved)
        return 0;
    std::memcpy(far_to_native(moved, capacity), old_bytes, capacity);
    release(block, p);
    return moved;
}

BOOL free_block(FarPtr p)
{
    Located block = locate(p);
    if (!block.heap)
        return FALSE;
    release(block, p);
    return TRUE;
}

void free_blocks(UINT count, const FarPtr* blocks)
{
    // The blocks freed together (a form's names) lie mostly in one segment,
    // so the last segment found serves while the selector stays the same.
    WORD segment_selector = 0;
    Located in_segment;
    for (UINT i = 0; i < count; ++i) {
        FarPtr p = blocks[i];
        WORD selector = SELECTOROF(p);
        if (selector == 0)
            continue;
        if (selector != segment_selector) {
            Located found = locate(p);
            if (found.segment) {
                segment_selector = selector;
                in_segment = found;
            }
            if (found.heap)
                release(found, p);
            continue;
        }
        uint32_t granule = OFFSETOF(p) / granule_bytes;
        if (OFFSETOF(p) % granule_bytes != 0 || in_segment.segment->start_class[granule] == 0)
            continue;
        release_small(*in_segment.heap, *in_segment.segment, granule, p);
    }
}

void allocate_copies(HHEAP heap_handle, UINT count, const BYTE* const* sources, const WORD* sizes, FarPtr* blocks)
{
    Heap* heap = state().heaps.get(heap_handle);
    // Blocks made one after the other mostly come from one segment, so the
    // last segment found serves while the selector stays the same.
    WORD segment_selector = 0;
    Segment* segment = nullptr;
    for (UINT i = 0; i < count; ++i) {
        blocks[i] = 0;
        if (!heap)
            continue;
        if (sizes[i] > small_limit) {
            if ((blocks[i] = allocate_own(heap_handle, *heap, sizes[i])))
                std::memcpy(far_to_native(blocks[i], sizes[i]), sources[i], sizes[i]);
            continue;
        }
        uint32_t block_class = class_of(sizes[i]);
        FarPtr p = take_small(heap_handle, *heap, block_class);
        if (!p)
            continue;
        if (SELECTOROF(p) != segment_selector) {
            segment_selector = SELECTOROF(p);
            segment = &segment_of(*heap, p);
        }
        uint32_t granule = OFFSETOF(p) / granule_bytes;
        uint8_t* native = small_bytes(*segment, granule);
        // Only the last granule holds bytes past the copy: zeroed whole
        // first, with a store of fixed size, then copied over.
        std::memset(native + (block_class - 1) * granule_bytes, 0, granule_bytes);
        if (sizes[i] > 0)
            std::memcpy(native, sources[i], sizes[i]);
        segment->start_class[granule] = static_cast<uint16_t>(block_class);
        blocks[i] = p;
    }
}

uint32_t live_block_count(HHEAP heap_handle)
{
    Heap* heap = state().heaps.get(heap_handle);
    if (!heap)
        return 0;
    auto count = static_cast<uint32_t>(heap->own_blocks.size());
    for (const auto& segment : heap->segments) {
        for (uint32_t granule = 0; granule < segment->top_granule; ++granule)
            count += segment->start_class[granule] != 0 ? 1 : 0;
    }
    return count;
}

} // namespace heapward
