// Which block holds an address; see block_addresses.h.
#include "kernel/block_addresses.h"

namespace platform {

namespace {
// Files small blocks in a hash table by the granule of their start and large ones in a map by
// address. Adding grows the table before it passes half full, so probes meet an empty entry.
// Removing pulls later entries back, so that no probe stops short of one.
constexpr size_t first_table_size = 1024;
} // namespace

void BlockAddresses::add(uint16_t handle, const uint8_t* start, uint32_t capacity)
{
    if (is_large(capacity)) {
        m_large[start] = handle;
        return;
    }
    // Also true for the empty table. With 1024 entries, the 512th block still fits and the 513th
    // doubles the table.
    if ((m_used + 1) * 2 > m_entries.size())
        grow();
    insert(granule_of(start), handle);
    ++m_used;
}

void BlockAddresses::insert(uintptr_t granule, uint16_t handle)
{
    size_t i = start_of(granule);
    while (m_entries[i].handle)
        i = next_of(i);
    m_entries[i] = Entry{granule, handle};
}

void BlockAddresses::grow()
{
    std::vector<Entry> old = std::move(m_entries);
    m_entries.assign(old.empty() ? first_table_size : old.size() * 2, Entry{});
    // Homes depend on the table size, so entries are hashed anew; m_used stays, as insert leaves
    // it alone.
    for (const Entry& e : old)
        if (e.handle)
            insert(e.granule, e.handle);
}

void BlockAddresses::remove(uint16_t handle, const uint8_t* start, uint32_t capacity)
{
    if (is_large(capacity)) {
        auto it = m_large.find(start);
        if (it != m_large.end() && it->second == handle)
            m_large.erase(it);
        return;
    }
    if (m_entries.empty())
        return;
    uintptr_t granule = granule_of(start);
    size_t hole = start_of(granule);
    while (m_entries[hole].handle && !(m_entries[hole].granule == granule && m_entries[hole].handle == handle))
        hole = next_of(hole);
    if (!m_entries[hole].handle)
        return;
    --m_used;
    // Close the hole: an entry further on moves back into it unless its own
    // probe starts after the hole (cyclically), where it would be lost.
    for (size_t next = next_of(hole); m_entries[next].handle; next = next_of(next)) {
        size_t home = start_of(m_entries[next].granule);
        // With 8 entries, hole 6 and next 1, homes 7, 0 and 1 stay, while home 6 moves back.
        bool home_after_hole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (home_after_hole)
            continue;
        m_entries[hole] = m_entries[next];
        hole = next;
    }
    m_entries[hole] = Entry{};
}

} // namespace platform
