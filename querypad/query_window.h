// What the query window offers the code of its slots and joins, and the
// steps of its own handler.
#pragma once

#include "win/types.h"

#include <cstdint>

// Unless a condition editor is open already ("condeditor" holds its
// window), the window is handed over in form-window slot 7 and the editor
// "sqlbool" opens at the button.
void open_condition_editor(HWND window, int16_t button_id);

// At the open: the return target kept, and in sub-query mode the objects
// of reports, compute rows and views hidden and "exec" reading
// "Insert subq".
void open_query_window(HWND window);
// Every slot, result column, join, option, sub-query and the request
// emptied.
void new_query(HWND window);
// The request run in the result window, or handed to the window that
// waits for it; a warning first when the slots' tables are not all joined.
void execute_query(HWND window);
