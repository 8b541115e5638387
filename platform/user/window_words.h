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

// The WORD or LONG at byte offset `index` of the extra bytes; 0 when it
// does not lie inside them.
template <typename T>
T extra_value(const std::vector<uint8_t>& extra, int index)
{
    T value{};
    read_extra(extra, index, &value, sizeof value);
    return value;
}

// Copies text into buffer, cut to buffer_size - 1 characters and
// NUL-terminated; returns the characters copied (0 for no buffer).
int copy_text_out(const std::string& text, char* buffer, int buffer_size);

} // namespace platform
