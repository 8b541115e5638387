// The source control's selection before the editor inserts or searches.
#pragma once

#include "windows.h"

// When no Find or Replace box is open the source gets the focus; a
// selection that is not empty becomes an empty one at its end (or start).
// Both return the selection before the call (EM_GETSEL's value).
DWORD collapse_selection_to_end();
DWORD collapse_selection_to_start();
