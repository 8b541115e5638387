// What the form window needs from pieces that are not built yet: the DDE
// client, data access (panels and dBASE slots) and the debugger link. Each
// does nothing, or answers as its comment says, until its piece lands; then
// its body calls that piece, and the form window stays as it is.
#pragma once

#include "win/types.h"

// DDE: the hidden parent of the conversation windows, made a child of the
// form window when none exists (1 when the parent exists; 0 while DDE is not
// available); the conversations with an active advise that the form owns;
// every conversation, when the last form window goes.
int ensure_dde_system_window(HWND form_window);
void end_form_dde_links(HWND form_window);
void terminate_all_dde_conversations();

// Data access: the data panels of a form window (full = 1 also removes the
// objects they created); every dBASE table and index slot.
void free_form_panels(HWND form_window, int full);
void dbf_close_all();
void dbf_close_all_indexes();

// The debugger link: script_running() is 1 while a debugged script runs.
#include "script/script.h"
