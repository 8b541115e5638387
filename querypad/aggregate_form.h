// The aggregate form "sqlagf" as the query window opens it.
#pragma once

#include "win/types.h"

#include <cstdint>

// When the current row of the window's "resultable" is its expression row,
// "sqlagf" opens as a modal popup at the button, with the window as its
// caller; otherwise nothing happens.
void open_aggregate_form(HWND window, int16_t button_id);
