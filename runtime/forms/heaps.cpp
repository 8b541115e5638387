// The runtime's heap functions over HEAPWARD.
#include "forms/heaps.h"

#include <heapward.h>

#include <cstring>
#include <vector>

HANDLE main_heap = 0;
HANDLE aux_heap = 0;

namespace {
// Flags word 1 on allocation and resizing: zero-filled blocks.
constexpr WORD heap_flags = heapward::flag_zero_fill;
} // namespace

void create_runtime_heaps()
{
    heapward::start_task();
    main_heap = heapward::create_heap(0);
    aux_heap = heapward::create_heap(0);
}

void destroy_runtime_heaps()
{
    if (main_heap)
        heapward::destroy_heap(main_heap);
    if (aux_heap)
        heapward::destroy_heap(aux_heap);
    main_heap = aux_heap = 0;
    heapward::end_task();
}

HeapBlock main_heap_alloc(WORD size) { return heapward::allocate_block(main_heap, size, heap_flags); }
HeapBlock main_heap_realloc(HeapBlock block, WORD size) { return heapward::resize_block(block, size, heap_flags); }
BOOL main_heap_free(HeapBlock block) { return heapward::free_block(block); }
void main_heap_free_all(UINT count, const HeapBlock* blocks) { heapward::free_blocks(count, blocks); }
HeapBlock aux_heap_alloc(WORD size) { return heapward::allocate_block(aux_heap, size, heap_flags); }
HeapBlock aux_heap_realloc(HeapBlock block, WORD size) { return heapward::resize_block(block, size, heap_flags); }
BOOL aux_heap_free(HeapBlock block) { return heapward::free_block(block); }

namespace {
// The size of a heap copy of a text of that length with its NUL, or 0 when
// it is too long for a heap block.
WORD text_block_size(size_t length) { return length < 0xFFFF ? static_cast<WORD>(length + 1) : 0; }
} // namespace

HeapBlock heap_strdup(HeapBlock block, const char* text)
{
    WORD size = text_block_size(std::strlen(text));
    if (size == 0)
        return 0;
    if (!block) {
        HeapBlock copy = 0;
        auto* source = reinterpret_cast<const BYTE*>(text);
        heapward::allocate_copies(main_heap, 1, &source, &size, &copy);
        return copy;
    }
    HeapBlock copy = main_heap_realloc(block, size);
    char* target = copy ? static_cast<char*>(far_to_native(copy, size)) : nullptr;
    if (!target)
        return 0;
    std::memcpy(target, text, size);
    return copy;
}

void heap_strdup_all(UINT count, const std::string_view* texts, HeapBlock* blocks)
{
    std::vector<WORD> sizes(count);
    std::vector<const BYTE*> sources(count);
    for (UINT i = 0; i < count; ++i) {
        sources[i] = reinterpret_cast<const BYTE*>(texts[i].data());
        sizes[i] = text_block_size(texts[i].size());
    }
    heap_copy_all(count, sources.data(), sizes.data(), blocks);
}

void heap_copy_all(UINT count, const BYTE* const* sources, const WORD* sizes, HeapBlock* blocks)
{
    // The texts between two that are too long are made in one go; a text
    // too long gets no block, as heap_strdup gives it none.
    UINT start = 0;
    for (UINT i = 0; i <= count; ++i) {
        if (i < count && sizes[i] != 0)
            continue;
        heapward::allocate_copies(main_heap, i - start, sources + start, sizes + start,
                                  blocks + start);
        if (i < count)
            blocks[i] = 0;
        start = i + 1;
    }
}

const char* heap_text(HeapBlock block)
{
    return block ? static_cast<const char*>(far_to_native(block, 1)) : nullptr;
}
