// Where the table slots and join links reach the condition editor and the
// query window's aggregate objects, and where the windows that build a
// request hand it to the window waiting for it.
#pragma once

#include "win/types.h"

// The open condition editor follows the slot (or, with none open, the
// window remembers the slot for it).
void sync_condition_editor(HWND window, int slot);
// "grcond" and "having" shown while a result expression holds an aggregate
// call, hidden otherwise.
void update_aggregate_objects(HWND window);
// At a window's open: the window that waits for its request, the object
// that receives it and the return mode, as the sub-query form handed them
// over, into "returnwind", "returnedit" and "returnmode" (a window opened
// otherwise gets "0"); the hand-over slots are cleared.
void store_return_target(HWND window);
// The request's lines onto the end of the waiting window's receiving
// object, which return mode -4 empties first: 1, and the request is not to
// be run. 0 when no window waits (or it is gone) or no object receives.
int return_request_to_caller(HWND window, const char* request);
