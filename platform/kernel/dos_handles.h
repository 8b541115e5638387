// DOS file handles over host file descriptors.
//
// Invariant: a DOS handle is first_dos_file_handle + the index of its slot,
// so it is never 0 to 4; a slot holds -1 when free.
#pragma once

#include "win/types.h"

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int first_dos_file_handle = 5;

// A DOS handle for an open descriptor, or HFILE_ERROR (the descriptor is then
// closed) when every handle is taken.
HFILE adopt_host_file(int fd);
// The descriptor behind a DOS handle, -1 for a handle that is not open.
int host_file_of(HFILE file);
// Closes the handle: 0, or HFILE_ERROR when it was not open.
int close_dos_file(HFILE file);

// The DOS error code for an errno value.
unsigned dos_error_of_errno(int error);

// Opens a host file with the access (OF_READ, OF_WRITE, OF_READWRITE) and
// sharing bits of an OpenFile style, creating or truncating it when asked.
// Only regular files open; a read-only one only for reading.
// Returns the DOS handle, or HFILE_ERROR with the DOS error code in *error.
// CreateNew fails with DOS_ERROR_FILE_EXISTS when the name is taken, even
// by a file another process creates at the same moment. The file's stat as
// it was opened, before any truncation, goes to *opened when asked for.
enum class Creation { OpenExisting, CreateOrTruncate, CreateNew };
HFILE open_host_file(const std::string& host, unsigned style, Creation creation,
                     unsigned* error, struct stat* opened = nullptr);

// Whether a host file mode stands for the DOS read-only attribute (no one
// may write).
bool is_read_only(unsigned mode);
// Deletes an existing host file as DOS does: a directory or a file with
// the read-only attribute is refused (access denied), whoever runs the
// program. 0, or the DOS error.
unsigned delete_host_file(const std::string& host);
// The DOS attributes of a host file of that mode and name: directory,
// read-only, and hidden for a name that starts with ".".
unsigned dos_attributes(unsigned mode, std::string_view host_name);

// The DOS date and time of a host time (local time, from 1980 on).
void pack_dos_time(time_t when, unsigned* date, unsigned* time);

// Copies text and a NUL into buffer of size bytes, cut to fit; returns the
// count of characters copied.
unsigned copy_string_out(std::string_view text, char* buffer, unsigned size);

} // namespace platform
