// What the tests of the sample application's runs share: pumping the queue,
// the colour at a client point of a form and mouse input there.
#pragma once

#include "display/display_control.h"
#include "win/user.h"

#include <cstdint>
#include <vector>

inline void pump()
{
    MSG message{};
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

// The colour at a client point of a top-level window, as 0x00RRGGBB.
inline uint32_t client_pixel(HWND hwnd, int x, int y)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!platform::capture_window_pixels(hwnd, &pixels, &width, &height))
        return 0xFFFFFFFF;
    POINT point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(hwnd, &point);
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    return pixels[static_cast<size_t>((point.y - frame.top) * width + (point.x - frame.left))];
}

// The mouse moved to a client point, then the left button pressed or let
// go there when asked.
inline void mouse_at(HWND hwnd, int x, int y)
{
    POINT point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(hwnd, &point);
    platform::inject_mouse_move(point.x, point.y);
    pump();
}
inline void button_at(HWND hwnd, int x, int y, bool is_down)
{
    mouse_at(hwnd, x, y);
    platform::inject_mouse_button(platform::MouseButton::Left, is_down);
    pump();
}
inline void click(HWND hwnd, int x, int y)
{
    button_at(hwnd, x, y, true);
    button_at(hwnd, x, y, false);
}
