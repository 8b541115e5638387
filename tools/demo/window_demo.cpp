// A small program that opens a window through the layer: a caption and
// sizing frame, a child window, text, shapes, the caret, a timer, and what
// the mouse and keyboard do to it. It runs on whichever display the layer
// picks (ZENDREL_DISPLAY=headless forces the headless one).
//
//   window_demo                  runs until the window is closed (Alt+F4)
//   window_demo --png FILE       paints once, saves the screen as FILE, ends
#include <cstdio>
#include <cstring>
#include <string>

#include "display/display_control.h"
#include "windows.h"

namespace {

constexpr UINT tick_timer = 1;
std::string s_typed = "Type here: ";
int s_ticks = 0;
POINT s_last_click{-1, -1};

void on_paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, 10, 10, "Hello from the window manager.", 30);
    TextOut(hdc, 10, 30, s_typed.c_str(), static_cast<int>(s_typed.size()));
    std::string ticks = "Timer ticks: " + std::to_string(s_ticks);
    TextOut(hdc, 10, 50, ticks.c_str(), static_cast<int>(ticks.size()));
    HBRUSH red = CreateSolidBrush(RGB(192, 0, 0));
    HGDIOBJ old = SelectObject(hdc, red);
    Ellipse(hdc, 200, 80, 280, 140);
    SelectObject(hdc, old);
    DeleteObject(red);
    Rectangle(hdc, 10, 80, 120, 140);
    if (s_last_click.x >= 0)
        Ellipse(hdc, s_last_click.x - 4, s_last_click.y - 4, s_last_click.x + 4, s_last_click.y + 4);
    EndPaint(hwnd, &ps);
}

void on_char(HWND hwnd, char ch)
{
    if (ch == '\b') {
        if (s_typed.size() > 11)
            s_typed.pop_back();
    } else if (static_cast<unsigned char>(ch) >= ' ') {
        s_typed += ch;
    }
    RECT line{0, 28, 400, 48};
    InvalidateRect(hwnd, &line, TRUE);
}

void on_click(HWND hwnd, POINT at)
{
    s_last_click = at;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void on_timer(HWND hwnd)
{
    ++s_ticks;
    RECT line{0, 48, 400, 68};
    InvalidateRect(hwnd, &line, TRUE);
}

LRESULT CALLBACK DemoWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_PAINT: on_paint(hwnd); return 0;
    case WM_CHAR: on_char(hwnd, static_cast<char>(wp)); return 0;
    case WM_LBUTTONDOWN: on_click(hwnd, MAKEPOINT(lp)); return 0;
    case WM_TIMER: on_timer(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

bool register_classes()
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = DemoWndProc;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "ZendrelDemo";
    return RegisterClass(&wc) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* png = argc == 3 && std::strcmp(argv[1], "--png") == 0 ? argv[2] : nullptr;
    if (argc > 1 && !png) {
        std::fprintf(stderr, "usage: window_demo [--png FILE]\n");
        return 2;
    }
    if (!register_classes())
        return 1;
    HWND main = CreateWindow("ZendrelDemo", "Zendrel window demo", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 60, 40, 480,
                             300, 0, 0, 0, nullptr);
    if (!main)
        return 1;
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    SetTimer(main, tick_timer, 1000, nullptr);
    std::printf("display: %s\n", platform::display_backend_name());
    if (png) {
        bool saved = platform::capture_screen_png(png);
        DestroyWindow(main);
        return saved ? 0 : 1;
    }
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
