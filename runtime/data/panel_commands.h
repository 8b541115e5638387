// The panel commands that the FORM actions run on panel 1 of a form window,
// which the statement option of FORMUPDATE, FORMDELETE and FORMINSERT
// brackets. Data panels are not available in this build
// (not_available.cpp): each reports so and answers 0.
#pragma once

#include "win/types.h"

int panel_form_update(HWND form_window);
int panel_form_delete(HWND form_window);
int panel_form_insert(HWND form_window);
