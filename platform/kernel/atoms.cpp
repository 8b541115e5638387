// AddAtom and friends: the rules the API puts in front of every atom store
// (integer atoms, "#123" strings, name lengths), and the local atom table.
#include <cstring>
#include <string>

#include "kernel/atom_table.h"

namespace platform {

namespace {

// What a name argument asks for: an integer atom, a string, or nothing valid.
struct AtomName {
    enum class Kind { Integer, String, Invalid } kind = Kind::Invalid;
    ATOM integer = 0;
    std::string_view text;
};

bool is_integer_atom(uint32_t value) { return value >= 1 && value < first_string_atom; }

// "#" and decimal digits only is an integer atom (valid from 1 to 0xBFFF);
// anything else is a string of 1 to 255 bytes.
AtomName parse_name(LPCSTR name)
{
    AtomName result;
    if (IS_INTRESOURCE(name)) {
        WORD value = RESOURCE_ID(name);
        if (is_integer_atom(value))
            result = AtomName{AtomName::Kind::Integer, value, {}};
        return result;
    }
    std::string_view text(name);
    if (text.size() > 1 && text[0] == '#' && text.find_first_not_of("0123456789", 1) == std::string_view::npos) {
        uint32_t value = 0;
        for (char digit : text.substr(1)) {
            value = value * 10 + static_cast<uint32_t>(digit - '0');
            if (value >= first_string_atom)
                return result;
        }
        if (is_integer_atom(value))
            result = AtomName{AtomName::Kind::Integer, static_cast<ATOM>(value), {}};
        return result;
    }
    if (!text.empty() && text.size() <= max_atom_name)
        result = AtomName{AtomName::Kind::String, 0, text};
    return result;
}

} // namespace

namespace {

// Integer atoms stand for themselves; strings go to the store.
ATOM atom_for(AtomStore& store, LPCSTR name, ATOM (AtomStore::*look_up)(std::string_view))
{
    AtomName parsed = parse_name(name);
    switch (parsed.kind) {
    case AtomName::Kind::Integer: return parsed.integer;
    case AtomName::Kind::String: return (store.*look_up)(parsed.text);
    case AtomName::Kind::Invalid: return 0;
    }
    return 0;
}

} // namespace

ATOM register_atom_name(AtomStore& store, LPCSTR name) { return atom_for(store, name, &AtomStore::register_name); }
ATOM add_atom(AtomStore& store, LPCSTR name) { return atom_for(store, name, &AtomStore::add); }
ATOM find_atom(AtomStore& store, LPCSTR name) { return atom_for(store, name, &AtomStore::find); }

UINT get_atom_name(AtomStore& store, ATOM atom, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::string name;
    if (is_integer_atom(atom)) {
        name = "#" + std::to_string(atom);
    } else if (!store.name(atom, name)) {
        buffer[0] = '\0';
        return 0;
    }
    size_t length = name.size() < static_cast<size_t>(size - 1) ? name.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<UINT>(length);
}

// Integer atoms are never stored, so deleting one always succeeds.
ATOM delete_atom(AtomStore& store, ATOM atom)
{
    if (atom < first_string_atom)
        return 0;
    return store.release(atom) ? 0 : atom;
}

AtomStore& local_atoms()
{
    static AtomTable table;
    return table;
}

} // namespace platform

ATOM WINAPI AddAtom(LPCSTR name) { return platform::add_atom(platform::local_atoms(), name); }
ATOM WINAPI FindAtom(LPCSTR name) { return platform::find_atom(platform::local_atoms(), name); }
UINT WINAPI GetAtomName(ATOM atom, LPSTR buffer, int size)
{
    return platform::get_atom_name(platform::local_atoms(), atom, buffer, size);
}
ATOM WINAPI DeleteAtom(ATOM atom) { return platform::delete_atom(platform::local_atoms(), atom); }
