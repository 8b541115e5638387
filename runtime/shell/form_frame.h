// The frame services of form windows: the menu bar a form defines in its
// menu text, MDI clients of forms that are MDI frames and the zoom outline
// of popups. Until the layer has MDI client windows a form gets no client.
#pragma once

#include "win/types.h"
#include "win/user.h"

// The menu bar built from the form's menu text (form_menus.cpp); 0 when the
// form has none.
HMENU build_form_menu(HGLOBAL record);
// Creates the MDI client of a form that is an MDI frame (mdi_forms.cpp) and
// returns it; 0 when it cannot be created.
HWND create_mdi_client(HWND form_window);
// Draws the zoom outline on the device context from one rectangle to the
// 10 by 10 square whose corner is the centre of both (steps_in steps,
// trail_in outlines) and on to the other (steps_out, trail_out); the device
// is left as it was (zoom_effect.cpp).
void zoom_between_rects(HDC hdc, const RECT& from, const RECT& to, int steps_in, int trail_in, int steps_out,
                        int trail_out);
// Puts the menu on the window and destroys the one it had.
void replace_window_menu(HWND window, HMENU menu);
