// Shareable global blocks (GMEM_DDESHARE): real shared memory that every
// program of the desktop reaches by the block's handle.
//
// Their handles and tile selectors come from the desktop's selector range
// (first_shared_selector up to 0xFFFE), so they never collide with a
// program's own global handles and mean the same block in every program.
// Each block is a file of the desktop directory that every program maps
// with room reserved for the largest block: a block never moves, so a lock
// in one program survives a resize in another, and a write is seen by the
// others at once. The functions behave as their Global* counterparts;
// locks are counted per program, and any program may resize or free a block.
// A block belongs to the program that allocated it (freed when it ends)
// unless it was given to the desktop (clipboard data).
#pragma once

#include <cstdint>

#include "desktop/shared_state.h"
#include "win/types.h"

namespace platform::desktop {

inline bool is_shared_selector(uint16_t selector) { return selector >= first_shared_selector && selector != 0xFFFF; }

// 0 when the desktop cannot be joined, the size is too large, or no
// selector is left.
HGLOBAL shared_block_alloc(UINT flags, DWORD bytes);
HGLOBAL shared_block_realloc(HGLOBAL block, DWORD bytes, UINT flags);
void* shared_block_lock(HGLOBAL block);
BOOL shared_block_unlock(HGLOBAL block);
// 0 on success, else the handle (unknown, or locked by some program).
HGLOBAL shared_block_free(HGLOBAL block);
DWORD shared_block_size(HGLOBAL block);
UINT shared_block_flags(HGLOBAL block);
HGLOBAL shared_block_discard(HGLOBAL block);

// What TOOLHELP tells of a block: its size, its locks in all programs and
// the task of its owner (the owner's slot plus one, as the programs' tasks
// are numbered; 0 for a block the desktop keeps). False for an unknown
// block.
struct SharedBlockAccount {
    DWORD size;
    uint32_t locks;
    uint16_t owner_task;
};
bool shared_block_account(HGLOBAL block, SharedBlockAccount* account);

// Makes the desktop the owner of a block, so that it outlives the program
// that allocated it; false for an unknown block.
bool give_block_to_desktop(HGLOBAL block);

// What a selector of the shared range names, for far pointers.
struct SharedSelectorView {
    uint16_t handle;     // the block's handle
    uint32_t tile_index; // which 64 KB tile the selector names
    uint8_t* data;       // this program's mapping of the block (nullptr when discarded)
    uint32_t size;
};
// False when the selector names no live block.
bool view_shared_selector(uint16_t selector, SharedSelectorView* view);
// The selector of tile `tile_index` of a block (0 when it has none).
uint16_t shared_tile_selector(HGLOBAL block, uint32_t tile_index);
// The shared block whose mapping in this program holds address (one past
// the end included), or 0.
HGLOBAL shared_block_at(const void* address);

} // namespace platform::desktop
