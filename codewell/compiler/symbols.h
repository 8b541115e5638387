// The symbol table: 2,003 slots of 28 bytes, open addressing with linear
// probing from the hash of the name; kind 0 marks an empty slot. A parallel
// table holds the source file in which each symbol was entered. The slots
// and their order are what the module file's debug section holds.
//
// Every routine works on the table it is handed: the compiler passes its own
// (g_compile.symbols), the debugger one table per debugged module, so that
// a compilation changes no debugged module's table.
//
// Lookups go through a name index beside the table (4,096 entries, a hash of
// the name in upper case that spreads names evenly, linear probing): its
// entry for a name holds the slot of the first symbol entered under that
// name, which is the slot a walk of the table from the name's hash would
// meet first. A lookup stops at the first empty entry of its probe.
//
// Invariants: at most 2,002 slots are used, so a probe always finds a free
// slot; a slot once used is never emptied (nothing removes a symbol until
// the tables are made anew), so an index entry, once set, stays true. A
// caller may enter a name twice on purpose; the first one is found.
#pragma once

#include <cstdint>

struct SymbolTable;

int hash_symbol_name(const char* name);
int next_symbol_slot(int slot);
// Makes the table empty with all its slots; the origins become 0.
void make_symbol_table(SymbolTable& table);
// The slot, or -1 when the table has no slots, the name is empty or the
// table is full. The slot's origin is left as it was.
int add_symbol(SymbolTable& table, const char* name, int kind, int value, int link);
// The compiler's entry of a symbol into its own table: as add_symbol, with
// the source file being read as its origin; a full table is recorded as
// "too many identifiers".
int enter_symbol(const char* name, int kind, int value, int link);
int find_symbol_slot(const SymbolTable& table, const char* name);
bool symbol_exists(const SymbolTable& table, const char* name);
int symbol_kind(const SymbolTable& table, const char* name);
int symbol_value(const SymbolTable& table, const char* name);
int symbol_link(const SymbolTable& table, const char* name);
// Sets the link of a name whose link is -1; true when it was set.
bool set_symbol_link(SymbolTable& table, const char* name, int link);
void reset_symbol_origins(SymbolTable& table);
