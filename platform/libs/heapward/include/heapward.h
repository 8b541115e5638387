// HEAPWARD: heaps of small far blocks.
//
// A heap hands out blocks as far pointers into global memory: blocks of up to
// 4 KB are carved from 64 KB segments (global blocks) that the heap owns,
// larger ones get a global block of their own (offset 0). Every block is
// zero-filled when allocated; growing a block zero-fills the new bytes.
// far_to_native (win/kernel_memory.h) gives a block's native address.
//
// The programs import these functions by ordinal; the ordinal of each is
// given beside it. A task calls start_task before anything else and end_task
// last; end_task destroys the heaps still alive.
//
// Failures are clean: a bad heap handle, a far pointer that is not a live
// block of a heap, or memory running out gives 0 (FALSE, or the null far
// pointer) and changes nothing.
#pragma once

#include <windows.h>

namespace heapward {

typedef HANDLE HHEAP;

// The flags word of allocate_block and resize_block. The heap zero-fills
// every block, so a flags word without it behaves the same.
inline constexpr WORD flag_zero_fill = 0x0001;

// Ordinal 5: makes HEAPWARD ready for the task; TRUE (also when it already was).
BOOL start_task();

// Ordinal 6: destroys every heap the task still has and ends HEAPWARD for it.
void end_task();

// Ordinal 10: a new, empty heap, or 0 when HEAPWARD is not started or no
// heap handle is left. The options word is 0: a heap that grows as needed.
HHEAP create_heap(WORD options);

// Ordinal 12: frees every block of the heap and the heap itself; FALSE for a
// bad handle.
BOOL destroy_heap(HHEAP heap);

// Ordinal 50: a zero-filled block of at least `bytes` bytes, or 0.
FarPtr allocate_block(HHEAP heap, WORD bytes, WORD flags);

// Ordinal 53: the block resized to `bytes`, contents kept up to the smaller
// size and growth zero-filled; the result may be a different far pointer.
// On failure returns 0 and the old block stays valid and unchanged.
FarPtr resize_block(FarPtr block, WORD bytes, WORD flags);

// Ordinal 54: frees a block; TRUE, or FALSE when block is not a live block.
BOOL free_block(FarPtr block);
// Not exported: free_block of each of count blocks in turn, in one go for
// a form's names.
void free_blocks(UINT count, const FarPtr* blocks);
// Not exported: count new blocks at once, blocks[i] holding a copy of
// sizes[i] bytes from sources[i] (zero-filled past them, as allocate_block
// gives), or 0 where the heap cannot give one. A form's object names come
// into being together.
void allocate_copies(HHEAP heap, UINT count, const BYTE* const* sources, const WORD* sizes, FarPtr* blocks);
// Not exported: the live blocks of the heap, 0 for a bad handle; checks
// that work leaves no block behind read it.
uint32_t live_block_count(HHEAP heap);

} // namespace heapward
