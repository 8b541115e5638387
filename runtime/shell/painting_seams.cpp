// The painter's seams (see painting_seams.h). Object controls and the value
// layout of Data Fields do not exist yet, so each answers as "none".
#include "shell/painting_seams.h"

HWND create_object_control(FormObject&, HWND, const RECT&) { return 0; }
HFONT layout_field_value(HDC, FieldValue&, HGLOBAL, RECT*, RECT*) { return 0; }
HeapBlock field_display_text(const FieldValue&) { return 0; }
