// The global atom table in the shared state; see global_atoms.h.
//
// Invariant: an entry is live when total > 0 or it is permanent; total is
// the sum of refs.
//
// A name is read within its field, whether or not the field holds its end:
// the join's check of the state leaves the atom table alone, because it is
// most of the file and checking it touched every page of it at each start.
#include "desktop/global_atoms.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "desktop/shared_state.h"
#include "kernel/atom_table.h"

namespace platform::desktop {

using platform::atom_key;

namespace {
// Names compare by their keys (kernel/atom_table.h), as the local table's do.
uint32_t key_hash(const std::string& key)
{
    uint32_t h = 2166136261u;
    for (char c : key)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

bool is_live(const AtomEntry& e) { return e.total > 0 || e.is_permanent; }

std::string_view name_of(const AtomEntry& e) { return {e.name, strnlen(e.name, sizeof e.name)}; }

bool is_valid_name(const char* name)
{
    return name && *name && std::strlen(name) < atom_name_bytes;
}

AtomEntry* entry_of(ATOM atom)
{
    if (atom < first_global_atom || atom >= first_global_atom + max_global_atoms)
        return nullptr;
    AtomEntry& e = state().atoms[atom - first_global_atom];
    return is_live(e) ? &e : nullptr;
}

ATOM atom_of(const AtomEntry& e) { return static_cast<ATOM>(first_global_atom + (&e - state().atoms)); }

// The entry of name, or nullptr. Call under StateLock.
AtomEntry* find_entry(const char* name)
{
    std::string key = atom_key(name);
    uint32_t hash = key_hash(key);
    for (AtomEntry& e : state().atoms)
        if (is_live(e) && e.name_hash == hash && atom_key(name_of(e)) == key)
            return &e;
    return nullptr;
}

// The entry of name, made when missing; nullptr when the table is full.
AtomEntry* find_or_make_entry(const char* name)
{
    if (AtomEntry* e = find_entry(name))
        return e;
    for (int pass = 0; pass < 2; ++pass) {
        for (AtomEntry& e : state().atoms)
            if (!is_live(e)) {
                std::memset(&e, 0, sizeof e);
                e.name_hash = key_hash(atom_key(name));
                std::memcpy(e.name, name, std::strlen(name) + 1);
                return &e;
            }
        reap_dead_programs();
    }
    return nullptr;
}
} // namespace

ATOM add_global_atom(const char* name)
{
    if (!is_valid_name(name) || !join())
        return 0;
    StateLock lock;
    AtomEntry* e = find_or_make_entry(name);
    if (!e || e->refs[own_slot()] == 0xFFFF)
        return 0;
    note_holding(holds_atoms);
    ++e->refs[own_slot()];
    ++e->total;
    return atom_of(*e);
}

ATOM find_global_atom(const char* name)
{
    if (!is_valid_name(name) || !join())
        return 0;
    StateLock lock;
    AtomEntry* e = find_entry(name);
    return e ? atom_of(*e) : 0;
}

ATOM delete_global_atom(ATOM atom)
{
    if (!join())
        return atom;
    StateLock lock;
    AtomEntry* e = entry_of(atom);
    if (!e)
        return atom;
    // A registered name without references stays as it is.
    if (e->total == 0)
        return 0;
    // Drop this program's own reference first, else one of another program.
    uint32_t from = own_slot();
    for (uint32_t i = 0; e->refs[from] == 0 && i < max_programs; ++i)
        from = i;
    --e->refs[from];
    --e->total;
    return 0;
}

UINT global_atom_name(ATOM atom, char* buffer, int size)
{
    if (!buffer || size <= 0 || !join())
        return 0;
    StateLock lock;
    AtomEntry* e = entry_of(atom);
    if (!e) {
        buffer[0] = '\0';
        return 0;
    }
    size_t n = std::min(name_of(*e).size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, e->name, n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
}

ATOM register_desktop_name(const char* name)
{
    if (!is_valid_name(name) || !join())
        return 0;
    StateLock lock;
    AtomEntry* e = find_or_make_entry(name);
    if (!e)
        return 0;
    e->is_permanent = 1;
    return atom_of(*e);
}

void release_program_atoms(uint32_t slot)
{
    if (!may_hold(slot, holds_atoms))
        return;
    for (AtomEntry& e : state().atoms) {
        e.total -= e.refs[slot];
        e.refs[slot] = 0;
    }
}

} // namespace platform::desktop
