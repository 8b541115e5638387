// Process-wide state of the runtime shell: one copy per running instance.
// Start-up fills it; the rest of the runtime reads it.
#pragma once

#include "win/types.h"

#include <cstddef>

// 1 while the runtime runs under the debugger.
extern WORD debug_mode;

// The application file currently open: a run file or form file name, or
// empty; 79 characters and the NUL.
inline constexpr size_t APPLICATION_NAME_SIZE = 80;
extern char application_file_name[APPLICATION_NAME_SIZE];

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
