// The runtime's heap functions over HEAPWARD.
#include "forms/heaps.h"

#include <heapward.h>

#include <cstring>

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
HeapBlock aux_heap_alloc(WORD size) { return heapward::allocate_block(aux_heap, size, heap_flags); }
HeapBlock aux_heap_realloc(HeapBlock block, WORD size) { return heapward::resize_block(block, size, heap_flags); }
BOOL aux_heap_free(HeapBlock block) { return heapward::free_block(block); }

HeapBlock heap_strdup(HeapBlock block, const char* text)
{
    size_t length = std::strlen(text);
    if (length >= 0xFFFF)
        return 0;
    WORD size = static_cast<WORD>(length + 1);
    HeapBlock copy = block ? main_heap_realloc(block, size) : main_heap_alloc(size);
    char* target = copy ? static_cast<char*>(far_to_native(copy, size)) : nullptr;
    if (!target)
        return 0;
    std::memcpy(target, text, size);
    return copy;
}

const char* heap_text(HeapBlock block)
{
    return block ? static_cast<const char*>(far_to_native(block, 1)) : nullptr;
}
