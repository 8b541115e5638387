#include "symbols.h"

#include "compile_errors.h"
#include "compile_state.h"
#include "compiler_text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

namespace {

// The first empty slot from `slot` on, wrapping: the slot that linear
// probing reaches. Each slot's free link points to itself while it is empty
// and further along the probe once it is used; the walk halves the paths it
// takes, so runs of used slots are crossed in a step or two.
int first_empty_slot(SymbolTable& table, int slot)
{
    auto& links = table.free_links;
    while (links[slot] != slot) {
        int next = links[slot];
        links[slot] = links[next];
        slot = next;
    }
    return slot;
}

// The free links of an empty table (each slot its own) and the origins of a
// table before its first symbol: copied in one move each time a table is
// made, where a loop costs a few instructions a slot.
constexpr auto s_empty_free_links = [] {
    std::array<int16_t, symbol_slot_count> links{};
    for (int i = 0; i < symbol_slot_count; ++i)
        links[i] = static_cast<int16_t>(i);
    return links;
}();
constexpr auto s_empty_origins = [] {
    std::array<int16_t, symbol_slot_count> origins{};
    origins.fill(symbol_origin_empty);
    return origins;
}();

}  // namespace

// The name's hash, with its length in *length: each character, as a signed
// byte, is added to a 16-bit sum, which is doubled after every character at
// an odd place. Taken a pair at a time, with the sum cut to 16 bits once at
// the end (adding and doubling give the same low 16 bits either way).
int hash_and_length(const char* name, size_t* length)
{
    unsigned h = 0;
    const char* p = name;
    for (; *p; p += 2) {
        h += static_cast<unsigned>(static_cast<signed char>(p[0]));
        if (!p[1]) {
            ++p;
            break;
        }
        h = (h + static_cast<unsigned>(static_cast<signed char>(p[1]))) << 1;
    }
    *length = static_cast<size_t>(p - name);
    return static_cast<uint16_t>(h) % symbol_slot_count;
}

int hash_symbol_name(const char* name)
{
    size_t length;
    return hash_and_length(name, &length);
}

int next_symbol_slot(int slot)
{
    return slot + 1 >= symbol_slot_count ? 0 : slot + 1;
}

void make_symbol_table(SymbolTable& table)
{
    table.slots.assign(symbol_slot_count, SymbolEntry{});
    table.origins.assign(symbol_slot_count, 0);
    table.free_links.assign(s_empty_free_links.begin(), s_empty_free_links.end());
    table.count = 0;
    table.index.clear();
}

int add_symbol(SymbolTable& table, const char* name, int kind, int value, int link)
{
    if (table.slots.empty() || !name || !*name || table.count >= symbol_limit)
        return -1;
    assert(kind != kind_empty);  // a symbol of kind 0 would look like a free slot
    size_t length;
    int slot = first_empty_slot(table, hash_and_length(name, &length));
    table.free_links[slot] = static_cast<int16_t>(next_symbol_slot(slot));
    SymbolEntry& e = table.slots[slot];
    length = std::min(length, sizeof e.name - 1);
    std::memcpy(e.name, name, length);
    e.name[length] = 0;
    e.value = static_cast<int16_t>(value);
    e.kind = static_cast<int16_t>(kind);
    e.link = static_cast<int16_t>(link);
    ++table.count;
    const auto& slots = table.slots;
    table.index.insert_first(e.name, slot, [&slots](int s) { return slots[s].name; });
    return slot;
}

int enter_symbol(const char* name, int kind, int value, int link)
{
    SymbolTable& table = g_compile.symbols;
    bool is_full = !table.slots.empty() && name && *name && table.count >= symbol_limit;
    int slot = add_symbol(table, name, kind, value, link);
    if (is_full)
        record_error_text(CompilerString::InternalStackOverflow, CompilerString::TooManyIdentifiers, "");
    if (slot >= 0)
        table.origins[slot] = static_cast<int16_t>(g_compile.reader.file_index);
    return slot;
}

int find_symbol_slot(const SymbolTable& table, const char* name)
{
    if (table.slots.empty() || !name || !*name)
        return -1;
    const auto& slots = table.slots;
    return table.index.find(name, [&slots](int s) { return slots[s].name; });
}

bool symbol_exists(const SymbolTable& table, const char* name) { return find_symbol_slot(table, name) >= 0; }

int symbol_kind(const SymbolTable& table, const char* name)
{
    int slot = find_symbol_slot(table, name);
    return slot < 0 ? 0 : table.slots[slot].kind;
}

int symbol_value(const SymbolTable& table, const char* name)
{
    int slot = find_symbol_slot(table, name);
    return slot < 0 ? 0 : table.slots[slot].value;
}

int symbol_link(const SymbolTable& table, const char* name)
{
    int slot = find_symbol_slot(table, name);
    return slot < 0 ? -1 : table.slots[slot].link;
}

bool set_symbol_link(SymbolTable& table, const char* name, int link)
{
    int slot = find_symbol_slot(table, name);
    if (slot < 0 || table.slots[slot].link != -1)
        return false;
    table.slots[slot].link = static_cast<int16_t>(link);
    return true;
}

void reset_symbol_origins(SymbolTable& table)
{
    table.origins.assign(s_empty_origins.begin(), s_empty_origins.end());
}
