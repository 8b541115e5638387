// The debugger's tables of one debugged module, read from the debug section
// that the compiler writes into a debug build: the constant data and the
// public names, the line table (shareable: the runtime reads it, the
// breakpoints are set in it), the symbol table rebuilt by the compiler's own
// insertion with each slot's source file, the record types with their
// element chains, the array descriptors, the source-file names (the main
// source first), the locals and parameters, the procedures, the variables
// offered for watching, and the empty watch and breakpoint tables.
//
// Every table but the symbol table is a movable global block owned by the
// ModuleDebugTables that holds its handle; free_debug_tables frees them all.
#pragma once

#include "compile_state.h"
#include "pcode.h"
#include "win/types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Sizes of the tables the debugger keeps.
inline constexpr int debug_table_step = 30;          // offered, watch and breakpoint tables grow by this
inline constexpr int watch_entry_bytes = 261;
inline constexpr int breakpoint_entry_bytes = 3;
inline constexpr int source_file_name_bytes = 128;
inline constexpr int max_source_files = 255;
// An offered variable of this index and above is local (index - this).
inline constexpr int first_local_offer = symbol_slot_count;

struct ModuleDebugTables {
    int instruction_count = -1;
    int symbol_count = 0;
    int source_file_count = 0;
    int record_type_count = 0;
    int local_count = 0;
    int procedure_count = 0;
    int offered_count = 0;
    int offered_capacity = debug_table_step;
    int watch_count = 0;
    int watch_capacity = debug_table_step;
    int breakpoint_count = 0;
    int breakpoint_capacity = debug_table_step;
    HGLOBAL constants = 0;
    HGLOBAL public_names = 0;
    HGLOBAL line_table = 0;
    // Each entry's first_element is the handle of its first element block
    // (0 for none), each element's next the handle of the next.
    HGLOBAL record_types = 0;
    HGLOBAL arrays = 0;
    HGLOBAL source_files = 0;
    HGLOBAL locals = 0;
    HGLOBAL procedures = 0;
    HGLOBAL offered = 0;  // WORD indexes: a symbol slot, or first_local_offer + a local
    HGLOBAL watches = 0;
    HGLOBAL breakpoints = 0;
    std::unique_ptr<SymbolTable> symbols;
};

// Why a module's debug information was not read.
enum class DebugInfoError {
    none,
    not_a_module,   // the header words are not -2 and -1
    release_build,  // no debug section: the version word is not negative
    damaged,        // a table does not fit the file or its counts
    no_memory,
};

// Reads the debug information of a module file image into fresh tables;
// with an error, nothing is kept (and *error names what was wrong when the
// image is damaged).
DebugInfoError read_debug_info(std::span<const uint8_t> image, ModuleDebugTables* tables, std::string* error);

// Frees every block of the tables (the element chains too) and empties them.
void free_debug_tables(ModuleDebugTables* tables);

// The index of `path` among the module's source files (exact comparison), 0
// when absent.
int find_source_file_index(const ModuleDebugTables& tables, const char* path);

// Grows a table block of `entry_size`-byte entries by debug_table_step
// entries (zero-filled); false, the block as it was, when it cannot grow.
bool grow_debug_table(HGLOBAL* block, int* capacity, size_t entry_size);

// The offered variables: append an index (false when the table cannot grow),
// and whether an index is offered.
bool add_watch_candidate(ModuleDebugTables* tables, int index);
bool is_watch_candidate(const ModuleDebugTables& tables, int index);

// The name with its last three characters, behind a period, replaced by
// `extension` ("ZNS", "ZNX", "ZNL"); empty when it has no such three.
std::string with_module_extension(const std::string& name, const char* extension);

// What beginning to debug a source learns of its module: the module and
// form file names (the source's "ZNS" made "ZNX" and "ZNL"), the main
// source as the module names it, the index of the source shown, and the
// tables.
struct LoadedDebugInfo {
    std::string module_file;
    std::string form_file;
    std::string source_file;
    int shown_source_file = 0;
    ModuleDebugTables tables;
};

// Reads the debug information of the module of `source_path`. 0 after
// telling the user why not, under `owner`: the module cannot be opened (or
// the name has no "ZNS" to replace: string 174), is no module or is damaged
// (175), is a release build (176), or memory ran out (154); nothing is kept.
int load_debug_info(HWND owner, const char* source_path, LoadedDebugInfo* out);
