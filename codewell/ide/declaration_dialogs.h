// The Syntax menu's declaration generators: six modal dialogs that build a
// declaration and insert it at the caret of the source. None checks the
// names against the script.
#pragma once

#include "windows.h"

// Runs the generator of a Syntax command (Method, the two library
// declarations, Record Type, and the record variable, array and constant):
// the selection collapses to its end first and the source has the focus
// after. False for any other command.
bool run_declaration_generator(HWND frame, UINT id);

// Each ends with 1 after inserting its text, with 0 on Cancel. DLLGEN's
// parameter is the command: the DLL or the compiled-module declaration.
BOOL CALLBACK RECORDGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK METHODGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK DLLGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK DIMRECGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK CONSTGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK ARRAYGENDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// The constant's value field limit for the type: LONG 11, INTEGER 6, REAL
// 64, STRING 255 characters.
void set_constant_value_limit(HWND dialog, int type);
// Fits the name's last character to the type (a suffix added, replaced or,
// for LONG, removed); 1 when the name fitted as it was. `name` has room
// for one more character.
BOOL apply_constant_suffix(HWND dialog, int type, char* name);
// The text of bounds a dimension adds ("(" or "," first, the upper bound
// alone when the lower is 1) appended to `output` (array_dimensions_size
// bytes); 0 after a beep at an empty bound.
inline constexpr int array_dimensions_size = 256;
BOOL format_array_dimension(HWND dialog, char* output, int dimension);
// Enables the bounds of dimensions 2 and 3 by the count of dimensions.
void enable_dimension_fields(HWND dialog, int count);
