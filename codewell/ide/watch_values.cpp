// The watch table and the values of watches, Quick Watch and Modify
// Variable (see watch_values.h).
#include "watch_values.h"

#include "block_values.h"
#include "compiler_strings.h"
#include "compiler_text.h"
#include "watch_expression.h"

#include "win/kernel_memory.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Turns the text of a watch or a typed name into a place in the runtime's data, then formats that
// place or writes to it. Text with reference syntax goes through parse_watch_expression, and a
// plain name is looked up among the current procedure's locals and the module's symbols. The watch
// table is a global block owned through ModuleDebugTables: it is locked just around an access, and
// watch_count bounds the entries in use. To change a variable, read_variable_for_change first
// yields the place that store_variable_value then writes.
void not_in_context(char* buffer)
{
    std::string_view text = compiler_string(CompilerString::NotInContext);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
}

bool has_blocks(const WatchScope& scope)
{
    // Both blocks are needed because a place may lie in the constant data as well as in the
    // variables block.
    return scope.variables && scope.tables && scope.tables->constants;
}

// A plain name's place: the current procedure's local first or last, the
// module's symbol otherwise; the offered index of what was found.
bool plain_name_place(const WatchScope& scope, const char* name, bool is_local_first, ValuePlace* place,
                      int* offer)
{
    auto local = [&] {
        int i = find_current_local(scope, name);
        *offer = local_offer_index(i);
        return i >= 0 && local_place(*scope.tables, i, place);
    };
    auto symbol = [&] {
        int slot = find_module_symbol(scope, name);
        *offer = slot;
        return slot >= 0 && symbol_place(*scope.tables, slot, place);
    };
    // Each lookup overwrites the offer, so after the short circuit it belongs to the lookup that
    // ran last, which on success is the one that filled the place.
    return is_local_first ? local() || symbol() : symbol() || local();
}

// A kind let through here needs a case in store_variable_value, or a change would be offered and
// then refused.
bool is_writable_type(int type)
{
    return is_number_type(type) || type == kind_string || type == kind_real;
}

} // namespace

int add_watch(const WatchScope& scope, const char* text, int shown_source_file)
{
    ModuleDebugTables* t = scope.tables;
    if (!t || !t->watches || !t->symbols)
        return 0;
    // Growing may replace both the handle and the capacity, so it has to come before the lock
    // below.
    if (t->watch_count >= t->watch_capacity && !grow_debug_table(&t->watches, &t->watch_capacity, sizeof(WatchEntry)))
        return 0;
    // Type and offset start at 0 and stay so for locals and references; format_watch_value relies
    // on that to resolve them afresh.
    WatchEntry entry{};
    copy_text(entry.text, sizeof entry.text, text);
    entry.source_file = static_cast<uint8_t>(shown_source_file);
    if (!is_watch_reference(text)) {
        // The symbol is tried before the local here, so a name that is both is watched as the
        // symbol, while Quick Watch shows the local.
        int slot = find_module_symbol(scope, text);
        if (slot >= 0) {
            entry.type = t->symbols->slots[slot].kind;
            entry.offset = t->symbols->slots[slot].value;
        } else if (find_current_local(scope, text) < 0) {
            return -1;
        }
    }
    auto* watches = static_cast<WatchEntry*>(GlobalLock(t->watches));
    if (!watches)
        return 0;
    watches[t->watch_count++] = entry;
    GlobalUnlock(t->watches);
    return 1;
}

void clear_watches(ModuleDebugTables* tables)
{
    auto* watches = static_cast<WatchEntry*>(GlobalLock(tables->watches));
    // Runs to the capacity, so spare entries are emptied too. A failed lock skips the loop, yet
    // the count still becomes 0.
    for (int i = 0; watches && i < tables->watch_capacity; ++i)
        watches[i] = WatchEntry{"", cleared_watch_file, 0, 0};
    GlobalUnlock(tables->watches);
    tables->watch_count = 0;
}

bool read_watch(const ModuleDebugTables& tables, int index, WatchEntry* entry)
{
    if (index < 0 || index >= tables.watch_count)
        return false;
    const auto* watches = static_cast<const WatchEntry*>(GlobalLock(tables.watches));
    if (!watches)
        return false;
    *entry = watches[index];
    // Forces a terminator, so that string calls on the copy stay within its 256 bytes.
    entry->text[sizeof entry->text - 1] = 0;
    GlobalUnlock(tables.watches);
    return true;
}

int format_watch_value(const WatchScope& scope, int index, char* buffer)
{
    WatchEntry entry;
    ValuePlace place;
    bool is_found = false;
    if (has_blocks(scope) && read_watch(*scope.tables, index, &entry)) {
        // Only the copy is upper-cased; the table keeps the text as typed.
        ansi_upper_in_place(entry.text);
        if (is_watch_reference(entry.text)) {
            is_found = parse_watch_expression(scope, entry.text, &place) == WatchParse::accepted;
        } else if (entry.type || entry.offset) {
            // Type and offset come from the entry as saved by add_watch; the symbol is looked up
            // again just for its link, with -1 when it is not found.
            int slot = find_module_symbol(scope, entry.text);
            int link = slot >= 0 ? scope.tables->symbols->slots[slot].link : -1;
            place = place_of_symbol(entry.text, entry.type, entry.offset, link, *scope.tables);
            is_found = true;
        } else {
            int local = find_current_local(scope, entry.text);
            is_found = local >= 0 && local_place(*scope.tables, local, &place);
        }
    }
    if (is_found && scope.is_in_script && format_place_value(scope, place, buffer))
        return place.type;
    not_in_context(buffer);
    return -1;
}

void evaluate_quick_watch(const WatchScope& scope, const char* text, char* buffer)
{
    std::string name = text;
    ansi_upper_in_place(name.data());
    ValuePlace place;
    int offer = -1;
    bool is_found = false;
    if (has_blocks(scope)) {
        is_found = is_watch_reference(name.c_str())
                       ? parse_watch_expression(scope, name.c_str(), &place) == WatchParse::accepted
                       : plain_name_place(scope, name.c_str(), true, &place, &offer);
    }
    // The place is filled only when is_found is true, so that test has to come first.
    if (!is_found || !format_place_value(scope, place, buffer))
        not_in_context(buffer);
}

int read_variable_for_change(const WatchScope& scope, const char* name, ValuePlace* place, char* value_text)
{
    std::string upper = name;
    ansi_upper_in_place(upper.data());
    value_text[0] = 0;
    if (!scope.tables)
        return -1;
    if (is_watch_reference(upper.c_str())) {
        if (parse_watch_expression(scope, upper.c_str(), place) != WatchParse::accepted)
            return -1;
    } else {
        int offer = -1;
        // The candidate test needs the offer that plain_name_place has just set, so the two cannot
        // be swapped.
        if (!plain_name_place(scope, upper.c_str(), true, place, &offer) || !is_watch_candidate(*scope.tables, offer))
            return -1;
    }
    // A constant has no writer: its place is in the constant data, and its
    // offset there means nothing in the variables block.
    if (place->is_constant || !is_writable_type(place->type))
        return -1;
    if (!scope.variables) {
        not_in_context(value_text);
        return place->type;
    }
    return format_place_value(scope, *place, value_text) ? place->type : -1;
}

bool store_variable_value(const WatchScope& scope, const char* text, const ValuePlace& place)
{
    HGLOBAL block = scope.variables;
    if (!block || place.is_constant || place.offset < 0 || place.offset > 0xFFFF)
        return false;
    // The range test above keeps this cast exact: an offset of 0x10004 would otherwise be cut to 4
    // and hit another variable.
    auto at = static_cast<WORD>(place.offset);
    // Numbers are cut to their width, as a store of the script would.
    auto integer = static_cast<uint64_t>(std::strtoll(text, nullptr, 10));
    switch (place.type) {
    case kind_long: return checked_write_block_long(block, at, static_cast<LONG>(static_cast<uint32_t>(integer)));
    // For example, 70000 is 0x11170, of which 0x1170 is kept, so 4464 is written; 40000 becomes
    // -25536.
    case kind_integer: return checked_write_block_word(block, at, static_cast<SHORT>(static_cast<uint16_t>(integer)));
    case kind_byte: return checked_write_block_byte(block, at, static_cast<BYTE>(integer));
    case kind_real: return checked_write_block_real(block, at, std::strtod(text, nullptr));
    case kind_string:
        // A negative size would turn into a huge DWORD limit, and a size of 0 leaves no room for
        // the terminator.
        return place.size > 0 && checked_write_block_string(block, at, static_cast<DWORD>(place.size), text);
    }
    return false;
}
