// The import table of the spreadsheet grid (see grid_library.h).
#include "controls/grid_library.h"

const GridLibrary znldll_grid_library = {
#define X(entry, ordinal, function) function,
    FOR_EACH_GRID_IMPORT(X)
#undef X
};

GridLibrary grid_library = znldll_grid_library;
