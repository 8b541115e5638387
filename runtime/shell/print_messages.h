// The messages that wait while a print job spools: its abort procedure
// dispatches them, so that the job's dialog and the other windows keep
// answering.
#pragma once

#include "win/types.h"

// Dispatches waiting messages, those of the job's dialog (0: none) through
// IsDialogMessage, until none is left or the cancel flag is set. Returns
// TRUE (go on with the job) unless the flag is set.
BOOL pump_print_messages(HWND dialog, const WORD& cancelled);
