// Reading a module file's debug section into the debugger's tables (see
// debug_tables.h).
//
// The image is checked whole before anything is kept: every table must lie
// inside the file and hold a whole number of its entries, the line table
// exactly one entry per instruction, the symbol origins one word per
// symbol, at most 255 source files; while the tables are built, every
// symbol must go into the table and every element chain must end inside
// the element table. A module that breaks a rule is refused as damaged and
// every block made for it is freed again.
//
// Layout read (offsets in the file):
//   ModuleFileHeader at 0: pair 0 constant data, pair 2 code (4 bytes per
//     instruction), pair 3 public names, pair 8 the debug section
//   DebugSectionHeader at the debug section: pair 0 lines, 1 symbols,
//     2 symbol origins, 3 record types, 4 their elements (the elements of
//     each record follow one another, a nonzero next word meaning that
//     another follows), 5 arrays, 6 source-file names, 7 locals and
//     parameters, 8 procedures
#include "debug_tables.h"

#include "symbols.h"

#include "byte_reader.h"
#include "win/kernel_memory.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

constexpr int16_t module_marker1 = -2;
constexpr int16_t module_marker2 = -1;
constexpr int instruction_bytes = 4;

// Symbol kinds the variable lists never offer: procedures, labels, constants
// and the other names that hold no variable of their own.
constexpr int16_t unoffered_kinds[] = {4, 5, 7, 8, 11, 12, 18};
constexpr int16_t kind_type_name = 9;

struct Tables {
    SectionEntry lines, symbols, origins, record_types, elements, arrays, files, locals, procedures;
};

bool fits(const ByteReader& r, const SectionEntry& e, size_t entry_size)
{
    return r.contains(e.offset, e.size) && e.size % entry_size == 0;
}

const char* check_tables(const ByteReader& r, const ModuleFileHeader& header, const Tables& t)
{
    const SectionEntry& constants = header.sections[static_cast<int>(ModuleSection::ModuleData)];
    const SectionEntry& code = header.sections[static_cast<int>(ModuleSection::Code)];
    const SectionEntry& names = header.sections[static_cast<int>(ModuleSection::Events)];
    if (!fits(r, constants, 1) || !fits(r, names, sizeof(EventEntry)) || !fits(r, code, instruction_bytes))
        return "a section of the module lies outside the file";
    if (!fits(r, t.lines, sizeof(LineEntry)) || t.lines.size / sizeof(LineEntry) != code.size / instruction_bytes)
        return "the line table does not hold one entry per instruction";
    if (!fits(r, t.symbols, sizeof(SymbolEntry)) || !fits(r, t.origins, sizeof(int16_t)) ||
        t.origins.size / sizeof(int16_t) != t.symbols.size / sizeof(SymbolEntry))
        return "the symbols and their source files do not match";
    if (!fits(r, t.record_types, sizeof(RecordTypeEntry)) || !fits(r, t.elements, sizeof(RecordElement)) ||
        !fits(r, t.arrays, sizeof(ArrayDescriptor)) || !fits(r, t.locals, sizeof(ParameterEntry)) ||
        !fits(r, t.procedures, sizeof(ProcedureRecord)))
        return "a debug table lies outside the file or holds part of an entry";
    if (!fits(r, t.files, source_file_name_bytes) || t.files.size / source_file_name_bytes > max_source_files)
        return "the source-file names do not fit";
    return nullptr;
}

// A block holding a copy of the bytes (at least `minimum` bytes, zero-filled
// beyond them); 0 when it cannot be had.
HGLOBAL block_of(std::span<const uint8_t> bytes, size_t minimum, UINT flags = 0)
{
    size_t size = bytes.size() > minimum ? bytes.size() : minimum;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | flags, static_cast<DWORD>(size ? size : 1));
    if (!block)
        return 0;
    if (!bytes.empty()) {
        void* at = GlobalLock(block);
        if (!at) {
            GlobalFree(block);
            return 0;
        }
        std::memcpy(at, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

std::span<const uint8_t> bytes_of(const ByteReader& r, const SectionEntry& e)
{
    std::span<const uint8_t> out;
    r.slice(e.offset, e.size, &out);
    return out;
}

bool is_offered_symbol(const SymbolEntry& s)
{
    for (int16_t kind : unoffered_kinds) {
        if (s.kind == kind)
            return false;
    }
    std::string_view name(s.name);
    return name.find("$Off") == std::string_view::npos && name.find("\x9C\x9C\x9C") == std::string_view::npos &&
           !std::isdigit(static_cast<unsigned char>(name[0])) && !(s.kind == kind_type_name && s.link == -1);
}

const char* read_symbols(const ByteReader& r, const Tables& t, ModuleDebugTables* tables, bool* no_memory)
{
    tables->symbols = std::make_unique<SymbolTable>();
    SymbolTable& symbols = *tables->symbols;
    make_symbol_table(symbols);
    reset_symbol_origins(symbols);
    std::span<const uint8_t> entries = bytes_of(r, t.symbols);
    size_t count = entries.size() / sizeof(SymbolEntry);
    for (size_t i = 0; i < count && !*no_memory; ++i) {
        SymbolEntry s;
        uint16_t origin = 0;
        std::memcpy(&s, entries.data() + i * sizeof s, sizeof s);
        r.u16_at(t.origins.offset + i * sizeof origin, &origin);
        s.name[sizeof s.name - 1] = 0;
        int slot = s.kind == kind_empty ? -1 : add_symbol(symbols, s.name, s.kind, s.value, s.link);
        if (slot < 0)
            return "a symbol cannot be entered into the table";
        symbols.origins[slot] = static_cast<int16_t>(origin);
        *no_memory = is_offered_symbol(s) && !add_watch_candidate(tables, slot);
    }
    tables->symbol_count = static_cast<int>(count);
    return nullptr;
}

// Frees a chain of element blocks from its first.
void free_chain(HGLOBAL block)
{
    while (block) {
        const auto* element = static_cast<const RecordElement*>(GlobalLock(block));
        HGLOBAL next = element ? static_cast<HGLOBAL>(element->next) : 0;
        GlobalUnlock(block);
        GlobalFree(block);
        block = next;
    }
}

// Which records the file says have elements; their words become 0 at once,
// so that the tables can be freed whatever happens next.
std::vector<bool> take_element_marks(ModuleDebugTables* tables)
{
    std::vector<bool> marks(static_cast<size_t>(tables->record_type_count), false);
    if (auto* types = static_cast<RecordTypeEntry*>(GlobalLock(tables->record_types))) {
        for (int i = 0; i < tables->record_type_count; ++i) {
            marks[static_cast<size_t>(i)] = types[i].first_element != 0;
            types[i].first_element = 0;
        }
        GlobalUnlock(tables->record_types);
    }
    return marks;
}

// Turns the element entries of each marked record into a chain of blocks,
// made from the last element to the first so that each block is written
// once.
const char* read_element_chains(const ByteReader& r, const Tables& t, const std::vector<bool>& marks,
                                ModuleDebugTables* tables, bool* no_memory)
{
    auto* types = static_cast<RecordTypeEntry*>(GlobalLock(tables->record_types));
    if (!types)
        return nullptr;
    std::span<const uint8_t> elements = bytes_of(r, t.elements);
    size_t element_count = elements.size() / sizeof(RecordElement);
    size_t next_element = 0;
    const char* fault = nullptr;
    for (int i = 0; i < tables->record_type_count && !fault && !*no_memory; ++i) {
        std::vector<RecordElement> chain;
        for (bool more = marks[static_cast<size_t>(i)]; more;) {
            if (next_element >= element_count) {
                fault = "a record's elements run past the element table";
                break;
            }
            RecordElement element;
            std::memcpy(&element, elements.data() + next_element++ * sizeof element, sizeof element);
            element.name[sizeof element.name - 1] = 0;
            more = element.next != 0;
            chain.push_back(element);
        }
        HGLOBAL head = 0;
        for (auto e = chain.rbegin(); e != chain.rend() && !fault; ++e) {
            e->next = static_cast<int16_t>(head);
            HGLOBAL block = block_of({reinterpret_cast<const uint8_t*>(&*e), sizeof *e}, 0);
            if (!block) {
                *no_memory = true;
                free_chain(head);
                head = 0;
                break;
            }
            head = block;
        }
        types[i].first_element = static_cast<int16_t>(head);
    }
    GlobalUnlock(tables->record_types);
    return fault;
}

void free_element_chains(const ModuleDebugTables& tables)
{
    const auto* types = static_cast<const RecordTypeEntry*>(GlobalLock(tables.record_types));
    if (!types)
        return;
    for (int i = 0; i < tables.record_type_count; ++i)
        free_chain(static_cast<HGLOBAL>(types[i].first_element));
    GlobalUnlock(tables.record_types);
}

} // namespace

DebugInfoError read_debug_info(std::span<const uint8_t> image, ModuleDebugTables* tables, std::string* error)
{
    *tables = ModuleDebugTables{};
    ByteReader r(image);
    ModuleFileHeader header;
    if (!r.record(&header) || header.marker1 != module_marker1 || header.marker2 != module_marker2)
        return DebugInfoError::not_a_module;
    if (header.version >= 0)
        return DebugInfoError::release_build;
    DebugSectionHeader debug;
    const SectionEntry& section = header.sections[static_cast<int>(ModuleSection::Debug)];
    if (!r.seek(section.offset) || !r.record(&debug)) {
        *error = "the debug section lies outside the file";
        return DebugInfoError::damaged;
    }
    auto table = [&](DebugTable which) { return debug.tables[static_cast<int>(which)]; };
    Tables t{table(DebugTable::Lines),        table(DebugTable::Symbols), table(DebugTable::SymbolOrigins),
             table(DebugTable::RecordTypes),  table(DebugTable::RecordElements), table(DebugTable::Arrays),
             table(DebugTable::SourceFiles),  table(DebugTable::Parameters), table(DebugTable::Procedures)};
    if (const char* fault = check_tables(r, header, t)) {
        *error = fault;
        return DebugInfoError::damaged;
    }

    ModuleDebugTables& m = *tables;
    m.instruction_count = static_cast<int>(t.lines.size / sizeof(LineEntry));
    m.source_file_count = static_cast<int>(t.files.size / source_file_name_bytes);
    m.record_type_count = static_cast<int>(t.record_types.size / sizeof(RecordTypeEntry));
    m.local_count = static_cast<int>(t.locals.size / sizeof(ParameterEntry));
    m.procedure_count = static_cast<int>(t.procedures.size / sizeof(ProcedureRecord));
    m.constants = block_of(bytes_of(r, header.sections[static_cast<int>(ModuleSection::ModuleData)]), 0);
    m.public_names = block_of(bytes_of(r, header.sections[static_cast<int>(ModuleSection::Events)]), 0);
    m.line_table = block_of(bytes_of(r, t.lines), 0, GMEM_DDESHARE);
    m.record_types = block_of(bytes_of(r, t.record_types), 0);
    m.arrays = block_of(bytes_of(r, t.arrays), 0);
    m.source_files = block_of(bytes_of(r, t.files), 0);
    m.locals = block_of(bytes_of(r, t.locals), 0);
    m.procedures = block_of(bytes_of(r, t.procedures), 0);
    m.offered = block_of({}, debug_table_step * sizeof(WORD));
    m.watches = block_of({}, debug_table_step * watch_entry_bytes);
    m.breakpoints = block_of({}, debug_table_step * breakpoint_entry_bytes);
    bool no_memory = !m.constants || !m.public_names || !m.line_table || !m.record_types || !m.arrays ||
                     !m.source_files || !m.locals || !m.procedures || !m.offered || !m.watches || !m.breakpoints;
    std::vector<bool> element_marks = take_element_marks(tables);
    const char* fault = no_memory ? nullptr : read_symbols(r, t, tables, &no_memory);
    if (!fault && !no_memory)
        fault = read_element_chains(r, t, element_marks, tables, &no_memory);
    if (!fault && !no_memory) {
        for (int i = 0; i < m.local_count && !no_memory; ++i) {
            char first = static_cast<char>(image[t.locals.offset + i * sizeof(ParameterEntry)]);
            no_memory = first && !add_watch_candidate(tables, first_local_offer + i);
        }
    }
    if (fault || no_memory) {
        if (fault)
            *error = fault;
        free_debug_tables(tables);
        return fault ? DebugInfoError::damaged : DebugInfoError::no_memory;
    }
    return DebugInfoError::none;
}

void free_debug_tables(ModuleDebugTables* tables)
{
    free_element_chains(*tables);
    for (HGLOBAL block : {tables->constants, tables->public_names, tables->line_table, tables->record_types,
                          tables->arrays, tables->source_files, tables->locals, tables->procedures, tables->offered,
                          tables->watches, tables->breakpoints}) {
        if (block)
            GlobalFree(block);
    }
    *tables = ModuleDebugTables{};
}

int find_source_file_index(const ModuleDebugTables& tables, const char* path)
{
    const auto* names = static_cast<const char*>(GlobalLock(tables.source_files));
    int found = 0;
    for (int i = 0; names && path && i < tables.source_file_count && !found; ++i) {
        if (std::strncmp(names + i * source_file_name_bytes, path, source_file_name_bytes) == 0)
            found = i;
    }
    GlobalUnlock(tables.source_files);
    return found;
}

bool grow_debug_table(HGLOBAL* block, int* capacity, size_t entry_size)
{
    int grown_capacity = *capacity + debug_table_step;
    HGLOBAL grown =
        GlobalReAlloc(*block, static_cast<DWORD>(grown_capacity * entry_size), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown)
        return false;
    *block = grown;
    *capacity = grown_capacity;
    return true;
}

bool add_watch_candidate(ModuleDebugTables* tables, int index)
{
    if (tables->offered_count >= tables->offered_capacity &&
        !grow_debug_table(&tables->offered, &tables->offered_capacity, sizeof(WORD)))
        return false;
    auto* offered = static_cast<WORD*>(GlobalLock(tables->offered));
    if (!offered)
        return false;
    offered[tables->offered_count++] = static_cast<WORD>(index);
    GlobalUnlock(tables->offered);
    return true;
}

bool is_watch_candidate(const ModuleDebugTables& tables, int index)
{
    const auto* offered = static_cast<const WORD*>(GlobalLock(tables.offered));
    bool found = false;
    for (int i = 0; offered && i < tables.offered_count && !found; ++i)
        found = offered[i] == index;
    GlobalUnlock(tables.offered);
    return found;
}
