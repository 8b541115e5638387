// GlobalAddAtom and friends over the global atom store: the desktop's table,
// shared by its programs, unless another store was installed; the process's
// own table when the desktop cannot be reached.
#include "desktop/global_atoms.h"
#include "kernel/atom_table.h"

namespace platform {

namespace {
AtomStore* s_installed_store = nullptr;
}

AtomStore& global_atoms()
{
    static AtomTable own_table;
    if (s_installed_store)
        return *s_installed_store;
    AtomStore* shared = desktop::desktop_atom_store();
    return shared ? *shared : own_table;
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
