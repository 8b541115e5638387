// The global atom table of the desktop: names shared by all programs as
// 16-bit numbers from 0xC000, compared without regard to case.
//
// Each atom counts the references every program holds; any program may
// delete a reference (a DDE partner deletes the atoms the other added), and
// the references of a program that ends go with it. Registered names
// (clipboard formats, window messages) are permanent.
//
// Integer atoms ("#123", and numbers below 0xC000) are not kept here: the
// atom functions answer them before they reach the table.
#pragma once

#include "win/types.h"

namespace platform {
class AtomStore;
}

namespace platform::desktop {

// The atom of name with one more reference, or 0 when the name is empty or
// longer than 255 characters, the table is full, or the desktop cannot be
// joined.
ATOM add_global_atom(const char* name);
// The atom of name, or 0.
ATOM find_global_atom(const char* name);
// Drops one reference; 0 when it was dropped, else atom (unknown atom).
// The atom goes when its last reference goes.
ATOM delete_global_atom(ATOM atom);
// Copies the name (NUL-terminated, cut to size - 1) into buffer; the
// characters copied, or 0 for an unknown atom.
UINT global_atom_name(ATOM atom, char* buffer, int size);
// The permanent atom of a registered name, or 0 as add_global_atom.
ATOM register_desktop_name(const char* name);

// The table above as the kernel's global atom store (GlobalAddAtom and
// friends), or nullptr when the desktop cannot be joined.
AtomStore* desktop_atom_store();

} // namespace platform::desktop
