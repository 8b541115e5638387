// The runtime's two HEAPWARD heaps (`main_heap`, `aux_heap`) and their block
// functions. A block is a far pointer (`HeapBlock`); null is 0. A block
// belongs to whoever stored its pointer; nothing frees blocks in bulk except
// the destruction of the heaps at shutdown.
#pragma once

#include "win/types.h"
#include "win/kernel_memory.h"

#include <string_view>

typedef FarPtr HeapBlock;

// The two HEAPWARD heaps: heap 1 holds object names and the small strings of
// the runtime, heap 2 the data panels of data access. Both live from the
// creation of the main window to shutdown.
extern HANDLE main_heap;
extern HANDLE aux_heap;

// Start HEAPWARD for the task and create heap 1, then heap 2.
void create_runtime_heaps();
// Destroy both heaps (each only when it exists) and end HEAPWARD.
void destroy_runtime_heaps();

// A new zero-filled heap-1 block, or 0.
HeapBlock main_heap_alloc(WORD size);
// The block resized (perhaps moved), or 0 with the old block left valid.
HeapBlock main_heap_realloc(HeapBlock block, WORD size);
// A heap-1 block holding a copy of the text with its NUL: the given block
// resized when there is one, else a new block. On failure returns 0; a given
// block then stays as it was, and the caller still owns it.
HeapBlock heap_strdup(HeapBlock block, const char* text);
// Heap-1 blocks for count texts at once, blocks[i] as heap_strdup(0,
// texts[i]) gives it: the names of a form read from a file. Each text is
// followed by its NUL, so that its length need not be measured again.
void heap_strdup_all(UINT count, const std::string_view* texts, HeapBlock* blocks);
// The same for texts already measured: sizes[i] bytes (the NUL included) of
// sources[i]; a size of 0 marks a text too long for a block, which gets none.
void heap_copy_all(UINT count, const BYTE* const* sources, const WORD* sizes, HeapBlock* blocks);
// HEAPWARD's result: TRUE, or FALSE when the block is not a live block.
BOOL main_heap_free(HeapBlock block);
// main_heap_free of each of count blocks in turn, in one go: a form's names.
void main_heap_free_all(UINT count, const HeapBlock* blocks);

HeapBlock aux_heap_alloc(WORD size);
HeapBlock aux_heap_realloc(HeapBlock block, WORD size);
BOOL aux_heap_free(HeapBlock block);

// The text of a heap block, or nullptr for a null or dead block. The text
// runs to its NUL, which heap_strdup always stores.
const char* heap_text(HeapBlock block);
