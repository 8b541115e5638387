// Injected input and captures of windows (display/display_control.h).
#include "display/display_control.h"

#include <algorithm>

#include "display/display.h"
#include "gdi/surface_png.h"
#include "user/input_events.h"
#include "user/window.h"
#include "win/gdi.h"

namespace platform {

// Injected input goes straight into the window manager's input queue, whichever backend display()
// has picked. Captures read the program's own surfaces, not the host's screen: a window's from its
// surface, the screen's from a staging surface composed anew for each capture.
const char* display_backend_name() { return display().name(); }

void inject_mouse_move(int x, int y) { queue_mouse_move(x, y); }

void inject_mouse_button(MouseButton button, bool is_down) { queue_mouse_button(button, is_down); }

void inject_key(BYTE virtual_key, bool is_down) { queue_key(virtual_key, is_down); }

void inject_char(BYTE ch) { queue_char(ch); }

namespace {
InputDriver s_input_driver = nullptr;
} // namespace

// Returns the driver it replaces, so a caller can put that one back later; nullptr leaves none,
// and run_input_driver then answers -1.
InputDriver set_input_driver(InputDriver driver)
{
    InputDriver before = s_input_driver;
    s_input_driver = driver;
    return before;
}

int run_input_driver() { return s_input_driver ? s_input_driver() : -1; }

bool capture_window_pixels(HWND hwnd, std::vector<uint32_t>* pixels, int* width, int* height)
{
    Window* w = window_of(hwnd);
    // Tested before anything is written, so a failed capture leaves the caller's outputs
    // untouched.
    if (!w || !w->surface || !pixels || !width || !height)
        return false;
    const Surface& s = w->surface->surface;
    *width = s.width;
    *height = s.height;
    pixels->resize(static_cast<size_t>(s.width) * s.height);
    // Copied row by row so that the result is packed whatever the surface's pitch: at width 100,
    // row 2 starts at element 200.
    for (int y = 0; y < s.height; ++y)
        std::copy(s.row(y), s.row(y) + s.width, pixels->begin() + static_cast<ptrdiff_t>(y) * s.width);
    return true;
}

void capture_screen_pixels(std::vector<uint32_t>* pixels, int* width, int* height)
{
    const Surface& screen = *screen_staging_surface();
    RECT all{};
    SetRect(&all, 0, 0, screen.width, screen.height);
    // Must come before the copy below, which reads what this composes.
    compose_screen_area(all);
    *width = screen.width;
    *height = screen.height;
    pixels->resize(static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height));
    for (int y = 0; y < screen.height; ++y)
        std::copy_n(screen.row(y), screen.width, pixels->begin() + static_cast<ptrdiff_t>(y) * screen.width);
}

bool capture_window_png(HWND hwnd, const char* path)
{
    Window* w = window_of(hwnd);
    return w && w->surface && write_surface_png(w->surface->surface, path);
}

bool capture_screen_png(const char* path)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    capture_screen_pixels(&pixels, &width, &height);
    // The copied rows are packed, so the pitch, counted in pixels, equals the width.
    return write_surface_png(Surface{pixels.data(), width, height, width}, path);
}

} // namespace platform
