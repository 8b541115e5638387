// Focus, activation and capture.
#pragma once

#include "user/window.h"

namespace platform {

// Makes top (a top-level window) the active window, sending WM_NCACTIVATE
// and WM_ACTIVATE to the old and the new one; `by_click` gives WA_CLICKACTIVE.
void activate_window(HWND top, bool by_click);

// Another program gave the activation up for this program's window hwnd
// (desktop_hand_activation_on): it becomes active, with the host's keyboard
// focus, unless it cannot take it or this program has an active window.
void activate_handed_on(HWND hwnd);

// w is being hidden, destroyed or minimized: focus, activation and capture
// leave it and its children (activation passes to the next visible
// top-level window; a minimized window that none takes it from stays
// active).
void window_leaves_input(Window& w, bool is_minimized = false);

// w is being disabled: the capture and the focus leave it (a child's focus
// goes to its parent), but a top-level window keeps the activation, as the
// owner of a message box or modal dialog does until the box comes up; no
// other window, and no other program's, takes it meanwhile.
void window_disabled(Window& w);

// The program made top active of its own accord: a shown top-level window
// comes in front of other programs' windows on the screen and takes the
// host's keyboard, also when it was this program's active window already,
// since another program's window may have taken the keyboard meanwhile.
void bring_to_front_on_screen(HWND top);

} // namespace platform
