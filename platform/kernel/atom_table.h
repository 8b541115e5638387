// Atom tables: where the string atoms of AddAtom and GlobalAddAtom live.
//
// String atoms are 0xC000 and above; an atom names one string, compared
// without regard to case by the Windows-1252 rules, and keeps the spelling
// of its first AddAtom. Each add counts a reference, each delete drops one;
// the atom is gone when none is left. Integer atoms (1 to 0xBFFF, written
// "#123" as strings) are handled by atom_api below and never reach a store.
//
// AtomStore is the seam for the global table: the process's own AtomTable
// serves until the desktop installs a store that programs share.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "kernel/handle_table.h"
#include "win/atoms.h"

namespace platform {

inline constexpr ATOM first_string_atom = 0xC000;
inline constexpr size_t max_atom_name = 255;

// The key a store files a name under: its upper-case form.
std::string atom_key(std::string_view name);

class AtomStore {
public:
    virtual ~AtomStore() = default;
    // name is 1 to max_atom_name bytes. The atom, its reference counted, or
    // 0 when the table is full.
    virtual ATOM add(std::string_view name) = 0;
    // The atom of name, or 0; references are unchanged.
    virtual ATOM find(std::string_view name) = 0;
    // The name of a live atom as first added; false for any other atom.
    virtual bool name(ATOM atom, std::string& out) = 0;
    // Drops a reference; false when atom is not live.
    virtual bool release(ATOM atom) = 0;
    // The atom of a registered name (a clipboard format): it stays, with
    // its number, as long as the store does, whoever drops references to
    // it; 0 when the table is full.
    virtual ATOM register_name(std::string_view name) = 0;
};

class AtomTable final : public AtomStore {
public:
    ATOM add(std::string_view name) override;
    ATOM find(std::string_view name) override;
    bool name(ATOM atom, std::string& out) override;
    bool release(ATOM atom) override;
    ATOM register_name(std::string_view name) override;

private:
    struct Entry {
        std::string name;
        std::string key;
        uint32_t references = 0;
        bool is_registered = false; // kept when its references are gone
    };
    HandleTable<Entry> m_atoms{0x10000u - first_string_atom, first_string_atom};
    std::unordered_map<std::string, ATOM> m_by_key;
};

// The process's local atoms.
AtomStore& local_atoms();

// The global atom table, and the hook that replaces it (nullptr puts the
// process's own table back).
AtomStore& global_atoms();
void set_global_atom_store(AtomStore* store);

// AddAtom, FindAtom, GetAtomName and DeleteAtom over one store, and the
// registration of a name (integer atoms stand for themselves here too).
ATOM register_atom_name(AtomStore& store, LPCSTR name);
ATOM add_atom(AtomStore& store, LPCSTR name);
ATOM find_atom(AtomStore& store, LPCSTR name);
UINT get_atom_name(AtomStore& store, ATOM atom, LPSTR buffer, int size);
ATOM delete_atom(AtomStore& store, ATOM atom);

} // namespace platform
