// IsBadStringPtr: whether memory at an address from outside can be read,
// found without a fault. The first byte of each page that the text touches
// is written into a pipe of the program's own, and the system reports one
// that cannot be read as an error of the write; the rest of a page that can
// be read is then read as a text, up to its NUL.
#include "win/kernel_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr uintptr_t probe_page = 4096;
int s_probe[2] = {-1, -1};

// Whether the byte at address can be read; false also without the pipe.
bool is_readable(const char* address)
{
    if (s_probe[0] < 0 && pipe2(s_probe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    if (write(s_probe[1], address, 1) != 1)
        return false;
    char drained;
    return read(s_probe[0], &drained, 1) == 1;
}

} // namespace

BOOL WINAPI IsBadStringPtr(LPCSTR text, UINT max)
{
    if (max == 0)
        return FALSE;
    if (!text)
        return TRUE;
    for (size_t checked = 0; checked < max;) {
        const char* at = text + checked;
        size_t count = probe_page - reinterpret_cast<uintptr_t>(at) % probe_page;
        size_t left = static_cast<size_t>(max) - checked;
        count = count < left ? count : left;
        if (!is_readable(at))
            return TRUE;
        if (strnlen(at, count) < count)
            return FALSE;
        checked += count;
    }
    return FALSE;
}
