// The focus services' seams (see focus_seams.h).
#include "shell/focus_seams.h"

int find_named_object(HWND, LPCSTR) { return -1; }
int track_panel_focus(WORD, HWND, WORD) { return 1; }
void open_field_editor(HWND, int) {}
