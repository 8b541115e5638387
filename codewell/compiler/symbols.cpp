#include "symbols.h"

#include "compile_errors.h"
#include "compile_state.h"
#include "compiler_text.h"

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
    int slot = hash_symbol_name(name);
    while (c.symbols[slot].kind != kind_empty)
        slot = next_symbol_slot(slot);
    SymbolEntry& e = c.symbols[slot];
    copy_text(e.name, sizeof e.name, name);
    e.value = static_cast<int16_t>(value);
    e.kind = static_cast<int16_t>(kind);
    e.link = static_cast<int16_t>(link);
    c.symbol_origins[slot] = static_cast<int16_t>(c.reader.file_index);
    ++c.symbol_count;
    return slot;
}

int find_symbol_slot(const char* name)
{
    auto& c = g_compile;
    if (c.symbols.empty() || !name || !*name)
        return -1;
    int start = hash_symbol_name(name);
    int slot = start;
    do {
        const SymbolEntry& e = c.symbols[slot];
        if (e.kind != kind_empty && names_equal(e.name, name))
            return slot;
        slot = next_symbol_slot(slot);
    } while (slot != start);
    return -1;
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
