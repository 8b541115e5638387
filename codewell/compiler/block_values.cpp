#include "block_values.h"

#include "windows.h"

#include <cstring>

namespace {

double s_real_holder = 0;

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
    s_real_holder = 0;
    copy_out(block, offset, &s_real_holder, 8);
    return s_real_holder;
}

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
