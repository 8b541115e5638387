// Host input as the window manager receives it, before it becomes messages.
//
// Backends and the injection calls add events here; the queue turns the
// oldest into a message when it is taken (take_input_message), so that the
// capture, focus and windows of that moment decide where it goes.
#pragma once

#include "display/display_control.h"
#include "win/types.h"

namespace platform {

void queue_mouse_move(int x, int y);
void queue_mouse_button(MouseButton button, bool is_down);
void queue_key(BYTE virtual_key, bool is_down);
void queue_char(BYTE ch);

// Where the mouse is now (screen coordinates), queued moves included.
POINT mouse_position();

} // namespace platform
