// Printing the result window's rows with a report description.
#pragma once

#include "win/types.h"

#include <cstdint>

// Asks for a report description ("Report File", "*.ZNF") and, when one was
// chosen, prints the window's "resultable" with it: at most `rows` rows
// (1 to try the layout; 0 is the report engine's 32,000). A cancelled
// dialog prints nothing.
void print_result_table(HWND window, int16_t rows);
