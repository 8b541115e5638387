// The program of the display tests (the session tests and the pointer tests).
//   session_peer agree|refuse|busy|raise [X Y]
//                               shows a window (at X, Y; 10, 10 without
//                               them) that answers the question of
//                               the session's end so (busy: never runs its
//                               message loop, it spins; raise: agrees, and
//                               brings its window to the top at each
//                               SIGUSR1, then reports "raised"; paint:
//                               agrees, and paints its window over and
//                               over, each time in another colour and
//                               width; late: agrees, and makes its window
//                               only at SIGUSR1, once it has reported
//                               "opened <display backend>" with the display
//                               open), and reports on stdout:
//                               "ready <display backend>" once the window is
//                               shown (it holds a shareable block),
//                               "query", "end <wParam>" for each message of
//                               the session's end, "key <virtual key>" for
//                               each key that goes down (M opens a popup
//                               menu, T retitles the window "Caf\xE9 Peer"
//                               in Windows-1252, N minimizes it, H has it
//                               report "move <x> <y>" for each pointer
//                               move), "command <id>" for each menu
//                               command (its menu bar's File menu holds
//                               Item, id 1), and "quit" after its loop
#include <csignal>
#include <cstdio>
#include <cstring>

#include "display/display_control.h"
#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/menus.h"
#include "win/modules.h"
#include "win/user.h"

namespace {

bool s_agrees = true;
bool s_paints_on = false;
bool s_tells_moves = false;
volatile std::sig_atomic_t s_raise_asked = 0;

// The signal only marks the wish; a timer of the loop acts on it.
void ask_raise(int) { s_raise_asked = 1; }

volatile std::sig_atomic_t s_may_go_on = 0;
void let_go_on(int) { s_may_go_on = 1; }

// With the display open and no window made yet, waits for SIGUSR1.
void open_display_and_wait()
{
    sigset_t usr1, before;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigprocmask(SIG_BLOCK, &usr1, &before);
    std::signal(SIGUSR1, let_go_on);
    std::printf("opened %s\n", platform::display_backend_name());
    std::fflush(stdout);
    while (!s_may_go_on)
        sigsuspend(&before);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void report(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void on_key_down(HWND hwnd, WPARAM virtual_key)
{
    char line[32];
    std::snprintf(line, sizeof line, "key %u", static_cast<unsigned>(virtual_key));
    report(line);
    if (virtual_key == 'T')
        SetWindowText(hwnd, "Caf\xE9 Peer");
    if (virtual_key == 'H')
        s_tells_moves = true;
    if (virtual_key == 'N')
        ShowWindow(hwnd, SW_MINIMIZE);
    if (virtual_key != 'M')
        return;
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, "&Item");
    RECT r;
    GetWindowRect(hwnd, &r);
    TrackPopupMenu(menu, 0, r.left + 20, r.bottom - 20, 0, hwnd, nullptr);
    DestroyMenu(menu);
}

void report_move(LPARAM at)
{
    if (!s_tells_moves)
        return;
    char line[32];
    std::snprintf(line, sizeof line, "move %d %d", static_cast<int16_t>(LOWORD(at)), static_cast<int16_t>(HIWORD(at)));
    report(line);
}

void report_command(WPARAM id)
{
    char line[32];
    std::snprintf(line, sizeof line, "command %u", static_cast<unsigned>(id));
    report(line);
}

// Paints the whole window in the next colour and asks for the next paint at
// once: the program spends its time drawing.
void paint_again(HWND hwnd)
{
    static BYTE s_shade = 0;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH brush = CreateSolidBrush(RGB(s_shade, 255 - s_shade, s_shade / 2));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    s_shade = static_cast<BYTE>(s_shade + 37);
    RECT w;
    GetWindowRect(hwnd, &w);
    SetWindowPos(hwnd, 0, 0, 0, w.right - w.left + (s_shade & 1 ? 1 : -1), w.bottom - w.top, SWP_NOMOVE | SWP_NOZORDER);
    InvalidateRect(hwnd, nullptr, FALSE);
}

HMENU make_menu_bar()
{
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1, "&Item");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, static_cast<UINT>(file), "&File");
    return bar;
}

LRESULT CALLBACK SessionProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (msg) {
    case WM_QUERYENDSESSION: report("query"); return s_agrees;
    case WM_ENDSESSION: report(wparam ? "end 1" : "end 0"); return 0;
    case WM_KEYDOWN: on_key_down(hwnd, wparam); return 0;
    case WM_COMMAND: report_command(wparam); return 0;
    case WM_MOUSEMOVE: report_move(lparam); return 0;
    case WM_TIMER:
        if (s_raise_asked) {
            s_raise_asked = 0;
            BringWindowToTop(hwnd);
            report("raised");
        }
        return 0;
    case WM_PAINT:
        if (!s_paints_on)
            break;
        paint_again(hwnd);
        return 0;
    case WM_CLOSE:
        report("close");
        if (s_agrees)
            break;
        return 0; // drawing nothing: a refusal alone must leave it on the screen
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

} // namespace

int WINAPI SessionPeerMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    char answer[16] = {};
    int x = 10, y = 10;
    std::sscanf(command_line, "%15s %d %d", answer, &x, &y);
    s_agrees = std::strcmp(answer, "refuse") != 0;
    s_paints_on = std::strcmp(answer, "paint") == 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = SessionProc;
    wc.hInstance = instance;
    wc.lpszClassName = "SessionPeer";
    if (!RegisterClass(&wc))
        return 2;
    if (std::strcmp(answer, "late") == 0)
        open_display_and_wait();
    // A painting window is large, so that most of its time goes in drawing.
    int width = s_paints_on ? 600 : 200, height = s_paints_on ? 400 : 100;
    HWND hwnd = CreateWindow("SessionPeer", "Session Peer", WS_OVERLAPPEDWINDOW, x, y, width, height, 0,
                             make_menu_bar(), instance, nullptr);
    if (!hwnd)
        return 2;
    // A block that other programs could lock: the desktop must not keep it
    // once the program has ended.
    if (!GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 64))
        return 2;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    std::printf("ready %s\n", platform::display_backend_name());
    std::fflush(stdout);
    if (std::strcmp(answer, "raise") == 0) {
        std::signal(SIGUSR1, ask_raise);
        SetTimer(hwnd, 1, 20, nullptr);
    }
    if (std::strcmp(answer, "busy") == 0)
        for (volatile bool spinning = true; spinning;) {
        }
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    report("quit");
    return static_cast<int>(m.wParam);
}

int main(int argc, char** argv) { return run_win_main(argc, argv, SessionPeerMain); }
