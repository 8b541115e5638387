// The object controls' seams (see control_seams.h). Field procedures, the
// grid and drag records do not exist yet, so each answers as "nothing to
// say".
#include "controls/control_seams.h"

int validate_object_on_leave(HWND, HGLOBAL, HWND) { return 1; }
int run_evaluation_procedures(HWND, LPCSTR) { return 0; }
int grid_set_selection_font(HWND, HFONT) { return 0; }
void begin_object_drag(HWND, LPCSTR, HWND, POINT) {}
