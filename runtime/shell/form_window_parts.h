// What the form window's files share among themselves: the state block's
// life, the release of a form's modules, and the few values every opening
// path computes.
#pragma once

#include "win/types.h"

// A new movable, shareable, zero-filled FormWindowState; 0 when memory is
// short.
HGLOBAL new_form_state();
// Frees the ten module blocks of the window's state (the variables area of
// its own module is unlocked first) and, when panels belong to the form,
// the panels; the handles are cleared.
void release_form_modules(HWND form_window);
// Frees the window's Edit Box text block and its state block; word 4
// becomes 0.
void release_form_state(HWND form_window);
// Sends the window WM_SIZE (SIZE_RESTORED) with its client size, so that
// it lays out what it holds.
void send_client_size(HWND form_window);
// The instance of a window (the program's own for none).
HINSTANCE window_instance(HWND window);
// Copies the form's caption (the NUL-terminated text at the start of the
// record) into the buffer; an empty text without a record.
void copy_form_caption(HGLOBAL record, char (&caption)[41]);
// A rectangle in a window's client coordinates in screen coordinates.
RECT client_to_screen(HWND window, const RECT& r);
// The zoom outline on the screen from one rectangle to the other, with
// `steps_in` steps to the centre and `steps_out` out, a trail of 8 each.
void draw_screen_zoom(const RECT& from, const RECT& to, int steps_in, int steps_out);
