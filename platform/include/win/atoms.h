// Local and global atoms.
//
// An atom stands for a string: string atoms are 0xC000 and above, compared
// without regard to case, and counted (each AddAtom adds a reference, each
// DeleteAtom drops one). Integer atoms are the numbers 1 to 0xBFFF, passed
// as MAKEINTATOM(n) or written "#n"; they are never stored, and deleting
// one does nothing. Local atoms belong to the program; global atoms are
// shared by every program of the desktop.
#pragma once

#include "win/types.h"

// The atom, or 0 for a bad name (empty, longer than 255 bytes, an integer
// out of range) or a full table.
ATOM WINAPI AddAtom(LPCSTR name);
// The atom of name, or 0 when there is none.
ATOM WINAPI FindAtom(LPCSTR name);
// Copies the atom's name (at most size - 1 bytes and a NUL); the bytes
// copied, or 0 for an unknown atom.
UINT WINAPI GetAtomName(ATOM atom, LPSTR buffer, int size);
// 0 on success, the atom itself when it is not live.
ATOM WINAPI DeleteAtom(ATOM atom);

ATOM WINAPI GlobalAddAtom(LPCSTR name);
ATOM WINAPI GlobalFindAtom(LPCSTR name);
UINT WINAPI GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
ATOM WINAPI GlobalDeleteAtom(ATOM atom);
