// Pixels of a window's client area on the display, from a capture of the
// top-level window: the capture holds the frame and caption too, so client
// coordinates are moved by the client area's offset inside the window.
#pragma once

#include "display/display_control.h"
#include "win/user.h"

#include <cstdint>
#include <vector>

// How many pixels of the colour (0x00RRGGBB) lie in the rectangle of the
// top-level window's client area; the window is updated first. -1 when it
// cannot be captured.
inline int count_client_pixels(HWND window, const RECT& area, uint32_t colour)
{
    UpdateWindow(window);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!platform::capture_window_pixels(window, &pixels, &width, &height))
        return -1;
    RECT frame;
    GetWindowRect(window, &frame);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    int dx = client.x - frame.left, dy = client.y - frame.top;
    int found = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            found += (pixels[static_cast<size_t>(y + dy) * width + x + dx] & 0xFFFFFF) == colour;
    return found;
}
