// A window class whose procedure records every message it gets, for tests
// of message order. Windows of class "Logged" log into message_log().
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "windows.h"

namespace user_tests {

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

inline std::vector<LoggedMessage>& message_log()
{
    static std::vector<LoggedMessage> s_log;
    return s_log;
}

// The numbers of the logged messages for hwnd (0: every window), leaving out
// those in `ignored`.
inline std::vector<UINT> logged_messages(HWND hwnd = 0, const std::vector<UINT>& ignored = {})
{
    std::vector<UINT> out;
    for (const LoggedMessage& m : message_log())
        if ((hwnd == 0 || m.hwnd == hwnd) && std::find(ignored.begin(), ignored.end(), m.message) == ignored.end())
            out.push_back(m.message);
    return out;
}

// Message names, for readable failures.
inline std::vector<std::string> message_names(const std::vector<UINT>& messages)
{
    std::vector<std::string> names;
    for (UINT m : messages) {
        std::string name = "0x" + std::to_string(m);
        for (const WindowMessageName& n : window_message_names)
            if (n.number == m)
                name = std::string(n.name);
        names.push_back(name);
    }
    return names;
}

inline LRESULT CALLBACK LoggedWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    message_log().push_back({hwnd, message, wparam, lparam});
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Registers "Logged" once (CS_DBLCLKS, 4 window extra bytes).
inline void register_logged_class()
{
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LoggedWndProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "Logged";
    RegisterClass(&wc);
}

inline HWND create_logged(DWORD style, int x, int y, int width, int height, HWND parent = 0, WORD id = 0)
{
    register_logged_class();
    return CreateWindow("Logged", "logged", style, x, y, width, height, parent, id, 0, nullptr);
}

// A class "SelfDestroying" whose windows destroy themselves when they get
// the message in self_destroy_on() (which is then cleared).
inline UINT& self_destroy_on()
{
    static UINT s_message = 0;
    return s_message;
}

inline LRESULT CALLBACK SelfDestroyingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == self_destroy_on()) {
        self_destroy_on() = 0;
        DestroyWindow(hwnd);
        return message == WM_MOUSEACTIVATE ? MA_ACTIVATE : 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

inline HWND create_self_destroying(DWORD style, int x, int y, int width, int height)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = SelfDestroyingProc;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "SelfDestroying";
    RegisterClass(&wc);
    return CreateWindow("SelfDestroying", "x", style, x, y, width, height, 0, 0, 0, nullptr);
}

// Takes and dispatches every message waiting now; returns how many.
inline int pump_messages()
{
    MSG msg;
    int count = 0;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

} // namespace user_tests
