// Locks of a handle over the layer's region locks (see lock_set.h).
#include "lock_set.h"

#include "xblink.h"

#include <algorithm>

namespace xblink {
namespace {

bool overlaps(DWORD a_first, DWORD a_count, DWORD b_first, DWORD b_count)
{
    return a_first < b_first + b_count && b_first < a_first + a_count;
}

} // namespace

int LockSet::take(HFILE file, DWORD first, DWORD count, bool is_exclusive)
{
    unsigned error = _dos_lock(file, is_exclusive ? DOS_LOCK_EXCLUSIVE : DOS_LOCK_SHARED, lock_region_base + first, count);
    if (error == 0)
        return XB_OK;
    return error == DOS_ERROR_ACCESS_DENIED ? XB_READ_ONLY : XB_LOCKED;
}

int LockSet::lock(HFILE file, DWORD first, DWORD count, bool is_exclusive)
{
    if (count == 0 || first > lock_region_size || count > lock_region_size - first)
        return XB_BAD_ARGUMENT;
    // A refused lock changes nothing: the layer takes the whole range or none.
    int result = take(file, first, count, is_exclusive);
    if (result != XB_OK)
        return result;
    m_ranges.push_back({first, count, is_exclusive});
    // A shared range over bytes that an exclusive range holds took them
    // shared: give them back.
    if (!is_exclusive)
        restore(file, first, count);
    return XB_OK;
}

int LockSet::release(HFILE file, DWORD first)
{
    auto found = std::find_if(m_ranges.begin(), m_ranges.end(), [first](const Range& r) { return r.first == first; });
    if (found == m_ranges.end())
        return XB_BAD_ARGUMENT;
    Range range = *found;
    m_ranges.erase(found);
    restore(file, range.first, range.count);
    return XB_OK;
}

void LockSet::release_all(HFILE file)
{
    if (!m_ranges.empty())
        _dos_lock(file, DOS_UNLOCK, lock_region_base, lock_region_size);
    m_ranges.clear();
}

bool LockSet::holds(DWORD first, DWORD count, bool is_exclusive) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(), [&](const Range& r) {
        return (r.is_exclusive || !is_exclusive) && r.first <= first && first + count <= r.first + r.count;
    });
}

void LockSet::restore(HFILE file, DWORD first, DWORD count) const
{
    _dos_lock(file, DOS_UNLOCK, lock_region_base + first, count);
    for (bool exclusive_pass : {false, true}) {
        for (const Range& r : m_ranges) {
            if (r.is_exclusive != exclusive_pass || !overlaps(r.first, r.count, first, count))
                continue;
            DWORD from = std::max(r.first, first);
            DWORD to = std::min(r.first + r.count, first + count);
            // Bytes this handle held a moment ago are free of other locks.
            take(file, from, to - from, r.is_exclusive);
        }
    }
}

} // namespace xblink
