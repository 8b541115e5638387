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

// The last key that went down in the messages taken so far (a repeat does
// not count); 0 before any.
BYTE last_key_pressed();
// The keys pressed so far count for nothing more: a menu loop that ended on
// Alt keeps the release of that Alt from opening the menu again.
void forget_key_press();

// Runs the input driver, if one is set (display_control.h), before a wait
// for messages: the milliseconds the wait may last, negative without limit.
int run_input_driver();

// Where the mouse is now (screen coordinates), queued moves included.
POINT mouse_position();

} // namespace platform
