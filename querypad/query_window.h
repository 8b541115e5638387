// What the query window offers the code of its slots and joins.
#pragma once

#include "win/types.h"

#include <cstdint>

// Unless a condition editor is open already ("condeditor" holds its
// window), the window is handed over in form-window slot 7 and the editor
// "sqlbool" opens at the button.
void open_condition_editor(HWND window, int16_t button_id);
