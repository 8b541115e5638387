// Reading the debug section of a module file in tests and in the test
// programs: one table's bytes, and a variable's offset from the symbols.
#pragma once

#include "pcode.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

// The bytes of one table of a debug build's module file (none when the file
// has no debug section or the table lies outside it).
inline std::vector<uint8_t> debug_table(const std::vector<uint8_t>& file, DebugTable which)
{
    ModuleFileHeader header;
    DebugSectionHeader debug;
    if (file.size() < sizeof header)
        return {};
    std::memcpy(&header, file.data(), sizeof header);
    size_t at = header.sections[static_cast<int>(ModuleSection::Debug)].offset;
    if (at == 0 || at + sizeof debug > file.size())
        return {};
    std::memcpy(&debug, &file[at], sizeof debug);
    const SectionEntry& table = debug.tables[static_cast<int>(which)];
    if (table.offset + static_cast<size_t>(table.size) > file.size())
        return {};
    return {file.begin() + table.offset, file.begin() + table.offset + table.size};
}

// The symbol table of a debug build's module file.
inline std::vector<SymbolEntry> debug_symbols(const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> table = debug_table(file, DebugTable::Symbols);
    std::vector<SymbolEntry> out(table.size() / sizeof(SymbolEntry));
    std::memcpy(out.data(), table.data(), out.size() * sizeof(SymbolEntry));
    return out;
}

// The variables-area offset of a symbol (names are kept in upper case), -1
// when there is none of that name.
inline int symbol_offset(const std::vector<uint8_t>& file, const std::string& name)
{
    for (const SymbolEntry& s : debug_symbols(file)) {
        if (std::strncmp(s.name, name.c_str(), sizeof s.name) == 0)
            return static_cast<uint16_t>(s.value);
    }
    return -1;
}

} // namespace testing_support
