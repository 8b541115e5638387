// What the object controls answer for what this build does not have: the
// Control procedures of fields (the answers that the shell also asks for
// are declared in controls.h).
#pragma once

#include "controls/controls.h"

#include "win/types.h"

// Whether the field whose control is `control` may be left (its Control
// procedure and range check agree); 0 refuses. Fields have no Control
// procedures in this build, so nothing refuses: answers 1.
int validate_object_on_leave(HWND form_window, HGLOBAL record, HWND control);
