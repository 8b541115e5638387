// The steps around statements that change the database, on SQL session 1:
// a session of the catalog kind (9) commits and rolls back by its own
// messages; any other session runs the profile's line 3 after a change and
// its line 4 after a failed one, when the profile has them.
#pragma once

#include "win/types.h"

// The step before and after a change: commit on kind 9, else profile line 3.
void run_change_step(HWND window);
// The step after a failed statement: rollback on kind 9, else profile line 4.
void run_failure_step(HWND window);
