// Writing a whole file so that a failure never costs the old one.
#pragma once

#include "win/types.h"

#include <span>
#include <string>

// Writes the bytes to a temporary file in the directory of file_name
// (Windows characters), then puts it in the old file's place. On success
// *full_path gets the file's full path in Windows characters. On failure
// returns false with the reason; the old file is then as it was and no
// temporary file is left.
[[nodiscard]] bool replace_file_contents(const char* file_name, std::span<const BYTE> bytes, std::string* full_path,
                                         std::string* error);
