// The caret: one per program, owned by a window.
#pragma once

#include "win/types.h"

namespace platform {

// Painting and scrolling take the caret off the screen and put it back.
void hide_caret_for_paint(HWND hwnd);
void show_caret_after_paint(HWND hwnd);
void move_caret_with_scroll(HWND hwnd, int dx, int dy);
// hwnd is being destroyed: its caret goes with it.
void forget_caret(HWND hwnd);

// Blinking, driven by the message loop: milliseconds to the next blink
// (-1: no caret shows), and the blink itself when due.
int caret_time_to_blink();
void caret_tick();

} // namespace platform
