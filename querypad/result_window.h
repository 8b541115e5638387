// What the result window "sqlresu" shares with the windows that open it:
// they save their request in the file, in the current directory, and the
// result window runs it at its open.
#pragma once

#include "win/types.h"

#include <cstdint>
#include <string>

inline constexpr char REQUEST_FILE[] = "request.txt";
inline constexpr char RESULT_FORM[] = "sqlresu";

// The name of the view the request creates: the name after "create view"
// (case ignored) at the start of its first line that holds more than
// blanks, tabs and line ends, up to a blank or '(' outside double quotes
// (a quoted name keeps its quotes, an owner its point). Empty when the
// request creates no view.
std::string created_view_name(const std::string& request);

// Saves the window's request object in the request file and opens the
// result window at the object anchor_id, which runs it. A request that
// cannot be saved (the SAVE has told the user why) opens nothing: the
// result window would run what an earlier request left in the file.
// Returns 1 when the result window was opened, else 0.
int open_result_window(HWND window, const char* request, int16_t anchor_id);
