// The locks one table or index handle holds, and the short locks its writes
// take.
//
// Lock positions are units of a region past any data the file can hold
// (lock_region_base on): position 0 is the table's header (appends) or the
// whole index, position n record n. A handle's locks are kept as the list
// of ranges it asked for, so that freeing one range or ending a short lock
// gives back to the bytes it touched the kinds the other ranges held.
#pragma once

#include <windows.h>

#include <vector>

namespace xblink {

// Past the 2 GB that a dBASE III file's 32-bit offsets can reach.
inline constexpr DWORD lock_region_base = 0x80000000u;
inline constexpr DWORD lock_region_size = 0x7FFFFFFFu;

class LockSet {
public:
    // Locks positions first to first + count - 1: XB_OK, XB_LOCKED when
    // another handle holds a lock in the way, XB_READ_ONLY for an exclusive
    // lock on a file open for reading only.
    int lock(HFILE file, DWORD first, DWORD count, bool is_exclusive);
    // Frees the range that starts at `first`: XB_OK, XB_BAD_ARGUMENT when the
    // handle holds none there.
    int release(HFILE file, DWORD first);
    void release_all(HFILE file);

    // Runs `work` under a short lock of the positions, exclusive for a
    // write and shared for a read, unless the handle holds a lock that
    // serves already; XB_LOCKED when another handle holds a lock in the
    // way, else what `work` returns.
    template <typename Work>
    int under_short_lock(HFILE file, DWORD first, DWORD count, bool is_exclusive, Work work)
    {
        if (holds(first, count, is_exclusive))
            return work();
        int result = take(file, first, count, is_exclusive);
        if (result != 0)
            return result;
        result = work();
        restore(file, first, count);
        return result;
    }

private:
    struct Range {
        DWORD first;
        DWORD count;
        bool is_exclusive;
    };

    bool holds(DWORD first, DWORD count, bool is_exclusive) const;
    static int take(HFILE file, DWORD first, DWORD count, bool is_exclusive);
    // Unlocks the positions, then locks again the parts that held ranges
    // cover, shared ones first so that an exclusive range wins its bytes.
    void restore(HFILE file, DWORD first, DWORD count) const;

    std::vector<Range> m_ranges;
};

} // namespace xblink
