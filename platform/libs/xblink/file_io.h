// Reads and writes at a position of a file opened through the layer, and the
// open modes of tables and indexes.
#pragma once

#include <windows.h>

#include <cstdint>

namespace xblink {

enum class OpenMode : WORD { Shared = 0, ReadOnly = 1, Exclusive = 2 };

// The file opened in `mode` (0, 1 or 2); HFILE_ERROR when it cannot be, or
// for another mode.
HFILE open_in_mode(LPCSTR file, WORD mode);

// Whether all `length` bytes were read or written at `offset`.
bool read_at(HFILE file, uint32_t offset, void* buffer, uint32_t length);
bool write_at(HFILE file, uint32_t offset, const void* buffer, uint32_t length);
// The file's size, or -1.
int64_t file_size(HFILE file);

} // namespace xblink
