// An index from names, without regard to case, to small numbers (the slots
// of the symbol table, the places of the keywords): open addressing with
// linear probing over a power-of-two number of entries, by a hash of the
// name in upper case (FNV-1a) that spreads names evenly. Each entry keeps
// the high half of the hash beside the number, so a probe compares names
// only when those agree; four bytes an entry keep the index to few pages.
//
// Invariant: nothing is ever removed, and the index is kept well under full
// (its owner sizes it at least twice the numbers it holds), so a probe that
// meets an empty entry has seen every entry for its name.
#pragma once

#include "compiler_text.h"

#include <cassert>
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
        uint16_t tag = tag_of(hash);
        for (size_t i = start_of(hash);; i = next_of(i)) {
            const Entry& e = m_entries[i];
            if (e.number == no_number)
                return -1;
            if (e.tag == tag && names_equal(name_of(e.number), name))
                return e.number;
        }
    }

    // Enters `number` under `name`, unless a number was entered under that
    // name before: the first one stays.
    template <typename NameOf>
    void insert_first(const char* name, int number, NameOf name_of)
    {
        assert(number >= 0 && number < no_number);
        if (m_entries.empty())
            m_entries.assign(m_size, Entry{});
        uint32_t hash = hash_of(name);
        uint16_t tag = tag_of(hash);
        for (size_t i = start_of(hash);; i = next_of(i)) {
            Entry& e = m_entries[i];
            if (e.number == no_number) {
                e = Entry{tag, static_cast<uint16_t>(number)};
                return;
            }
            if (e.tag == tag && names_equal(name_of(e.number), name))
                return;
        }
    }

private:
    static constexpr uint16_t no_number = 0xFFFF;  // an empty entry
    struct Entry {
        uint16_t tag = 0;
        uint16_t number = no_number;
    };

    static uint32_t hash_of(const char* name)
    {
        uint32_t h = 2166136261u;
        for (; *name; ++name)
            h = (h ^ static_cast<unsigned char>(ansi_upper(*name))) * 16777619u;
        return h;
    }
    static uint16_t tag_of(uint32_t hash) { return static_cast<uint16_t>(hash >> 16); }
    size_t start_of(uint32_t hash) const { return (hash ^ (hash >> 16)) & (m_entries.size() - 1); }
    size_t next_of(size_t i) const { return (i + 1) & (m_entries.size() - 1); }

    size_t m_size;
    std::vector<Entry> m_entries;
};
