// Copying, measuring and walking blocks and texts that may exceed 64 KB.
#include "forms/huge_blocks.h"

#include <algorithm>

#include "forms/table_row_index.h"
#include "forms/locked_block.h"

namespace {

// Finds where a numbered line of a text starts, and copies and measures memory with 32-bit counts.
// find_text_line settles lines of 0 or less itself, then takes the address from the locked row
// index, or walks the text when the lock gives nothing.
constexpr char CR = '\r';
constexpr char LF = '\n';

// The index may claim more rows than its block holds; only entries that lie
// inside the block are read.
const char* line_from_index(LONG line, const char* text, const TableRowIndexEntry* entries, DWORD entry_count)
{
    // Entry 0 keeps the row count in its offset, so rows start at entry 1: a count of 10 in a
    // block of 4 entries is cut to 3.
    DWORD rows = entry_count > 0 ? std::min<DWORD>(entries[0].offset, entry_count - 1) : 0;
    if (rows == 0)
        return text;
    if (static_cast<DWORD>(line) > rows)
        return text + entries[rows].offset + entries[rows].length;
    return text + entries[line].offset;
}

const char* line_by_walking(LONG line, const char* text)
{
    const char* p = text;
    for (LONG current = 1; current < line; ++current) {
        while (*p != '\0' && *p != CR)
            ++p;
        if (*p == '\0')
            return p;
        ++p;
        if (*p == LF)
            ++p;
    }
    return p;
}

} // namespace

WORD huge_copy(void* destination, const void* source, DWORD count)
{
    auto* to = static_cast<BYTE*>(destination);
    const auto* from = static_cast<const BYTE*>(source);
    for (DWORD i = 0; i < count; ++i)
        to[i] = from[i];
    return LOWORD(count);
}

DWORD huge_strlen(const char* text)
{
    DWORD length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

BYTE get_huge_byte(const void* block, WORD offset) { return static_cast<const BYTE*>(block)[offset]; }

const char* find_text_line(LONG line, const char* text, HGLOBAL row_index)
{
    if (line <= 0)
        return text;
    LockedBlock<const TableRowIndexEntry> entries(row_index);
    if (!entries)
        return line_by_walking(line, text);
    // The division drops a partial entry at the block's end.
    return line_from_index(line, text, entries.get(), entries.size() / sizeof(TableRowIndexEntry));
}
