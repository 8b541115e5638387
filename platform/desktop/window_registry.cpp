// Window-handle ranges and the top-level window registry; see
// window_registry.h.
//
// Invariant: a handle in this program's in-use set lies in a range the state
// records as this program's; ranges stay with the program until it leaves.
#include "desktop/window_registry.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>

#include "desktop/shared_state.h"
#include "win/user.h"

namespace platform::desktop {

namespace {
// In-use handles of each range this program holds, by range number.
std::map<uint32_t, std::bitset<window_range_size>> s_own_ranges;

uint8_t own_owner() { return static_cast<uint8_t>(own_slot() + 1); }

bool is_drawable(uint32_t handle) { return handle != 0 && handle != 0xFFFF; }

// Marks a handle of one of this program's ranges in use or free, for every
// program to see.
void mark_in_use(uint32_t handle, bool is_in_use)
{
    uint8_t& byte = state().window_in_use[handle / window_range_size][handle % window_range_size / 8];
    auto bit = static_cast<uint8_t>(1u << (handle % 8));
    if (is_in_use)
        __atomic_fetch_or(&byte, bit, __ATOMIC_RELEASE);
    else
        __atomic_fetch_and(&byte, static_cast<uint8_t>(~bit), __ATOMIC_RELEASE);
}

// The free handle of a range that comes first after the last handle given
// (so a freed handle is not given again at once: a late message for a
// destroyed window then finds no window rather than a new one), or 0.
HWND s_last_given = 0;

HWND take_free_handle(uint32_t range, std::bitset<window_range_size>& used)
{
    uint32_t start = range == s_last_given / window_range_size ? s_last_given % window_range_size + 1u : 0u;
    for (uint32_t i = start; i < window_range_size; ++i) {
        uint32_t handle = range * window_range_size + i;
        if (!used[i] && is_drawable(handle)) {
            used[i] = true;
            mark_in_use(handle, true);
            s_last_given = static_cast<HWND>(handle);
            return s_last_given;
        }
    }
    return 0;
}

// The ranges that the programs joining in turn start from: those of the
// handles below 0x8000, which records also keep in signed 16-bit fields.
constexpr uint32_t rotated_range_count = window_range_count / 2;

// The i-th range a program tries: the rotated ones from its own first
// range on, then the others in order.
uint32_t candidate_range(uint32_t first, uint32_t i)
{
    return i < rotated_range_count ? (first + i) % rotated_range_count : i;
}

// Claims a free range for this program; its number, or -1 when none is left.
// Each program starts from the range after its predecessor's (by join
// order), so a program that joins after one died takes other handles than
// the dead one had: a program that still holds such a handle (a DDE
// partner's window) then finds no window, not a window of a program that
// knows nothing of it.
int claim_range()
{
    StateLock lock;
    DesktopState& st = state();
    uint32_t first = st.programs[own_slot()].join_order % rotated_range_count;
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i < window_range_count; ++i) {
            uint32_t r = candidate_range(first, i);
            if (st.window_range_owner[r] == 0) {
                note_holding(holds_windows);
                // A program that died holding the range left its bits behind.
                std::memset(st.window_in_use[r], 0, sizeof st.window_in_use[r]);
                __atomic_store_n(&st.window_range_owner[r], own_owner(), __ATOMIC_RELEASE);
                return static_cast<int>(r);
            }
        }
        reap_dead_programs();
    }
    return -1;
}

WindowEntry* find_entry(HWND hwnd)
{
    for (WindowEntry& e : state().windows)
        if (e.hwnd == hwnd && e.owner != 0)
            return &e;
    return nullptr;
}

void copy_text(char* to, size_t size, const char* from) { std::snprintf(to, size, "%s", from ? from : ""); }

} // namespace

HWND allocate_window_handle()
{
    if (!join())
        return 0;
    // Twice round this program's ranges: from the last handle given to the
    // end, then from the start.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& [range, used] : s_own_ranges)
            if (range >= s_last_given / window_range_size || pass == 1)
                if (HWND h = take_free_handle(range, used))
                    return h;
        s_last_given = 0;
    }
    int range = claim_range();
    if (range < 0)
        return 0;
    return take_free_handle(static_cast<uint32_t>(range), s_own_ranges[static_cast<uint32_t>(range)]);
}

void release_window_handle(HWND hwnd)
{
    auto it = s_own_ranges.find(hwnd / window_range_size);
    if (it != s_own_ranges.end()) {
        it->second[hwnd % window_range_size] = false;
        mark_in_use(hwnd, false);
    }
    unregister_top_level_window(hwnd);
}

int window_owner_slot(HWND hwnd)
{
    if (!join() || !is_drawable(hwnd))
        return -1;
    // One byte, read without the lock: every message asks this, and a range
    // that changes hands meanwhile is no different from a window destroyed
    // just after the question.
    uint8_t owner = __atomic_load_n(&state().window_range_owner[hwnd / window_range_size], __ATOMIC_ACQUIRE);
    return owner == 0 ? -1 : owner - 1;
}

bool is_window_handle_in_use(HWND hwnd)
{
    if (window_owner_slot(hwnd) < 0)
        return false;
    uint8_t byte = __atomic_load_n(&state().window_in_use[hwnd / window_range_size][hwnd % window_range_size / 8],
                                   __ATOMIC_ACQUIRE);
    return (byte >> (hwnd % 8)) & 1;
}

bool is_own_window_handle(HWND hwnd)
{
    auto it = s_own_ranges.find(hwnd / window_range_size);
    return it != s_own_ranges.end() && it->second[hwnd % window_range_size];
}

bool register_top_level_window(HWND hwnd, const char* class_name, const char* title, bool is_visible)
{
    if (!join() || !is_own_window_handle(hwnd))
        return false;
    StateLock lock;
    WindowEntry* entry = find_entry(hwnd);
    for (WindowEntry& e : state().windows)
        if (!entry && e.owner == 0)
            entry = &e;
    if (!entry)
        return false;
    note_holding(holds_windows);
    entry->hwnd = hwnd;
    entry->owner = own_owner();
    entry->is_visible = is_visible;
    entry->is_iconic = 0;
    entry->z_order = ++state().header.next_z_order;
    copy_text(entry->class_name, sizeof entry->class_name, class_name);
    copy_text(entry->title, sizeof entry->title, title);
    return true;
}

void set_top_level_title(HWND hwnd, const char* title)
{
    if (!join())
        return;
    StateLock lock;
    if (WindowEntry* e = find_entry(hwnd))
        copy_text(e->title, sizeof e->title, title);
}

void set_top_level_visible(HWND hwnd, bool is_visible)
{
    if (!join())
        return;
    StateLock lock;
    if (WindowEntry* e = find_entry(hwnd))
        e->is_visible = is_visible;
}

void set_top_level_icon(HWND hwnd, bool is_iconic, int left, int top)
{
    if (!join())
        return;
    StateLock lock;
    if (WindowEntry* e = find_entry(hwnd)) {
        e->is_iconic = is_iconic;
        e->icon_left = static_cast<int16_t>(left);
        e->icon_top = static_cast<int16_t>(top);
    }
}

bool is_icon_of_other_program_in(int left, int top, int right, int bottom)
{
    if (!join())
        return false;
    int icon_width = GetSystemMetrics(SM_CXICON), icon_height = GetSystemMetrics(SM_CYICON);
    StateLock lock;
    reap_dead_programs();
    for (const WindowEntry& e : state().windows)
        if (e.owner != 0 && e.owner != own_owner() && e.is_iconic && e.is_visible && e.icon_left < right &&
            e.icon_left + icon_width > left && e.icon_top < bottom && e.icon_top + icon_height > top)
            return true;
    return false;
}

void raise_top_level_window(HWND hwnd)
{
    if (!join())
        return;
    StateLock lock;
    if (WindowEntry* e = find_entry(hwnd))
        e->z_order = ++state().header.next_z_order;
}

void unregister_top_level_window(HWND hwnd)
{
    if (!join())
        return;
    StateLock lock;
    if (WindowEntry* e = find_entry(hwnd))
        std::memset(e, 0, sizeof *e);
}

std::vector<TopLevelWindow> top_level_windows()
{
    std::vector<std::pair<uint32_t, TopLevelWindow>> listed; // by z-order
    if (!join())
        return {};
    {
        StateLock lock;
        reap_dead_programs();
        for (const WindowEntry& e : state().windows) {
            if (e.owner == 0)
                continue;
            uint32_t slot = e.owner - 1u;
            listed.push_back({e.z_order,
                              {e.hwnd, slot, state().programs[slot].pid, e.is_visible != 0,
                               std::string(e.class_name, strnlen(e.class_name, sizeof e.class_name)),
                               std::string(e.title, strnlen(e.title, sizeof e.title))}});
        }
    }
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<TopLevelWindow> result;
    for (auto& [z, w] : listed)
        result.push_back(std::move(w));
    return result;
}

HWND find_top_level_window(const char* class_name, const char* title)
{
    for (const TopLevelWindow& w : top_level_windows()) {
        if (class_name && strcasecmp(w.class_name.c_str(), class_name) != 0)
            continue;
        if (title && strcasecmp(w.title.c_str(), title) != 0)
            continue;
        return w.hwnd;
    }
    return 0;
}

void release_program_windows(uint32_t slot)
{
    if (!may_hold(slot, holds_windows))
        return;
    DesktopState& st = state();
    auto owner = static_cast<uint8_t>(slot + 1);
    for (uint8_t& r : st.window_range_owner)
        if (r == owner)
            __atomic_store_n(&r, uint8_t {0}, __ATOMIC_RELEASE);
    for (WindowEntry& e : st.windows)
        if (e.owner == owner)
            std::memset(&e, 0, sizeof e);
}

} // namespace platform::desktop
