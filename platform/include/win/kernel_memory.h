// Global memory and far pointers.
//
// Global blocks are movable blocks behind 16-bit handles with the Windows 3.x
// flags and results. GlobalLock gives a native pointer that stays valid until
// the matching GlobalUnlock: a locked block never moves, so GlobalReAlloc of
// a locked block that cannot grow in place fails (returns 0) and leaves the
// block as it was.
//
// Far pointers are 32-bit selector:offset values. The selector of a block of
// up to 64 KB is its handle. A larger block has one more selector for each
// further 64 KB tile; the tiles' selectors need not be consecutive, so huge
// far-pointer arithmetic goes through far_ptr_add. A far pointer whose
// selector is 0 carries a plain number in its offset (the C API passes object
// ids that way) and converts to no native pointer.
#pragma once

#include "win/types.h"

// GlobalAlloc and GlobalReAlloc flags.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// GlobalFlags results (the low byte is the lock count).
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

// The largest block GlobalAlloc grants, as on Windows 3.1 in enhanced mode.
#define GLOBAL_MAX_BLOCK 0x00FF0000ul

HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
void FAR* WINAPI GlobalLock(HGLOBAL mem);
BOOL WINAPI GlobalUnlock(HGLOBAL mem);
HGLOBAL WINAPI GlobalFree(HGLOBAL mem);
DWORD WINAPI GlobalSize(HGLOBAL mem);
UINT WINAPI GlobalFlags(HGLOBAL mem);
DWORD WINAPI GlobalHandle(UINT selector);
DWORD WINAPI GlobalCompact(DWORD min_free);
HGLOBAL WINAPI GlobalDiscard(HGLOBAL mem);
DWORD WINAPI GlobalDosAlloc(DWORD bytes);
DWORD WINAPI GetFreeSpace(UINT flags);

// count new global blocks at once, handles[i] holding a copy of the sizes[i]
// bytes at sources[i]: what GlobalAlloc with these flags and a copy into
// each block would give (0 where memory is short), made in one go for the
// many small blocks of a file read whole. The blocks are ordinary blocks
// that are reallocated and freed one by one; their memory may be one
// allocation that goes with the last of them.
void global_alloc_copies(UINT flags, UINT count, const BYTE* const* sources, const DWORD* sizes, HGLOBAL* handles);

// GlobalFree of each of count handles in turn, its result in its place: the
// same blocks freed and the same handles reused in the same order as by the
// single calls, in one go for the many blocks of a form being freed.
void global_free_all(UINT count, HGLOBAL* handles);

// Local memory: the layer gives each program one local heap with the same
// services as global memory (a program's local handles are its own table).
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

HLOCAL WINAPI LocalAlloc(UINT flags, UINT bytes);
HLOCAL WINAPI LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
void NEAR* WINAPI LocalLock(HLOCAL mem);
BOOL WINAPI LocalUnlock(HLOCAL mem);
HLOCAL WINAPI LocalFree(HLOCAL mem);
UINT WINAPI LocalSize(HLOCAL mem);

// Far pointers.
typedef uint32_t FarPtr;

constexpr FarPtr MAKEFARPTR(WORD selector, WORD offset)
{
    return (static_cast<uint32_t>(selector) << 16) | offset;
}
constexpr WORD SELECTOROF(FarPtr p) { return static_cast<WORD>(p >> 16); }
constexpr WORD OFFSETOF(FarPtr p) { return static_cast<WORD>(p & 0xFFFF); }

// The native address of `bytes` bytes at p, or nullptr when p has selector 0,
// names no live block, or the range runs past the end of the block.
void* far_to_native(FarPtr p, DWORD bytes);

// The bytes from p to the end of the block it points into; 0 when p has
// selector 0 or names no live block.
DWORD far_room(FarPtr p);

// The far pointer of a native address inside a global block, or 0 when the
// address lies in no block (one past the end of a block counts as inside).
FarPtr native_to_far(const void* address);

// p moved by delta bytes across the tiles of a huge block; 0 when the result
// leaves the block (or p has selector 0).
FarPtr far_ptr_add(FarPtr p, LONG delta);

// TRUE when the text cannot be read up to its NUL or, without one, up to
// `max` characters: a null or unmapped address, or memory that ends before.
// It reads nothing that faults, so a pointer from outside (a DLL's result)
// can be tested before it is used.
BOOL WINAPI IsBadStringPtr(LPCSTR text, UINT max);
