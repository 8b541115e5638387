// The sub-query form "sqlsquer" and the nested query window that writes a
// sub-query's text.
#pragma once

#include "win/types.h"

#include <cstdint>

// Opens "sqlsquer" for the grid's current cell, handing over the caller,
// the cell's text, row and column, the grid's name and the caller's list of
// sub-query texts; nothing happens when the grid has no current cell.
void open_subquery_form(HWND caller, const char* grid);
// Opens the form (a query window) in sub-query mode: it returns its request
// into the window's receiving object, which the mode REPLACE_LIST empties
// first.
void open_subquery_editor(HWND window, const char* receiving_object, const char* form_name, int16_t mode);
