// Whether a library file holds every byte the host loader maps from it.
#pragma once

#include <string>

namespace platform {

// True when the file is an ELF image of this machine's class whose program
// headers and loaded segments all lie inside the file. The loader maps a
// segment whatever the file's length, and the first touch of a byte past
// the end ends the program with a bus error: a library cut short (a copy
// that did not end) is refused here instead.
bool is_whole_library_image(const std::string& host_path);

} // namespace platform
