// Extra bytes of windows and classes, and text copied out to callers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Copies `size` bytes at byte offset `index` of `extra` into value (or from
// value into `extra`); false, and nothing copied, when the range does not
// lie inside the extra bytes.
bool read_extra(const std::vector<uint8_t>& extra, int index, void* value, size_t size);
bool write_extra(std::vector<uint8_t>& extra, int index, const void* value, size_t size);

// Copies text into buffer, cut to buffer_size - 1 characters and
// NUL-terminated; returns the characters copied (0 for no buffer).
int copy_text_out(const std::string& text, char* buffer, int buffer_size);

} // namespace platform
