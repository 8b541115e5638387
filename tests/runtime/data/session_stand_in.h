// A stand-in for the SQL library's session windows: it answers the idle
// question as told, records every connect block it is sent and answers the
// connect as told.
#pragma once

#include "data/data_access.h"
#include "win/messages.h"
#include "win/user.h"

#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct SessionStandIn {
    bool busy = false;
    LRESULT connect_answer = 1;
    HWND owner_seen = 0;
    std::vector<std::string> connect_blocks;  // connect_block_bytes each
};

inline std::map<HWND, SessionStandIn*>& stand_ins()
{
    static std::map<HWND, SessionStandIn*> s_stand_ins;
    return s_stand_ins;
}

inline LRESULT CALLBACK session_stand_in_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    auto found = stand_ins().find(window);
    SessionStandIn* stand_in = found == stand_ins().end() ? nullptr : found->second;
    if (stand_in && message == SESSION_IS_BUSY) {
        stand_in->owner_seen = wparam;
        return stand_in->busy ? 1 : 0;
    }
    if (stand_in && message == SESSION_CONNECT) {
        stand_in->owner_seen = wparam;
        const char* block = static_cast<const char*>(lparam_to_pointer(lparam));
        stand_in->connect_blocks.emplace_back(block, block + connect_block_bytes);
        return stand_in->connect_answer;
    }
    return DefWindowProc(window, message, wparam, lparam);
}

// A session window of the stand-in in the slot of the session.
inline HWND place_session_stand_in(int session, SessionStandIn* stand_in)
{
    static bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = session_stand_in_proc;
        wc.lpszClassName = "SessionStandIn";
        return RegisterClass(&wc) != 0;
    }();
    if (!registered)
        return 0;
    HWND window = CreateWindow("SessionStandIn", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    stand_ins()[window] = stand_in;
    session_windows[session - 1] = window;
    return window;
}

} // namespace testing_support
