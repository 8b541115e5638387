// The table of debugged modules: one record per module whose debug
// information is loaded, by its module file name, with the tables it owns.
// One record at a time is current: its tables are the ones the session
// shows and hands to the runtime. A record keeps its place while others
// come and go, so an index stays valid until the record is unloaded or the
// table compacted.
#pragma once

#include "debug_tables.h"

#include <string>

struct DebuggedModuleRecord {
    std::string name;  // the module file, empty for a free record
    bool in_use = false;
    ModuleDebugTables tables;
};

// An empty table (the old one's records freed).
void create_module_table();
// Takes the tables into a record of that name: the first free record, else a
// new one at the end. The record's index, or -1 for an empty name (the
// tables are then freed).
int add_debugged_module(const std::string& name, ModuleDebugTables&& tables);
// The record of the name, compared without regard to case over the records
// that have one, or -1.
int find_debugged_module(const std::string& name);
DebuggedModuleRecord* debugged_module(int index);
// The record whose tables are current: restore_module_tables makes a record
// current (nothing for an index that names none).
void restore_module_tables(int index);
int current_debugged_module();
ModuleDebugTables* current_debug_tables();
// Frees the record's tables and empties it; the main module (0) becomes
// current when the unloaded one was.
void unload_module(int index);
// The load dialog's marks: every record's cleared, one record's set (false
// when the index names none), and every record without one unloaded.
void clear_module_marks();
bool mark_module(int index);
void unload_unmarked_modules();
// Moves the records in use to the front, keeping their order.
void compact_module_table();
// The number of records and of those that hold a module.
int module_table_size();
int loaded_module_count();
// The end of debugging: every record's tables freed, the table emptied.
void free_all_debug_tables();
