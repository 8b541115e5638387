// Showing the table-information form for an entry of a table list.
#pragma once

#include "win/types.h"

#include <cstdint>

// A double click on the list, or a drop of it onto the object "info", with
// a current entry: the entry's first field is handed over and
// "sqltinfo" opens as a popup at the object with the id. 1 when it opened;
// other events do nothing.
int show_table_info_from_list(HWND window, const char* list, int16_t id, WORD event, const char* first);
