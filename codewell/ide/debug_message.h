// The debugger's message boxes: a beep, then the text under the debugger's
// caption (string 185) with the exclamation or the stop icon and an OK
// button.
#pragma once

#include "win/types.h"

enum class DebugMessageKind { warning = 1, error = 2 };

void debug_message(HWND owner, const char* text, DebugMessageKind kind);
// The string of the given id, formatted with one text argument (none when
// the string takes none), shown as above.
void debug_string_message(HWND owner, int string_id, const char* argument, DebugMessageKind kind);
