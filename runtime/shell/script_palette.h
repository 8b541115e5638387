// The fixed palette of colour indexes that scripts and table cells use.
#pragma once

#include "win/types.h"

// The colour of index 1 to 15; black for any other index.
COLORREF color_index_to_rgb(int index);
