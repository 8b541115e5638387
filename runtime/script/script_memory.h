// Memory blocks that scripts allocate and address by far address. Every
// address a script gives is translated with a bounds check over the whole
// range it touches: an address outside every block, or a range that leaves
// its block, reads and copies nothing.
#pragma once

#include "win/kernel_memory.h"

#include <cstdint>

// The largest block a script may allocate.
inline constexpr int32_t max_script_memory_block = 0x100000;

// A zero-filled block registered under its address; the address, 0 for a
// size of 0 or less, above the largest block, or when memory is short.
FarPtr allocate_script_memory(int32_t size);
// 1 when the address is that of a block allocated by a script, which is
// then freed; else 0.
int free_script_memory(FarPtr address);
// The byte at address plus offset, 0 outside every block.
int32_t script_memory_byte(FarPtr address, int32_t offset);
// Copies count bytes (ranges may overlap); the count, 0 when a range leaves
// its block or count is 0 or less.
int32_t copy_script_memory(FarPtr destination, FarPtr source, int32_t count);
// The address moved by `add` bytes, 0 when it leaves its block.
FarPtr script_memory_address(FarPtr address, int32_t add);
