// The form window's seams (see form_window_seams.h): there is no DDE
// client or data access to reach yet, so there is nothing to release.
#include "shell/form_window_seams.h"

int ensure_dde_system_window(HWND) { return 0; }
void end_form_dde_links(HWND) {}
void terminate_all_dde_conversations() {}

void free_form_panels(HWND, int) {}
void dbf_close_all() {}
void dbf_close_all_indexes() {}
