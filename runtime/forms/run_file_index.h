// Member names of a run file's directory: the one rule by which a name is
// matched (without regard to case, up to the slot's NUL, at most 13
// characters), and an index by that rule that is built once per loaded run
// file, so that looking up each of many members is a binary search rather
// than a pass over every slot.
//
// Invariant: find() gives the slot that a pass in slot order would stop at,
// the first slot in use whose name matches.
#pragma once

#include "run_file.h"

#include <array>
#include <string_view>
#include <vector>

// Whether a slot's name (NUL-terminated unless it fills the field) is
// `name` without regard to case.
bool is_member_named(const char* entry_name, std::string_view name);

class RunFileIndex {
public:
    void build(const RunFileEntry* entries, WORD used);
    void clear() { m_keys.clear(); }
    // The slot of the first entry in use named `name`, or -1.
    int find(std::string_view name) const;

private:
    // A name in upper case, padded with NULs to the field's width; the slot
    // breaks ties, so equal names keep their slot order.
    struct Key {
        std::array<char, sizeof RunFileEntry::name> name;
        WORD slot;
    };
    static bool comes_before(const Key& a, const Key& b);
    std::vector<Key> m_keys;
};
