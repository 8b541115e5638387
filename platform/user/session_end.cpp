// The host's request to end the session; see session_end.h.
#include "user/session_end.h"

#include <vector>

#include "user/window.h"
#include "win/user.h"

namespace platform {
namespace {

int s_requests = 0;

// Asks each window; on a refusal, the windows asked so far hear that the
// session goes on. True when all agreed.
bool all_agree(const std::vector<HWND>& windows)
{
    std::vector<HWND> asked;
    for (HWND hwnd : windows) {
        if (!IsWindow(hwnd))
            continue;
        asked.push_back(hwnd);
        if (SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0))
            continue;
        for (HWND told : asked)
            if (IsWindow(told))
                SendMessage(told, WM_ENDSESSION, FALSE, 0);
        return false;
    }
    return true;
}

} // namespace

void end_session_at_host_request()
{
    // The list may change while the windows answer.
    std::vector<HWND> windows = desktop_window().children;
    bool is_forced = ++s_requests > 1;
    if (!is_forced && !all_agree(windows))
        return;
    for (HWND hwnd : windows)
        if (IsWindow(hwnd))
            SendMessage(hwnd, WM_ENDSESSION, TRUE, 0);
    PostQuitMessage(0);
}

} // namespace platform
