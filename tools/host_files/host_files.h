// Host files as the form tools take them: named by host paths, read whole
// only when they are regular files, and handed to the runtime's file
// functions by their DOS names.
#pragma once

#include <string>

// The DOS name of a host path through the runtime's drives; a relative path
// counts from the process's working directory, as a shell user means it.
// False, with *error saying why, when no drive holds the path (or the
// working directory cannot be had) or the name would not fit a buffer of
// `buffer_size` bytes with its NUL.
bool dos_name_of_host_path(const std::string& host_path, std::string* dos, std::string* error,
                           size_t buffer_size = std::string::npos);

// Reads the regular file at the host path whole into *bytes. False, with
// *error saying why (it cannot be opened, it is a directory or no regular
// file, a read failed), and *bytes empty otherwise.
bool read_host_file(const std::string& host_path, std::string* bytes, std::string* error);

// Writes the bytes as the file at the host path: into a new file beside it
// that takes its name only when whole, so that a failed write (a full disk)
// leaves an old file as it was. False, with *error saying why, otherwise.
bool write_host_file(const std::string& host_path, const std::string& bytes, std::string* error);
