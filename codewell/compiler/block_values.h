// Typed values at a byte offset of a movable global block: the compiler's
// constants in the module data block, and, while debugging, the variables of
// a running script in the runtime's shareable data block. Each call locks
// the block, copies byte by byte (no alignment is needed) and unlocks it.
// The offset is not checked: the caller guarantees that the value lies
// inside the block. Integers are little-endian.
#pragma once

#include "win/types.h"

BYTE read_block_byte(HGLOBAL block, WORD offset);
SHORT read_block_word(HGLOBAL block, WORD offset);
LONG read_block_long(HGLOBAL block, WORD offset);
// The double is returned through one program-wide holder that each call
// overwrites.
const double& read_block_real(HGLOBAL block, WORD offset);
// Copies the NUL-terminated string at the offset into the buffer.
void read_block_string(HGLOBAL block, WORD offset, char* buffer);
void write_block_byte(HGLOBAL block, WORD offset, BYTE value);
void write_block_word(HGLOBAL block, WORD offset, SHORT value);
void write_block_long(HGLOBAL block, WORD offset, LONG value);
void write_block_real(HGLOBAL block, WORD offset, double value);
// Copies the text with its NUL.
void write_block_string(HGLOBAL block, WORD offset, const char* text);
// Copies count bytes forward; returns the count.
DWORD copy_far_bytes(void* destination, const void* source, DWORD count);
