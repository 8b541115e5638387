// The hourglass while a long operation runs.
#pragma once

#include "win/types.h"

// Shows the hourglass; returns the cursor to give back to restore_cursor.
HCURSOR show_wait_cursor();
void restore_cursor(HCURSOR previous);
