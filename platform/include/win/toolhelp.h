// TOOLHELP's account of global blocks: the size, locks and owner of one
// block by its handle.
#pragma once

#include "win/types.h"

typedef struct tagGLOBALENTRY {
    DWORD dwSize;       // set by the caller to sizeof(GLOBALENTRY)
    DWORD dwAddress;    // 0: a block has no linear address here
    DWORD dwBlockSize;
    HGLOBAL hBlock;
    WORD wcLock;
    WORD wcPageLock;
    WORD wFlags;
    BOOL wHeapPresent;
    // The task of the program that owns the block: this program's
    // (GetCurrentTask) for its own blocks and the shareable ones it
    // allocated, another program's for a shareable block that program
    // allocated, 0 for a shareable block the desktop keeps (clipboard
    // data). A block goes with its owner's end.
    HANDLE hOwner;
    WORD wType;
    WORD wData;
    DWORD dwNext;
    DWORD dwNextAlt;
} GLOBALENTRY;

// Fills *entry for the block; FALSE when the handle names no block or
// dwSize is not sizeof(GLOBALENTRY).
BOOL WINAPI GlobalEntryHandle(GLOBALENTRY FAR* entry, HGLOBAL block);
