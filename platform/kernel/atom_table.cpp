// The process-local implementation of an atom store; see atom_table.h.
#include "kernel/atom_table.h"

#include "kernel/codepage.h"

namespace platform {

// Keeps two containers in step: m_atoms holds the entries by atom number, and m_by_key leads from
// the folded key to that number. Adding, finding and registering share one key form, so they agree
// on case. An entry leaves both together, once it has no references and is not registered.
std::string atom_key(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(ansi_to_upper(static_cast<uint8_t>(c)));
    return key;
}

ATOM AtomTable::add(std::string_view name)
{
    std::string key = atom_key(name);
    auto found = m_by_key.find(key);
    if (found != m_by_key.end()) {
        ++m_atoms.get(found->second)->references;
        return found->second;
    }
    ATOM atom = m_atoms.allocate(Entry{std::string(name), key, 1});
    if (atom)
        m_by_key.emplace(std::move(key), atom);
    return atom;
}

ATOM AtomTable::find(std::string_view name)
{
    auto found = m_by_key.find(atom_key(name));
    return found == m_by_key.end() ? 0 : found->second;
}

bool AtomTable::name(ATOM atom, std::string& out)
{
    const Entry* entry = m_atoms.get(atom);
    if (!entry)
        return false;
    out = entry->name;
    return true;
}

bool AtomTable::release(ATOM atom)
{
    Entry* entry = m_atoms.get(atom);
    if (!entry)
        return false;
    // A registered entry may already stand at 0, where the unsigned count would wrap.
    if (entry->references > 0)
        --entry->references;
    if (entry->references == 0 && !entry->is_registered) {
        // The map goes first, since the key is read from the entry released next.
        m_by_key.erase(entry->key);
        m_atoms.release(atom);
    }
    return true;
}

ATOM AtomTable::register_name(std::string_view name)
{
    ATOM atom = find(name);
    // A new name drops from 1 to 0 references; an existing one keeps its count.
    if (!atom && (atom = add(name)) != 0)
        --m_atoms.get(atom)->references; // the registration is no reference
    if (atom)
        m_atoms.get(atom)->is_registered = true;
    return atom;
}

} // namespace platform
