// Messages of the runtime that scripts cause, shown by their string id.
#pragma once

#include "win/types.h"

inline constexpr UINT message_not_enough_memory = 518;

// Loads string `id` (at most 80 characters) from the string table of the
// window's instance (the program's when window is 0), falling back to the
// runtime's own text of that id, and shows it task-modal with the stop icon,
// without owner and without caption text.
void message_box_by_id(HWND window, UINT id);
