// What the watches, Quick Watch and Modify Variable look up in a debugged
// module's tables: the procedure the runtime stands in and its locals, the
// module's symbols, record elements and array descriptors, and the place
// of a variable (its value type, offset and size) in the runtime's
// variables block or the module's constant data.
//
// Every table entry is read through a bounds check: an index, a link or a
// first-local count that does not fit its table finds nothing.
#pragma once

#include "debug_tables.h"

// Where a watch's values come from while the runtime runs a script: the
// current module's tables, the runtime's shareable variables block, the
// instruction the runtime stands at, and whether values may be shown now
// (debugging is active and the runtime is in a script).
struct WatchScope {
    ModuleDebugTables* tables = nullptr;
    HGLOBAL variables = 0;
    int stopped_instruction = 0;
    bool is_in_script = false;
};

// Where a value lies and what it is. A scalar type is one of the value
// types (1 long, 2 string, 3 real, 10 integer, 16 byte); 9 is a record (of
// `record_type`), 14 an array (of descriptor `array`); any other kind is no
// value. `size` is the number of bytes the value may occupy: a string's is
// 256, n for STRING * n, or its element's size.
struct ValuePlace {
    int type = 0;
    int offset = 0;
    int size = 0;
    int record_type = -1;
    int array = -1;
    bool is_constant = false;  // in the constant data, not the variables block
};

inline bool is_number_type(int type) { return type == kind_long || type == kind_integer || type == kind_byte; }

// The locals table range [first, first + count) of the procedure that holds
// the stopped instruction: the procedure with a body whose entry is the
// highest one not above it. Count 0 when there is none.
struct LocalRange {
    int first = 0;
    int count = 0;
};
LocalRange current_procedure_locals(const WatchScope& scope);
// The locals-table index of the current procedure's local of that name
// (compared without regard to case), -1 when it has none.
int find_current_local(const WatchScope& scope, const char* name);
// The module's symbol slot of the name, -1 when there is none.
int find_module_symbol(const WatchScope& scope, const char* name);
// The offered-variable index of a symbol slot or a local (first_local_offer
// + its index).
inline int local_offer_index(int local) { return first_local_offer + local; }

// The places of a whole local and a whole symbol: type 6 (a function's
// value) becomes the type by the name's suffix, a constant (13) too, read
// from the constant data. False when the entry does not exist.
bool local_place(const ModuleDebugTables& tables, int local, ValuePlace* place);
bool symbol_place(const ModuleDebugTables& tables, int slot, ValuePlace* place);
// The place of a symbol from its kind, value and link as a watch keeps them.
ValuePlace place_of_symbol(const char* name, int kind, int value, int link, const ModuleDebugTables& tables);

bool read_array_descriptor(const ModuleDebugTables& tables, int index, ArrayDescriptor* out);
// The element of a record type by name (without regard to case) and its
// offset within the record (the sum of the sizes of the elements before it).
bool find_element(const ModuleDebugTables& tables, int record_type, const char* name, RecordElement* out,
                  int* offset);
// The byte size of a record type, 0 for none.
int record_size(const ModuleDebugTables& tables, int record_type);

// Formats the value at the place ("%ld", the string between double quotes,
// "%lf", "%d") from the variables block or the constant data; false, with
// the buffer empty, for a place that holds no scalar or does not lie inside
// its block. The buffer holds at least 260 bytes.
inline constexpr int value_text_size = 260;
bool format_place_value(const WatchScope& scope, const ValuePlace& place, char* buffer);
// The value of a number place (1, 10 or 16) in the variables block; 0 when
// there is no block. False when the place is no number or lies outside.
bool read_number_value(const WatchScope& scope, const ValuePlace& place, int32_t* value);
