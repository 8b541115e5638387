// Named global variables shared by the scripts of every form and module for
// the whole run of the program: a number, a string or a block of bytes under
// a name. Names are compared without regard to case and kept whole (up to
// 255 characters), so two names never share a variable unless they are equal
// but for case.
//
// The entries lie in one movable global block created on first use, 5
// entries at first and 5 more whenever the next one would not fit; entries
// are never removed. The table and every block it holds live until
// free_global_vars, called when the last form window is destroyed.
//
// Setters return 1 when the variable existed, 0 when it was created (0 also
// when the table cannot be created or grown: nothing is stored). Getters
// return 1 when the variable is found with the right type, 0 when the name is
// unknown and -1 when it has another type (the value is then 0.0 or empty).
#pragma once

#include "script/script.h"

#include "win/types.h"

#include <cstdint>

enum class GlobalVarType : int16_t {
    none = 0,
    string = 2,
    block = 9,
    number = 10,
};

#pragma pack(push, 1)
struct GlobalVarEntry {
    char name[global_text_size];
    union {
        char text[global_text_size];
        double number;
    } value;
    GlobalVarType type;
    HGLOBAL block;      // type block: the bytes, in a block one byte longer than they are
    WORD block_length;  // type block: the number of bytes stored
};
#pragma pack(pop)
static_assert(sizeof(GlobalVarEntry) == 518);

inline constexpr int global_vars_growth = 5;

// The number and text variables are set and read through script.h.

// Copies `length` bytes at `offset` of the source block into a new block of
// the variable (freeing the one it held). -1, with nothing touched, when the
// range does not lie inside the source block or is longer than 65535 bytes;
// -1 with the entry emptied (no name, no type) when the new block cannot be
// allocated.
int set_global_block(HGLOBAL source, const char* name, LONG offset, LONG length);
// Copies the smaller of `length` and the stored length to `offset` of the
// destination block. 1 when the two lengths are equal; -1 when they differ,
// when the variable has another type or when the range does not lie inside
// the destination block (nothing is copied then); 0 when the name is unknown.
int get_global_block(HGLOBAL destination, const char* name, LONG offset, LONG length);

// The index of the entry of `name`; -1 when absent.
int find_global_var(const char* name);
// The index of a new, empty entry at the end; -1 when the table cannot be
// created or grown.
int add_global_var();

// The number of entries the table has room for (0 without a table), and the
// block that entry `index` holds (0 when it holds none).
int global_vars_capacity();
HGLOBAL global_var_block(int index);
