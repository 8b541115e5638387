// Control of the display from outside the programs' own code: which backend
// runs, input injected as if it came from the host's mouse and keyboard, and
// captures of what windows show. Tests use it on the headless display; it
// works the same with a host screen.
#pragma once

#include <cstdint>
#include <vector>

#include "win/types.h"

namespace platform {

enum class MouseButton { Left, Right, Middle };

// "headless" or "sdl2".
const char* display_backend_name();

// Input, in screen coordinates; it joins the queue's input in order.
void inject_mouse_move(int x, int y);
void inject_mouse_button(MouseButton button, bool is_down);
void inject_key(BYTE virtual_key, bool is_down);
// A character typed that no key of the layout gives (arrives as WM_CHAR).
void inject_char(BYTE ch);

// The pixels of a top-level window (0x00RRGGBB rows, top first); false when
// hwnd is no top-level window of this program.
bool capture_window_pixels(HWND hwnd, std::vector<uint32_t>* pixels, int* width, int* height);
// The whole screen: the desktop (its background and what screen DCs drew on
// it) with the visible top-level windows on it in z-order.
void capture_screen_pixels(std::vector<uint32_t>* pixels, int* width, int* height);
// The same as PNG files; false when the file cannot be written.
bool capture_window_png(HWND hwnd, const char* path);
bool capture_screen_png(const char* path);

} // namespace platform
