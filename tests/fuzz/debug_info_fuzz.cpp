// Feeds arbitrary bytes to the debugger's reader of a module's debug
// section: it must refuse or read them without touching anything outside
// them, and what it read must free whole.
#include "debug_tables.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ModuleDebugTables tables;
    std::string error;
    if (read_debug_info({data, size}, &tables, &error) == DebugInfoError::none) {
        find_source_file_index(tables, "X");
        is_watch_candidate(tables, 0);
        free_debug_tables(&tables);
    }
    return 0;
}
