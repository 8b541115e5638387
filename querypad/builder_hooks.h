// Where the table slots and join links reach the condition editor and the
// query window's aggregate objects. Each does nothing until the form it
// serves has its handler.
#pragma once

#include "win/types.h"

// The open condition editor follows the slot (or, with none open, the
// window remembers the slot for it).
void sync_condition_editor(HWND window, int slot);
// "grcond" and "having" shown while a result expression holds an aggregate
// call, hidden otherwise.
void update_aggregate_objects(HWND window);
