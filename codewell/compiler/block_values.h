// Typed values at a byte offset of a movable global block: the compiler's
// constants in the module data block, and, while debugging, the variables of
// a running script in the runtime's shareable data block. Each call locks
// the block, copies byte by byte (no alignment is needed) and unlocks it.
// The plain forms do not check the offset: the compiler calls them only on
// values it laid out itself inside its own block. The checked forms are for
// blocks whose contents come from elsewhere (a running script's variables,
// a module read from a file, an offset computed from a typed reference):
// each refuses, reading and writing nothing, when the value's bytes do not
// all lie inside the block. Integers are little-endian.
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

// Checked forms: true when the value lay inside the block and was read or
// written; false (the out value 0 or empty) when it did not, or the block
// cannot be locked.
bool checked_read_block_byte(HGLOBAL block, WORD offset, BYTE* value);
bool checked_read_block_word(HGLOBAL block, WORD offset, SHORT* value);
bool checked_read_block_long(HGLOBAL block, WORD offset, LONG* value);
bool checked_read_block_real(HGLOBAL block, WORD offset, double* value);
// A string held in `size` bytes at the offset (size at least 1): the text
// up to its NUL, at most size - 1 characters, into a buffer of at least
// `size` bytes.
bool checked_read_block_string(HGLOBAL block, WORD offset, DWORD size, char* buffer);
bool checked_write_block_byte(HGLOBAL block, WORD offset, BYTE value);
bool checked_write_block_word(HGLOBAL block, WORD offset, SHORT value);
bool checked_write_block_long(HGLOBAL block, WORD offset, LONG value);
bool checked_write_block_real(HGLOBAL block, WORD offset, double value);
// Stores the text into the `size` bytes at the offset (size at least 1):
// cut to size - 1 characters, then its NUL; the bytes after the NUL stay.
bool checked_write_block_string(HGLOBAL block, WORD offset, DWORD size, const char* text);
// Copies count bytes forward; returns the count.
DWORD copy_far_bytes(void* destination, const void* source, DWORD count);
