// The other program of the window-manager tests: a real window of class
// "PeerUser" (title "Peer User") with its message loop, answering the
// messages of peer_protocol.h that these tests use.
//   desktop_user_peer          prints "ready" and serves
//   desktop_user_peer greet    first sends echo(1, 2) to the "DesktopTest"
//                              window and posts it the result as posted_reply
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "peer_protocol.h"
#include "win/controls.h"
#include "win/user.h"

namespace {
// A nested message loop, as a modal dialog runs, until a timer ends it.
LRESULT modal_wait(HWND hwnd)
{
    SetTimer(hwnd, 9, 1500, nullptr);
    MSG m;
    while (GetMessage(&m, 0, 0, 0) && !(m.message == WM_TIMER && m.wParam == 9))
        DispatchMessage(&m);
    KillTimer(hwnd, 9);
    return 77;
}

// A program busy with messages of its own: each step posts the next.
std::chrono::steady_clock::time_point s_busy_until;

LRESULT busy_step(HWND hwnd)
{
    if (std::chrono::steady_clock::now() < s_busy_until)
        PostMessage(hwnd, peer::busy_step, 0, 0);
    return 0;
}

HWND control_window(HWND parent, WPARAM kind)
{
    const struct {
        const char* class_name;
        DWORD style;
    } controls[] = {
        {"ListBox", 0},
        {"ComboBox", CBS_DROPDOWN},
        {"Edit", ES_MULTILINE},
        {"ListBox", LBS_OWNERDRAWFIXED},
    };
    if (kind >= std::size(controls))
        return 0;
    return CreateWindow(controls[kind].class_name, "", WS_CHILD | controls[kind].style, 0, 0, 100, 100, parent,
                        static_cast<HMENU>(10 + kind), 0, nullptr);
}

LRESULT CALLBACK PeerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (msg) {
    case peer::echo: return wparam * 2 + lparam;
    case peer::call_back: return SendMessage(wparam, peer::echo, 21, lparam) + 1000;
    case peer::post_back: return PostMessage(wparam, peer::posted_reply, 7, lparam);
    case peer::count_broadcast: return 0;
    case peer::hang:
        for (;;)
            pause();
    case peer::quit: PostQuitMessage(0); return 0;
    case peer::show_window: return ShowWindow(hwnd, wparam ? SW_SHOW : SW_HIDE);
    case peer::modal_wait: return modal_wait(hwnd);
    case peer::keep_busy:
        s_busy_until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        return busy_step(hwnd);
    case peer::busy_step: return busy_step(hwnd);
    case peer::child_window: return CreateWindow("PeerUser", "", WS_CHILD, 0, 0, 5, 5, hwnd, 5, 0, nullptr);
    case peer::control_window: return control_window(hwnd, wparam);
    case peer::active_window: return GetActiveWindow();
    case peer::minimize: return ShowWindow(hwnd, SW_MINIMIZE);
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}
} // namespace

int main(int argc, char** argv)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = PeerProc;
    wc.lpszClassName = "PeerUser";
    if (!RegisterClass(&wc) || !CreateWindow("PeerUser", "Peer User", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr))
        return 2;
    if (argc > 1 && std::strcmp(argv[1], "greet") == 0) {
        HWND starter = FindWindow("DesktopTest", nullptr);
        PostMessage(starter, peer::posted_reply, 0, SendMessage(starter, peer::echo, 1, 2));
    }
    std::printf("ready\n");
    std::fflush(stdout);
    MSG m;
    while (GetMessage(&m, 0, 0, 0))
        DispatchMessage(&m);
    return 0;
}
