// The breakpoint table and the line table's breakpoint bits (see
// breakpoints.h).
#include "breakpoints.h"

#include "compiler_strings.h"
#include "debug_message.h"
#include "debug_tables.h"
#include "editor_messages.h"
#include "editor_state.h"
#include "module_table.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Leading blanks are looked for within this many characters.
constexpr int blank_search_limit = 64;

void tell_invalid_breakpoint(int line)
{
    char text[256] = "";
    format_editor_text(text, sizeof text, CompilerString::InvalidBreakpoint, {number_argument(line)});
    debug_message(g_editor.frame, text, DebugMessageKind::warning);
}

// The first instruction where a statement starts on `line` of `file`, or -1.
int statement_instruction(const ModuleDebugTables& tables, int line, int file)
{
    // The table holds one entry per instruction, so an entry's index is the instruction's number.
    const auto* entries = static_cast<const LineEntry*>(GlobalLock(tables.line_table));
    if (!entries)
        return -1;
    int found = -1;
    int count = static_cast<int>(GlobalSize(tables.line_table) / sizeof(LineEntry));
    // The search ends at the first match, so a line with several statements gets its breakpoint on
    // the first of them.
    for (int i = 0; i < count && found < 0; ++i) {
        const LineEntry& e = entries[i];
        if ((e.flags & line_statement_mark) && e.line == line && e.source_file == file)
            found = i;
    }
    GlobalUnlock(tables.line_table);
    return found;
}

// Makes room for another debug_table_step entries, or for the first ones when there is no block
// yet. Handle and capacity change only after the allocation succeeds, so a failure leaves the old
// table usable. From 30 entries it grows to 60, which is 60 * 3 = 180 bytes.
bool grow_breakpoints(ModuleDebugTables* tables)
{
    DWORD bytes = static_cast<DWORD>(tables->breakpoint_capacity + debug_table_step) * sizeof(BreakpointEntry);
    HGLOBAL grown = tables->breakpoints ? GlobalReAlloc(tables->breakpoints, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                        : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!grown) {
        debug_string_message(g_editor.frame, static_cast<int>(CompilerString::InsufficientMemory), nullptr,
                             DebugMessageKind::error);
        return false;
    }
    tables->breakpoints = grown;
    tables->breakpoint_capacity += debug_table_step;
    return true;
}

} // namespace

void for_each_breakpoint(const std::function<void(int line, int file)>& visit)
{
    const ModuleDebugTables* tables = current_debug_tables();
    if (!tables || !tables->breakpoints)
        return;
    const auto* entries = static_cast<const BreakpointEntry*>(GlobalLock(tables->breakpoints));
    if (!entries)
        return;
    // The block stays locked while `visit` runs, so the visitor must not add breakpoints, which
    // could reallocate the block being walked.
    for (int i = 0; i < tables->breakpoint_count; ++i)
        visit(entries[i].line, entries[i].source_file);
    GlobalUnlock(tables->breakpoints);
}

int clear_breakpoints()
{
    ModuleDebugTables* tables = current_debug_tables();
    if (!tables)
        return 0;
    // Only the count is reset; the block and its capacity are kept for the next entries. The bits
    // in the line table stay until apply_breakpoints runs.
    tables->breakpoint_count = 0;
    return 1;
}

int add_breakpoint_from_text(const char* text)
{
    ModuleDebugTables* tables = current_debug_tables();
    if (!text || !text[0] || !tables || !tables->breakpoints)
        return 0;
    // Growing comes before the entry is locked and written, so the write below stays within the
    // capacity.
    if (tables->breakpoint_count >= tables->breakpoint_capacity && !grow_breakpoints(tables))
        return 0;
    int at = 0;
    while (at < blank_search_limit && text[at] == ' ')
        ++at;
    const char* token = text + at;
    size_t token_length = std::strcspn(token, " ");
    bool is_number = token_length > 0;
    for (size_t i = 0; i < token_length; ++i)
        is_number = is_number && std::isdigit(static_cast<unsigned char>(token[i]));
    int line = is_number ? std::atoi(token) : 0;
    // The name starts two characters after the number, past the blank and the "@". In "12
    // @C:\DIR\PROG.ZNS" the token is 2 long and the name starts at offset 4.
    const char* name = token[token_length] ? token + token_length + 2 : "";
    // A text that ends right after the blank has no second character to skip; without this the
    // name would start beyond the terminator.
    if (token[token_length] && !token[token_length + 1])
        name = "";
    int file = source_file_index(name);
    // The entry stores the line in 16 bits, so 65535 is the highest that fits. The result is 1
    // although nothing was added, which lets read_breakpoint_list go on with its next row.
    if (line <= 0 || line > 0xFFFF || statement_instruction(*tables, line, file) < 0) {
        tell_invalid_breakpoint(line);
        return 1;
    }
    auto* entries = static_cast<BreakpointEntry*>(GlobalLock(tables->breakpoints));
    if (!entries)
        return 0;
    // Duplicates are not looked for; a second entry for the same place sets the same bit again.
    entries[tables->breakpoint_count++] = {static_cast<uint16_t>(line), static_cast<uint8_t>(file)};
    GlobalUnlock(tables->breakpoints);
    return 1;
}

int apply_breakpoints()
{
    ModuleDebugTables* tables = current_debug_tables();
    if (!tables)
        return 0;
    if (auto* entries = static_cast<LineEntry*>(GlobalLock(tables->line_table))) {
        int count = static_cast<int>(GlobalSize(tables->line_table) / sizeof(LineEntry));
        // All breakpoint bits go first, so that breakpoints no longer in the table lose theirs.
        // The mask keeps the other flags, among them the statement mark searched for below.
        for (int i = 0; i < count; ++i)
            entries[i].flags &= static_cast<uint8_t>(~line_breakpoint);
        GlobalUnlock(tables->line_table);
    }
    for_each_breakpoint([&](int line, int file) {
        int instruction = statement_instruction(*tables, line, file);
        if (instruction < 0) {
            tell_invalid_breakpoint(line);
            return;
        }
        if (auto* entries = static_cast<LineEntry*>(GlobalLock(tables->line_table))) {
            entries[instruction].flags |= line_breakpoint;
            GlobalUnlock(tables->line_table);
        }
    });
    return 1;
}

int source_file_index(const char* name)
{
    const ModuleDebugTables* tables = current_debug_tables();
    if (!tables || !name)
        return no_source_file;
    // find_source_file_index gives 0 both for the first file and for no match. Reading the name
    // back and comparing it tells the two apart.
    int index = find_source_file_index(*tables, name);
    std::string found;
    return source_file_name(index, &found) == 1 && found == name ? index : no_source_file;
}

int source_file_name(int index, std::string* name)
{
    const ModuleDebugTables* tables = current_debug_tables();
    if (!tables || index < 0 || index >= tables->source_file_count)
        return -1;
    const auto* names = static_cast<const char*>(GlobalLock(tables->source_files));
    if (!names)
        return -1;
    const char* entry = names + index * source_file_name_bytes;
    // Names lie in fields of fixed width, and one that fills its field has no terminator, so the
    // length is bounded by the field.
    name->assign(entry, strnlen(entry, source_file_name_bytes));
    GlobalUnlock(tables->source_files);
    return 1;
}
