// Presents that wait, gathered by window (user/pending_presents.h).
#include "user/pending_presents.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "display/display.h"
#include "user/window.h"

namespace platform {
namespace {

// Gathers drawn but unpresented areas, one growing rectangle for each top-level window, and sends
// them out together. keep_for_present adds to the map, present_waiting empties it, and
// present_waiting_if_due holds back until 16 ms after the last such round.
constexpr auto frame_time = std::chrono::milliseconds(16);

std::map<HWND, Rect>& waiting()
{
    static std::map<HWND, Rect> s_waiting;
    return s_waiting;
}

std::chrono::steady_clock::time_point& last_present()
{
    static std::chrono::steady_clock::time_point s_last;
    return s_last;
}

} // namespace

void keep_for_present(HWND top, const Rect& dirty)
{
    if (dirty.is_empty())
        return;
    // A new entry starts empty and takes dirty as it is; otherwise {0,0,10,10} and {20,5,30,8}
    // join as {0,0,30,10}.
    Rect& part = waiting()[top];
    part = part.is_empty() ? dirty
                           : Rect{std::min(part.left, dirty.left), std::min(part.top, dirty.top),
                                  std::max(part.right, dirty.right), std::max(part.bottom, dirty.bottom)};
}

void present_waiting_if_due()
{
    if (std::chrono::steady_clock::now() - last_present() >= frame_time)
        present_waiting();
}

void present_waiting()
{
    if (waiting().empty())
        return;
    last_present() = std::chrono::steady_clock::now();
    // Taken first: a present may show a host window anew, which draws.
    std::map<HWND, Rect> parts;
    parts.swap(waiting());
    // A window may have gone while its part waited.
    for (const auto& [hwnd, dirty] : parts)
        if (window_of(hwnd))
            display().present(hwnd, dirty);
}

// Leaves last_present alone, so parts of other windows are not delayed.
void note_whole_present(HWND top) { waiting().erase(top); }

} // namespace platform
