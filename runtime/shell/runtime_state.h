// Process-wide state of the runtime shell: one copy per running instance.
// Start-up fills it; the rest of the runtime reads it.
#pragma once

#include "win/types.h"

// LOGPIXELSX and LOGPIXELSY of the screen, kept at start-up. Every twips
// conversion of the runtime uses them (x values with the first, y values with
// the second).
extern WORD screen_dpi_x;
extern WORD screen_dpi_y;

// The two HEAPWARD heaps: heap 1 holds object names and the small strings of
// the runtime, heap 2 the data panels of data access. Both live from the
// creation of the main window to shutdown.
extern HANDLE main_heap;
extern HANDLE aux_heap;
