/*
 * Moves typed values between variables and byte offsets in a global memory block. The plain
 * readers and writers go through copy_out and copy_in, or strcpy for strings, and rely on the
 * caller for a valid offset. The checked ones go through lock_inside, which tests the range before
 * it locks. Whichever way is taken, a lock that succeeds is paired with one unlock before the
 * function returns.
 */
#include "block_values.h"

#include "windows.h"

#include <cstring>

namespace {

// read_block_real returns a reference to this double, so copy the first result before reading a
// second; two held references would show the same value.
double s_real_holder = 0;

// When the lock fails the value is left as it was, which is why the readers set theirs to 0
// beforehand.
void copy_out(HGLOBAL block, WORD offset, void* value, DWORD size)
{
    auto* base = static_cast<const BYTE*>(GlobalLock(block));
    if (!base)
        return;
    copy_far_bytes(value, base + offset, size);
    GlobalUnlock(block);
}

void copy_in(HGLOBAL block, WORD offset, const void* value, DWORD size)
{
    auto* base = static_cast<BYTE*>(GlobalLock(block));
    if (!base)
        return;
    copy_far_bytes(base + offset, value, size);
    GlobalUnlock(block);
}

}  // namespace

// Bytes are copied in ascending order, so overlapping ranges come out right when the destination
// lies below the source, not above it.
DWORD copy_far_bytes(void* destination, const void* source, DWORD count)
{
    auto* to = static_cast<BYTE*>(destination);
    const auto* from = static_cast<const BYTE*>(source);
    for (DWORD i = 0; i < count; ++i)
        to[i] = from[i];
    return count;
}

BYTE read_block_byte(HGLOBAL block, WORD offset)
{
    BYTE value = 0;
    copy_out(block, offset, &value, 1);
    return value;
}

SHORT read_block_word(HGLOBAL block, WORD offset)
{
    SHORT value = 0;
    copy_out(block, offset, &value, 2);
    return value;
}

LONG read_block_long(HGLOBAL block, WORD offset)
{
    LONG value = 0;
    copy_out(block, offset, &value, 4);
    return value;
}

const double& read_block_real(HGLOBAL block, WORD offset)
{
    // Without this reset a failed lock would hand back the number of the previous call.
    s_real_holder = 0;
    copy_out(block, offset, &s_real_holder, 8);
    return s_real_holder;
}

// No length is passed, so the buffer must have room for the whole stored string and its NUL.
void read_block_string(HGLOBAL block, WORD offset, char* buffer)
{
    auto* base = static_cast<const char*>(GlobalLock(block));
    if (!base) {
        buffer[0] = 0;
        return;
    }
    std::strcpy(buffer, base + offset);
    GlobalUnlock(block);
}

void write_block_byte(HGLOBAL block, WORD offset, BYTE value) { copy_in(block, offset, &value, 1); }
void write_block_word(HGLOBAL block, WORD offset, SHORT value) { copy_in(block, offset, &value, 2); }
void write_block_long(HGLOBAL block, WORD offset, LONG value) { copy_in(block, offset, &value, 4); }
void write_block_real(HGLOBAL block, WORD offset, double value) { copy_in(block, offset, &value, 8); }

void write_block_string(HGLOBAL block, WORD offset, const char* text)
{
    copy_in(block, offset, text, static_cast<DWORD>(std::strlen(text) + 1));
}

namespace {

// The block's bytes from the offset, locked, when `size` bytes from there
// lie inside it; null (and nothing locked) otherwise.
BYTE* lock_inside(HGLOBAL block, WORD offset, DWORD size)
{
    // The sum is formed in 32 bits: offset 65534 with size 4 gives 65538, where 16 bits would wrap
    // to 2 and pass the test.
    if (!block || size == 0 || static_cast<DWORD>(offset) + size > GlobalSize(block))
        return nullptr;
    auto* base = static_cast<BYTE*>(GlobalLock(block));
    return base ? base + offset : nullptr;
}

// T sets both the size tested and the size copied, so the pointer type passed in selects 1, 2, 4
// or 8 bytes.
template <typename T>
bool checked_read(HGLOBAL block, WORD offset, T* value)
{
    *value = T{};
    BYTE* at = lock_inside(block, offset, sizeof(T));
    if (!at)
        return false;
    copy_far_bytes(value, at, sizeof(T));
    GlobalUnlock(block);
    return true;
}

template <typename T>
bool checked_write(HGLOBAL block, WORD offset, T value)
{
    BYTE* at = lock_inside(block, offset, sizeof(T));
    if (!at)
        return false;
    copy_far_bytes(at, &value, sizeof(T));
    GlobalUnlock(block);
    return true;
}

}  // namespace

bool checked_read_block_byte(HGLOBAL block, WORD offset, BYTE* value) { return checked_read(block, offset, value); }
bool checked_read_block_word(HGLOBAL block, WORD offset, SHORT* value) { return checked_read(block, offset, value); }
bool checked_read_block_long(HGLOBAL block, WORD offset, LONG* value) { return checked_read(block, offset, value); }
bool checked_read_block_real(HGLOBAL block, WORD offset, double* value) { return checked_read(block, offset, value); }
bool checked_write_block_byte(HGLOBAL block, WORD offset, BYTE value) { return checked_write(block, offset, value); }
bool checked_write_block_word(HGLOBAL block, WORD offset, SHORT value) { return checked_write(block, offset, value); }
bool checked_write_block_long(HGLOBAL block, WORD offset, LONG value) { return checked_write(block, offset, value); }
bool checked_write_block_real(HGLOBAL block, WORD offset, double value) { return checked_write(block, offset, value); }

bool checked_read_block_string(HGLOBAL block, WORD offset, DWORD size, char* buffer)
{
    buffer[0] = 0;
    const BYTE* at = lock_inside(block, offset, size);
    if (!at)
        return false;
    DWORD n = 0;
    // Stopping at size - 1 leaves room for the NUL: four bytes "ABCD" without a NUL, read with
    // size 4, give "ABC".
    while (n + 1 < size && at[n])
        ++n;
    copy_far_bytes(buffer, at, n);
    buffer[n] = 0;
    GlobalUnlock(block);
    return true;
}

bool checked_write_block_string(HGLOBAL block, WORD offset, DWORD size, const char* text)
{
    BYTE* at = lock_inside(block, offset, size);
    if (!at)
        return false;
    // lock_inside has already refused size 0, so size - 1 cannot wrap; with size 1 just the NUL is
    // stored.
    DWORD n = static_cast<DWORD>(strnlen(text, size - 1));
    copy_far_bytes(at, text, n);
    at[n] = 0;
    GlobalUnlock(block);
    return true;
}
