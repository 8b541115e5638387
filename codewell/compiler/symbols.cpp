#include "symbols.h"

#include "compile_errors.h"
#include "compile_state.h"
#include "compiler_text.h"

#include <cassert>

namespace {

const char* symbol_name(int slot) { return g_compile.symbols[slot].name; }

// The first empty slot from `slot` on, wrapping: the slot that linear
// probing reaches. Each slot's free link points to itself while it is empty
// and further along the probe once it is used; the walk halves the paths it
// takes, so runs of used slots are crossed in a step or two.
int first_empty_slot(int slot)
{
    auto& links = g_compile.symbol_free_links;
    while (links[slot] != slot) {
        int next = links[slot];
        links[slot] = links[next];
        slot = next;
    }
    return slot;
}

}  // namespace

int hash_symbol_name(const char* name)
{
    uint16_t h = 0;
    for (int i = 0; name[i]; ++i) {
        int c = static_cast<signed char>(name[i]);
        h = static_cast<uint16_t>((h + c) << (i % 2));
    }
    return h % symbol_slot_count;
}

int next_symbol_slot(int slot)
{
    return slot + 1 >= symbol_slot_count ? 0 : slot + 1;
}

int add_symbol(const char* name, int kind, int value, int link)
{
    auto& c = g_compile;
    if (c.symbols.empty() || !name || !*name)
        return -1;
    if (c.symbol_count >= symbol_limit) {
        record_error_text(CompilerString::InternalStackOverflow, CompilerString::TooManyIdentifiers, "");
        return -1;
    }
    assert(kind != kind_empty);  // a symbol of kind 0 would look like a free slot
    int slot = first_empty_slot(hash_symbol_name(name));
    c.symbol_free_links[slot] = static_cast<int16_t>(next_symbol_slot(slot));
    SymbolEntry& e = c.symbols[slot];
    copy_text(e.name, sizeof e.name, name);
    e.value = static_cast<int16_t>(value);
    e.kind = static_cast<int16_t>(kind);
    e.link = static_cast<int16_t>(link);
    c.symbol_origins[slot] = static_cast<int16_t>(c.reader.file_index);
    ++c.symbol_count;
    c.symbol_index.insert_first(e.name, slot, symbol_name);
    return slot;
}

int find_symbol_slot(const char* name)
{
    if (g_compile.symbols.empty() || !name || !*name)
        return -1;
    return g_compile.symbol_index.find(name, symbol_name);
}

bool symbol_exists(const char* name) { return find_symbol_slot(name) >= 0; }

int symbol_kind(const char* name)
{
    int slot = find_symbol_slot(name);
    return slot < 0 ? 0 : g_compile.symbols[slot].kind;
}

int symbol_value(const char* name)
{
    int slot = find_symbol_slot(name);
    return slot < 0 ? 0 : g_compile.symbols[slot].value;
}

int symbol_link(const char* name)
{
    int slot = find_symbol_slot(name);
    return slot < 0 ? -1 : g_compile.symbols[slot].link;
}

bool set_symbol_link(const char* name, int link)
{
    int slot = find_symbol_slot(name);
    if (slot < 0 || g_compile.symbols[slot].link != -1)
        return false;
    g_compile.symbols[slot].link = static_cast<int16_t>(link);
    return true;
}

void reset_symbol_origins()
{
    for (auto& o : g_compile.symbol_origins)
        o = symbol_origin_empty;
}
