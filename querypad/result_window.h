// What the result window "sqlresu" shares with the windows that open it:
// they save their request in the file, in the current directory, and the
// result window runs it at its open.
#pragma once

#include <string>

inline constexpr char REQUEST_FILE[] = "request.txt";
inline constexpr char RESULT_FORM[] = "sqlresu";

// The name of the view the request creates: the word after "create view"
// (case ignored) at the start of its first line that holds more than
// blanks, tabs and line ends. Empty when the request creates no view.
std::string created_view_name(const std::string& request);
