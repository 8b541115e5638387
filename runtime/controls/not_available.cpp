// The answers of the object controls for what this build does not have
// (see not_available.h and controls.h).
#include "controls/not_available.h"

int validate_object_on_leave(HWND, HGLOBAL, HWND) { return 1; }
int run_evaluation_procedures(HWND, LPCSTR) { return 0; }
int grid_set_selection_font(HWND, HFONT) { return 0; }
int grid_cell_at_point(HWND, POINT, WORD*, WORD*) { return 0; }
COLORREF grid_set_selection_color(HWND, COLORREF, int) { return 0; }
