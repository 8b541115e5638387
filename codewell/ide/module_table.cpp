// The table of debugged modules (see module_table.h).
#include "module_table.h"

#include "win/kernel_text.h"

#include <utility>
#include <vector>

namespace {

// Adding a record may reallocate the vector, so pointers from debugged_module or
// current_debug_tables must not be kept across an add. Indexes may.
std::vector<DebuggedModuleRecord> s_records;
int s_current = -1;

bool names_a_record(int index)
{
    return index >= 0 && index < static_cast<int>(s_records.size()) && !s_records[index].name.empty();
}

} // namespace

void create_module_table()
{
    free_all_debug_tables();
}

int add_debugged_module(const std::string& name, ModuleDebugTables&& tables)
{
    if (name.empty()) {
        // Ownership passes even when the name is refused, so the caller has nothing left to free.
        free_debug_tables(&tables);
        return -1;
    }
    size_t index = 0;
    // With records A, free, C the search stops at 1 and the gap is reused.
    while (index < s_records.size() && !s_records[index].name.empty())
        ++index;
    if (index == s_records.size())
        s_records.emplace_back();
    DebuggedModuleRecord& record = s_records[index];
    record.name = name;
    record.in_use = true;
    record.tables = std::move(tables);
    // Moving can leave plain handles behind in the source, so it is emptied to make the record the
    // sole owner.
    tables = ModuleDebugTables{};
    return static_cast<int>(index);
}

int find_debugged_module(const std::string& name)
{
    for (size_t i = 0; i < s_records.size(); ++i) {
        // Free records are skipped, so an empty name finds nothing.
        if (!s_records[i].name.empty() && lstrcmpi(s_records[i].name.c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

DebuggedModuleRecord* debugged_module(int index)
{
    return names_a_record(index) ? &s_records[index] : nullptr;
}

void restore_module_tables(int index)
{
    if (names_a_record(index))
        s_current = index;
}

int current_debugged_module()
{
    return s_current;
}

ModuleDebugTables* current_debug_tables()
{
    return names_a_record(s_current) ? &s_records[s_current].tables : nullptr;
}

void unload_module(int index)
{
    if (!names_a_record(index))
        return;
    // The tables go first, since the reset below overwrites what refers to them.
    free_debug_tables(&s_records[index].tables);
    s_records[index] = DebuggedModuleRecord{};
    // The record is already empty here, so unloading record 0 while it is current gives -1.
    if (s_current == index)
        s_current = names_a_record(0) ? 0 : -1;
}

void clear_module_marks()
{
    for (DebuggedModuleRecord& r : s_records)
        r.in_use = false;
}

bool mark_module(int index)
{
    if (!names_a_record(index))
        return false;
    s_records[index].in_use = true;
    return true;
}

void unload_unmarked_modules()
{
    for (size_t i = 0; i < s_records.size(); ++i) {
        // Free records are unmarked too, and unload_module returns at once for them.
        if (!s_records[i].in_use)
            unload_module(static_cast<int>(i));
    }
}

void compact_module_table()
{
    // Compacting changes indexes, so the current record is remembered by name, copied before the
    // moves below. With A, free, C and current 2, C ends at index 1 and s_current follows it.
    std::string current = names_a_record(s_current) ? s_records[s_current].name : "";
    std::vector<DebuggedModuleRecord> kept;
    for (DebuggedModuleRecord& r : s_records) {
        if (!r.name.empty())
            kept.push_back(std::move(r));
    }
    s_records = std::move(kept);
    s_current = current.empty() ? -1 : find_debugged_module(current);
}

int module_table_size()
{
    return static_cast<int>(s_records.size());
}

int loaded_module_count()
{
    int count = 0;
    for (const DebuggedModuleRecord& r : s_records)
        count += r.name.empty() ? 0 : 1;
    return count;
}

void free_all_debug_tables()
{
    // Free records pass through here as well, holding the default tables that unload_module left.
    for (DebuggedModuleRecord& r : s_records)
        free_debug_tables(&r.tables);
    s_records.clear();
    s_current = -1;
}
