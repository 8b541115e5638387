// The answers of the object controls for what this build does not have
// (see not_available.h and controls.h).
#include "controls/not_available.h"

int validate_object_on_leave(HWND, HGLOBAL, HWND) { return 1; }
int run_evaluation_procedures(HWND, LPCSTR) { return 0; }
