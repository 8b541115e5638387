// Data access's answers for the pieces this build does not have: data
// panels, dBASE tables and the date conversion of sessions (see
// data_access.h).
#include "data/data_access.h"

int track_panel_focus(WORD, HWND, WORD) { return 1; }
int note_bound_object_changed(WORD, HWND, WORD, int) { return 0; }
void free_form_panels(HWND, int) {}
void dbf_close_all() {}
void dbf_close_all_indexes() {}
void session_date_to_display(int, int, char*) {}
