// What the shell answers for the pieces this build does not have: DDE
// conversations. Each answer is the one its callers take as "nothing
// there": no window, nothing taken, nothing to release.
#pragma once

#include "win/types.h"

// ---- DDE: not available in this build

// The hidden parent of a form's conversation windows, made a child of the
// form window when none exists: 1 when the parent exists. Answers 0.
int ensure_dde_system_window(HWND form_window);
// Ends the conversations with an active advise that the form owns; every
// conversation, when the last form window goes. There are none.
void end_form_dde_links(HWND form_window);
void terminate_all_dde_conversations();
