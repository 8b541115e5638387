// The editor's start: one editor per user, the frame with its three edit
// controls, and the message loop that serves the modeless boxes and the
// accelerators.
#pragma once

#include "windows.h"

// Mode 0 of the command line: with a previous editor instance its window
// comes forward and this one ends (with 0). Otherwise the system library is
// bound (its absence is shown, naming it, and ends the program with 1), the
// frame is made on the pending name (`command_line_name`, 128 bytes) and
// runs until it is closed. The exit code: WM_QUIT's, 1 when the frame could
// not be made.
int run_editor(HINSTANCE instance, HINSTANCE previous, const char* command_line_name, int show);

// The frame made and shown, the library already bound: the frame, or 0
// when it or one of its controls could not be made (the frame is then
// destroyed and the library freed).
HWND start_editor(HINSTANCE instance, HINSTANCE system_library, const char* command_line_name, int show);
// What the loop does with one message: the Find or Replace box and the
// Syntax box take theirs, then the accelerators, then it is dispatched.
void dispatch_editor_message(MSG* message);
