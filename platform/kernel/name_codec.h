// Character sets of names at the host boundary: DOS names inside the layer
// are Windows-1252 (ANSI), the DOS services and OFSTRUCT carry OEM (code
// page 850), host file names are UTF-8. Every name that crosses goes through
// these four functions.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string utf8_from_ansi(std::string_view ansi);
// A character with no ANSI form becomes '?'.
std::string ansi_from_utf8(std::string_view utf8);
std::string oem_from_ansi(std::string_view ansi);
std::string ansi_from_oem(std::string_view oem);

// The ANSI text upper-cased.
std::string ansi_upper_copy(std::string text);
// Whether two ANSI names are the same without regard to case.
bool ansi_equal_nocase(std::string_view a, std::string_view b);

} // namespace platform
