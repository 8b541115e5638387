// The painter's seams (see painting_seams.h). The value layout of Data
// Fields does not exist yet, so it answers as "none"; object controls are
// made by their own piece.
#include "shell/painting_seams.h"

#include "controls/controls.h"

HWND create_object_control(FormObject& object, HWND form_window, const RECT& device_rect)
{
    return create_object_control(object, form_window, device_rect, FALSE);
}
HFONT layout_field_value(HDC, FieldValue&, HGLOBAL, RECT*, RECT*) { return 0; }
HeapBlock field_display_text(const FieldValue&) { return 0; }
