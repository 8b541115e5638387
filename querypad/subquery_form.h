// The sub-query form "sqlsquer" and the nested query window that writes a
// sub-query's text.
#pragma once

#include "win/types.h"

#include <cstdint>

// What a query window opened as a sub-query editor is handed: the window
// that waits for its request (a form-window slot), the name of that
// window's object that receives it (a string slot) and the return mode (a
// word slot).
inline constexpr int RETURN_WINDOW_SLOT = 5;
inline constexpr int RECEIVING_OBJECT_SLOT = 5;
inline constexpr int RETURN_MODE_SLOT = 9;

// Opens "sqlsquer" for the grid's current cell, handing over the caller,
// the cell's text, row and column, the grid's name and the caller's list of
// sub-query texts; nothing happens when the grid has no current cell.
void open_subquery_form(HWND caller, const char* grid);
// Opens the form (a query window) in sub-query mode: it returns its request
// into the window's receiving object, which the mode REPLACE_LIST empties
// first.
void open_subquery_editor(HWND window, const char* receiving_object, const char* form_name, int16_t mode);
