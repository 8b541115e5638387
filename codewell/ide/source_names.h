// Names of script sources as CODEWELL handles them: the extension test that
// cuts trailing blanks, the default extension ".ZNS", the name part of a
// path and the directory of a path made current.
#pragma once

#include <cstddef>
#include <string>

// Cuts trailing blanks; true when the name has an extension (a "." after
// the last "\" or ":").
bool has_any_extension(char* name);
// Gives a name without extension ".ZNS"; false when the buffer of `size`
// bytes has no room for it (the name is then unchanged).
bool add_source_extension(char* name, size_t size);
// The part of a path after its last "\".
const char* file_part(const char* path);
// The part of a path after its last "\" or ":", without its extension:
// the name of a source's module.
std::string module_base_name(const char* path);
// Makes the directory of a path (up to its last "\" or "/") current, with
// its drive; the root for a file in a root directory. False when the path
// has no directory or it cannot be made current.
bool set_directory_of_path(const char* path);
