// GlobalAddAtom and friends over the global atom store. Until the desktop
// installs a store shared between programs, the process's own table serves.
#include "kernel/atom_table.h"

namespace platform {

namespace {
AtomStore* s_installed_store = nullptr;
}

AtomStore& global_atoms()
{
    static AtomTable own_table;
    return s_installed_store ? *s_installed_store : own_table;
}

void set_global_atom_store(AtomStore* store) { s_installed_store = store; }

} // namespace platform

ATOM WINAPI GlobalAddAtom(LPCSTR name) { return platform::add_atom(platform::global_atoms(), name); }
ATOM WINAPI GlobalFindAtom(LPCSTR name) { return platform::find_atom(platform::global_atoms(), name); }
UINT WINAPI GlobalGetAtomName(ATOM atom, LPSTR buffer, int size)
{
    return platform::get_atom_name(platform::global_atoms(), atom, buffer, size);
}
ATOM WINAPI GlobalDeleteAtom(ATOM atom) { return platform::delete_atom(platform::global_atoms(), atom); }
