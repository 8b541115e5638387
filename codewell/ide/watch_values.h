// The watches of the current module and the values that the watch window,
// Quick Watch and Modify Variable show and write.
//
// A watch keeps its text as typed. A plain name of a module symbol keeps
// the symbol's kind and value as its type and offset; a local of the
// current procedure and a reference (a text with "." or "(") keep 0 and
// are resolved again at each evaluation, so that a local shows its value
// only while the runtime stands in its own procedure.
//
// Every read and write goes through the checked block routines: a value
// that does not lie inside the variables block (or the constant data) is
// "Not in Context !!" and is never written.
#pragma once

#include "watch_lookup.h"

#include <cstdint>

//   OFFSET  SIZE  DESCRIPTION
//      0   256    text: a variable name, or a reference with "." or "("
//    256     1    index of the source file shown when it was added (255 cleared)
//    257     2    type: the symbol's kind (0 for a local or a reference)
//    259     2    offset: the symbol's value (0 for a local or a reference)
#pragma pack(push, 1)
struct WatchEntry {
    char text[256];
    uint8_t source_file;
    int16_t type;
    int16_t offset;
};
#pragma pack(pop)
static_assert(sizeof(WatchEntry) == watch_entry_bytes && offsetof(WatchEntry, type) == 257);

inline constexpr uint8_t cleared_watch_file = 255;

// Appends a watch: 1 when added, -1 when the text is a plain name that is
// neither a symbol of the module nor a local of the current procedure, 0
// when there is no watch or symbol table or the table cannot grow (the
// caller then tells the user about the memory).
int add_watch(const WatchScope& scope, const char* text, int shown_source_file);
// Empties every entry (text "", file 255, type and offset 0); count 0.
void clear_watches(ModuleDebugTables* tables);
// Entry `index` of the watch table; false when there is none.
bool read_watch(const ModuleDebugTables& tables, int index, WatchEntry* entry);

// The value text of watch `index` into a buffer of value_text_size bytes:
// its type, or -1 with "Not in Context !!" when there are no blocks, the
// runtime is not in a script, the local is not in the current procedure,
// the reference does not resolve or the type has no format.
int format_watch_value(const WatchScope& scope, int index, char* buffer);
// Quick Watch's value of a text: a plain name is a local of the current
// procedure, else a symbol of the module; values show whether or not the
// runtime is in a script. "Not in Context !!" when it cannot be read.
void evaluate_quick_watch(const WatchScope& scope, const char* text, char* buffer);

// The variable that Modify Variable would change: its type with its place
// and the value text shown now ("Not in Context !!" without a variables
// block), or -1 when it cannot be modified: a reference that does not
// resolve, a name that is no offered variable, a constant, a record, an
// array, or a value that does not lie inside the variables block.
int read_variable_for_change(const WatchScope& scope, const char* name, ValuePlace* place, char* value_text);
// Writes the text as the place's type (a decimal long, a string cut to the
// place's size less one, a real, a 16-bit integer, an integer's low byte);
// false when nothing was written (no variables block, a type without a
// writer, a place outside the block).
bool store_variable_value(const WatchScope& scope, const char* text, const ValuePlace& place);
