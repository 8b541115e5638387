// The ".ZNX" module file of a compilation: the 96-byte header, the module
// data, the code, the event and procedure tables and, in debug builds, the
// debug section with its nine tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of the module file of the current compilation.
std::vector<uint8_t> build_module_image();
// Writes the module; false when the file cannot be written (the old file is
// then left as it was).
bool write_module_file(const char* path);
// The source path with everything after its last "." replaced by "ZNX".
std::string module_file_name(const char* source);
