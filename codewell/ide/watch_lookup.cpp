// The watches' lookups in a module's tables (see watch_lookup.h).
#include "watch_lookup.h"

#include "block_values.h"
#include "compiler_text.h"
#include "symbols.h"
#include "types.h"

#include "win/kernel_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Turns names, table indexes and links into value places, and reads or formats the values found
// there. Lookups go from a name to a table index, from the index to a place, and from the place to
// bytes in the variables block or the constant data. Table entries in global memory are copied out
// under a short lock, so no pointer into a block outlives its lookup. Nothing is cached: each call
// searches the tables again for the scope it is given.
constexpr int max_string_bytes = 256;

// Entry `index` of a table block of `count` entries, copied out.
template <typename T>
bool read_entry(HGLOBAL block, int count, int index, T* out)
{
    // On failure *out is left as it was, so callers must test the result before using the copy.
    // Each successful lock is matched by one unlock.
    if (index < 0 || index >= count || !block)
        return false;
    const auto* entries = static_cast<const T*>(GlobalLock(block));
    if (!entries)
        return false;
    *out = entries[index];
    GlobalUnlock(block);
    return true;
}

// A name that fills its table field may have no terminating zero, so it is copied into a zeroed
// buffer with one byte to spare before the comparison.
bool same_name(const char* table_name, size_t size, const char* name)
{
    char kept[name_size + 1] = "";
    std::memcpy(kept, table_name, size < sizeof kept - 1 ? size : sizeof kept - 1);
    return names_equal(kept, name);
}

// A link from 1 to 256 is a declared length, so 20 gives 20 bytes; any other value, such as 0 or
// -1, gives the full 256.
int string_size(int link)
{
    return link >= 1 && link <= max_string_bytes ? link : max_string_bytes;
}

// The size of a value of the type: a string's from its declaration.
int value_size(const ModuleDebugTables& tables, int type, int record_type, int string_bytes)
{
    if (type == kind_string)
        return string_bytes;
    // An unknown record type gives size 0 here, not a failure.
    if (type == kind_record)
        return record_size(tables, record_type);
    return type_size(type);
}

} // namespace

LocalRange current_procedure_locals(const WatchScope& scope)
{
    LocalRange range;
    if (!scope.tables)
        return range;
    const ModuleDebugTables& t = *scope.tables;
    const auto* procedures = static_cast<const ProcedureRecord*>(GlobalLock(t.procedures));
    if (!procedures)
        return range;
    int best = -1;
    for (int i = 0; i < t.procedure_count; ++i) {
        const ProcedureRecord& p = procedures[i];
        // Procedures are compared by entry alone, in any table order: with entries at 0, 40 and 90
        // and the runtime at 60, the one at 40 is chosen. Library procedures are passed over.
        if (p.library_text == 0 && p.entry <= scope.stopped_instruction &&
            (best < 0 || p.entry > procedures[best].entry))
            best = i;
    }
    if (best >= 0) {
        const ProcedureRecord& p = procedures[best];
        // A range that does not fit the locals table is dropped whole, leaving the count at 0. The
        // range is copied before the unlock, as p points into the locked block.
        if (p.first_parameter >= 0 && p.first_parameter + p.parameter_count <= t.local_count)
            range = {p.first_parameter, p.parameter_count};
    }
    GlobalUnlock(t.procedures);
    return range;
}

int find_current_local(const WatchScope& scope, const char* name)
{
    LocalRange range = current_procedure_locals(scope);
    // Without tables the range is empty, so the loop body does not run and the null pointer is not
    // touched. The first matching local wins.
    for (int i = range.first; i < range.first + range.count; ++i) {
        ParameterEntry local;
        if (read_entry(scope.tables->locals, scope.tables->local_count, i, &local) &&
            same_name(local.name, sizeof local.name, name))
            return i;
    }
    return -1;
}

int find_module_symbol(const WatchScope& scope, const char* name)
{
    if (!scope.tables || !scope.tables->symbols || !name[0])
        return -1;
    return find_symbol_slot(*scope.tables->symbols, name);
}

bool local_place(const ModuleDebugTables& tables, int local, ValuePlace* place)
{
    ParameterEntry e;
    if (!read_entry(tables.locals, tables.local_count, local, &e))
        return false;
    *place = ValuePlace{};
    place->type = e.type;
    // The cast reads the offset as unsigned, so that the upper half of the block stays reachable:
    // a stored -2 means 65534.
    place->offset = static_cast<uint16_t>(e.offset);
    place->record_type = e.type == kind_record ? e.record_type : -1;
    // Uses the record type set just above, so the order matters. A string local gets the full 256
    // bytes.
    place->size = value_size(tables, e.type, place->record_type, max_string_bytes);
    return true;
}

// The meaning of link depends on the kind: a length for a string, a record type for a record, a
// descriptor index for an array. Functions and constants take the type of their name's suffix, so
// readers of the place see an ordinary value type.
ValuePlace place_of_symbol(const char* name, int kind, int value, int link, const ModuleDebugTables& tables)
{
    ValuePlace place;
    place.type = kind;
    place.offset = static_cast<uint16_t>(value);
    int string_bytes = max_string_bytes;
    switch (kind) {
    case kind_function: place.type = suffix_type(name); break;
    case kind_const:
        place.type = suffix_type(name);
        place.is_constant = true;
        break;
    case kind_string: string_bytes = string_size(link); break;
    case kind_record: place.record_type = link; break;
    case kind_array: place.array = link; break;
    }
    place.size = value_size(tables, place.type, place.record_type, string_bytes);
    return place;
}

bool symbol_place(const ModuleDebugTables& tables, int slot, ValuePlace* place)
{
    if (!tables.symbols || slot < 0 || slot >= static_cast<int>(tables.symbols->slots.size()))
        return false;
    const SymbolEntry& s = tables.symbols->slots[slot];
    // An empty slot lies within the table but holds no symbol, so the range test alone is not
    // enough.
    if (s.kind == kind_empty)
        return false;
    char name[name_size + 1] = "";
    std::memcpy(name, s.name, sizeof s.name);
    *place = place_of_symbol(name, s.kind, s.value, s.link, tables);
    return true;
}

bool read_array_descriptor(const ModuleDebugTables& tables, int index, ArrayDescriptor* out)
{
    // The number of descriptors is derived from the size of the block; the division drops a
    // partial entry at the end.
    int count = tables.arrays ? static_cast<int>(GlobalSize(tables.arrays) / sizeof(ArrayDescriptor)) : 0;
    return read_entry(tables.arrays, count, index, out);
}

// Each element is a memory block of its own, and its next field holds the handle of the following
// one. With sizes 4, 2 and 8, the third element is at offset 6. The outputs are written only when
// the name is found.
bool find_element(const ModuleDebugTables& tables, int record_type, const char* name, RecordElement* out,
                  int* offset)
{
    RecordTypeEntry type;
    if (!read_entry(tables.record_types, tables.record_type_count, record_type, &type))
        return false;
    int at = 0;
    // The chain was built from the file, so it ends; the count guards a
    // chain that a fault would have closed into a ring.
    auto block = static_cast<HGLOBAL>(static_cast<uint16_t>(type.first_element));
    for (int steps = 0; block && steps < 0x8000; ++steps) {
        RecordElement e;
        // The block is read as a table with one entry, which gives it the same null and lock
        // checks as the real tables.
        if (!read_entry(block, 1, 0, &e))
            return false;
        if (same_name(e.name, sizeof e.name, name)) {
            *out = e;
            *offset = at;
            return true;
        }
        at += e.size;
        block = static_cast<HGLOBAL>(static_cast<uint16_t>(e.next));
    }
    return false;
}

int record_size(const ModuleDebugTables& tables, int record_type)
{
    RecordTypeEntry type;
    return read_entry(tables.record_types, tables.record_type_count, record_type, &type) ? type.size : 0;
}

bool read_number_value(const WatchScope& scope, const ValuePlace& place, int32_t* value)
{
    *value = 0;
    // Constants are refused because the read below goes to the variables block, where their
    // offsets would point at unrelated bytes.
    if (!is_number_type(place.type) || place.is_constant)
        return false;
    // Succeeding with 0 lets a reference with a variable index resolve even when there are no
    // runtime values.
    if (!scope.variables)
        return true;
    auto at = static_cast<WORD>(place.offset);
    switch (place.type) {
    case kind_long: {
        LONG v;
        bool ok = checked_read_block_long(scope.variables, at, &v);
        *value = v;
        return ok;
    }
    case kind_integer: {
        SHORT v;
        bool ok = checked_read_block_word(scope.variables, at, &v);
        *value = v;
        return ok;
    }
    // Only a byte can arrive here, since the test at the top admits three types and the other two
    // have their own cases.
    default: {
        BYTE v;
        bool ok = checked_read_block_byte(scope.variables, at, &v);
        *value = v;
        return ok;
    }
    }
}

bool format_place_value(const WatchScope& scope, const ValuePlace& place, char* buffer)
{
    buffer[0] = 0;
    // A constant's offset counts from the start of the constant data, so the block has to match
    // the place.
    HGLOBAL block = place.is_constant ? (scope.tables ? scope.tables->constants : 0) : scope.variables;
    if (!block || place.offset < 0 || place.offset > 0xFFFF)
        return false;
    auto at = static_cast<WORD>(place.offset);
    switch (place.type) {
    case kind_long: {
        LONG v;
        return checked_read_block_long(block, at, &v) && std::snprintf(buffer, value_text_size, "%ld", long{v}) > 0;
    }
    case kind_integer: {
        SHORT v;
        return checked_read_block_word(block, at, &v) && std::snprintf(buffer, value_text_size, "%d", int{v}) > 0;
    }
    case kind_byte: {
        BYTE v;
        return checked_read_block_byte(block, at, &v) && std::snprintf(buffer, value_text_size, "%d", int{v}) > 0;
    }
    case kind_real: {
        double v;
        // The size limit matters here: a very large real can have over 300 digits in this format,
        // and the text is cut to fit the buffer.
        return checked_read_block_real(block, at, &v) && std::snprintf(buffer, value_text_size, "%lf", v) > 0;
    }
    case kind_string: {
        // A constant's text ends with the constant data; a variable's size
        // is its declaration's.
        DWORD size = static_cast<DWORD>(place.size > 0 ? place.size : max_string_bytes);
        // Near the end of the constant data the full 256 bytes would reach outside the block: at
        // offset 90 of 100 bytes, the size becomes 10.
        if (place.is_constant && GlobalSize(block) > at)
            size = std::min<DWORD>(size, GlobalSize(block) - at);
        char text[max_string_bytes + 1];
        // The size is tested first because text holds at most 256 characters and a zero. With two
        // quotes that makes 259 bytes, within the caller's 260.
        if (size > max_string_bytes || !checked_read_block_string(block, at, size, text))
            return false;
        std::snprintf(buffer, value_text_size, "\"%s\"", text);
        return true;
    }
    }
    // Records, arrays and unknown kinds end here with the buffer still empty.
    return false;
}
