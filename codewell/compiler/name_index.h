// An index from names, without regard to case, to small numbers (the slots
// of the symbol table, the places of the keywords): open addressing with
// linear probing over a power-of-two number of entries, by a hash of the
// name in upper case (FNV-1a) that spreads names evenly. Each entry keeps the
// whole hash, so a probe compares names only when the hashes agree.
//
// Invariant: nothing is ever removed, and the index is kept well under full
// (its owner sizes it at least twice the numbers it holds), so a probe that
// meets an empty entry has seen every entry for its name.
#pragma once

#include "compiler_text.h"

#include <cstdint>
#include <vector>

class NameIndex {
public:
    // An empty index of `size` entries (a power of two), allocated when the
    // first name is entered.
    explicit NameIndex(int size) : m_size(static_cast<size_t>(size)) {}

    void clear() { m_entries.clear(); }

    // The number entered under `name` (compared by names_equal with
    // name_of(number)), or -1.
    template <typename NameOf>
    int find(const char* name, NameOf name_of) const
    {
        if (m_entries.empty())
            return -1;
        uint32_t hash = hash_of(name);
        for (size_t i = start_of(hash);; i = next_of(i)) {
            const Entry& e = m_entries[i];
            if (e.number < 0)
                return -1;
            if (e.hash == hash && names_equal(name_of(e.number), name))
                return e.number;
        }
    }

    // Enters `number` under `name`, unless a number was entered under that
    // name before: the first one stays.
    template <typename NameOf>
    void insert_first(const char* name, int number, NameOf name_of)
    {
        if (m_entries.empty())
            m_entries.assign(m_size, Entry{});
        uint32_t hash = hash_of(name);
        for (size_t i = start_of(hash);; i = next_of(i)) {
            Entry& e = m_entries[i];
            if (e.number < 0) {
                e = Entry{hash, number};
                return;
            }
            if (e.hash == hash && names_equal(name_of(e.number), name))
                return;
        }
    }

private:
    struct Entry {
        uint32_t hash = 0;
        int32_t number = -1;  // -1: empty
    };

    static uint32_t hash_of(const char* name)
    {
        uint32_t h = 2166136261u;
        for (; *name; ++name)
            h = (h ^ static_cast<unsigned char>(ansi_upper(*name))) * 16777619u;
        return h;
    }
    size_t start_of(uint32_t hash) const { return (hash ^ (hash >> 16)) & (m_entries.size() - 1); }
    size_t next_of(size_t i) const { return (i + 1) & (m_entries.size() - 1); }

    size_t m_size;
    std::vector<Entry> m_entries;
};
