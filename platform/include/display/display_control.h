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

// A driver of the program's input from inside the program (a test's
// steps): GetMessage and WaitMessage call it each time they are about to
// wait for messages, so that input it injects there is taken at once, also
// inside the modal loops of message boxes and dialogs, where a timer of the
// driver would come only once a clock tick. It returns how many
// milliseconds the loop may wait before it is called again: 0 after it
// injected something, negative for as long as no message comes. Null
// removes it; the one set before is returned.
using InputDriver = int (*)();
InputDriver set_input_driver(InputDriver driver);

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
