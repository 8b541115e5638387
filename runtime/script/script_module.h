// Compiled script modules in memory: loading a ".ZNX" module (from a member
// of the open run file, a disk file, or the image a form keeps), the table of
// modules that scripts call by name, and the registry of the memory blocks
// that scripts allocate.
//
// A loaded module is five movable blocks, each zero-filled and one byte
// longer than its section: constants area, variables area, code, event table
// and procedure table, plus the data base that an older module layout adds
// to indirect addresses (0 for the current format). The procedure table is
// in the current layout (3 bytes per parameter) except for modules read from
// a form's image, which are copied as they are stored.
//
// Module files are outside input: a module whose sections do not lie inside
// its file, member or image, whose sections are not whole records of their
// layout, or whose sections exceed what a 16-bit address can reach is refused
// (every block freed), like any other load failure.
#pragma once

#include "script/script.h"

#include "win/kernel_memory.h"
#include "win/types.h"

struct ScriptModule {
    HGLOBAL constants;
    HGLOBAL variables;  // 0 for the older layouts
    HGLOBAL code;
    HGLOBAL events;
    HGLOBAL procedures;
    WORD data_base;
};

// The byte size of a section held in one of the blocks (the block is one
// byte longer); 0 for no block.
DWORD script_block_size(HGLOBAL block);

// Loads a module file through the run-file layer. 1 on success; 0 on any
// failure, with every handle 0 and every block freed.
int read_znx_file(const char* file_name, ScriptModule* module);
// The same from a module image held in a block (a form's compiled field
// procedures); the procedure entries are copied as they are stored.
int read_znx_image_block(HGLOBAL image, ScriptModule* module);
// The same from the compiled image whose handle the form record of a form
// window holds; 0 when the form has none.
int read_znx_image(HWND form_window, ScriptModule* module);
// Frees the five blocks and clears the handles.
void free_script_module(ScriptModule* module);

// The module table: modules called by name, kept until the last form window
// is destroyed.
// The index of the entry of exactly that name, -1 when absent.
int find_script_module(const char* name);
// Loads the module into a new entry; its index, -1 for an empty name or any
// failure.
int load_script_module(const char* name);
// 1 with the entry's blocks, 0 for an index beyond the last entry.
int get_script_module(int index, ScriptModule* module);

// The handle registry: blocks allocated by scripts, found by the far address
// they had when they were allocated.
// 0 for a null handle or key or when memory is short; else 1.
int register_script_block(HGLOBAL handle, FarPtr key, DWORD value);
// 0 when there is no registry, the handle is 0 or nothing is registered.
int unregister_script_block(HGLOBAL handle);
// The handle of the first entry with that key, 0 when none.
HGLOBAL find_script_block(FarPtr key);
