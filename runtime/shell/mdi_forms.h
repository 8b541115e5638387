// MDI forms: a form whose options make it an MDI frame keeps an "mdiclient"
// child, and forms opened from it as MDI children live in that client.
// These functions give form windows their default processing and carry out
// the arranging and closing of MDI children that actions and the C API ask
// for.
#pragma once

#include "win/mdi.h"
#include "win/user.h"
#include "win/types.h"

// Sends WM_MDICREATE to the client; the new child, 0 on failure.
HWND send_mdi_create(HWND client, const MDICREATESTRUCT* create);

// True for a WS_CHILD window whose parent is an "mdiclient" (the class name
// compared without regard to case).
bool is_mdi_child(HWND window);

// The default processing of every form window: the frame's default with the
// window's MDI client when it has one; the MDI child's default for a WS_CHILD
// window whose parent is an "mdiclient"; else DefWindowProc.
LRESULT default_form_proc(HWND form_window, UINT message, WPARAM wparam, LPARAM lparam);

// WM_MDICASCADE, WM_MDITILE, WM_MDIICONARRANGE or WM_MDIGETACTIVE for the
// children of a form window. With an MDI client the message goes to it; the
// result is the active child for WM_MDIGETACTIVE, else 1. Without one,
// WM_MDIICONARRANGE arranges the window's own minimized children (1 when it
// did); anything else gives 0, as does a window that is none.
WORD arrange_mdi_children(HWND form_window, UINT message);

// A message for the MDI client of a form window: WM_MDIDESTROY with wParam
// not 0 closes the active child (0 when there is none), with wParam 0 every
// child; any other message goes to the client with the wParam and lParam 0.
// Returns 1; 0 when the window or its MDI client is missing.
int send_mdi_message(HWND form_window, UINT message, WPARAM wparam);

// Sends WM_SYSCOMMAND SC_CLOSE once to every child of the client that has
// no owner (owned children are the icon titles of minimized children). A
// child that refuses stays open; the others still close.
void close_all_mdi_children(HWND client);

// TRUE when the MDI client of the active form window took the message as a
// system-menu accelerator; the message loop then neither translates nor
// dispatches it.
BOOL translate_mdi_message(const MSG* message);
