// The row index of a table's text, built from the text (see
// table_row_index.h).
#include "forms/table_row_index.h"

#include "forms/locked_block.h"

#include <cstring>
#include <vector>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
// The index block grows in steps of this many bytes.
constexpr DWORD INDEX_STEP = 300;

// Rows of a text: each CR (with the LF behind it) ends one, and bytes after
// the last CR make one more. Lengths of the rows into `lengths` when given.
DWORD walk_rows(const char* text, DWORD length, std::vector<DWORD>* lengths)
{
    DWORD rows = 0;
    DWORD row_length = 0;
    for (DWORD p = 0; p < length; ++p) {
        ++row_length;
        if (text[p] != CR)
            continue;
        if (p + 1 < length && text[p + 1] == LF) {
            ++row_length;
            ++p;
        }
        if (lengths)
            lengths->push_back(row_length);
        ++rows;
        row_length = 0;
    }
    if (row_length > 0) {
        if (lengths)
            lengths->push_back(row_length);
        ++rows;
    }
    return rows;
}

// The block size that 300-byte steps reach for `entries` entries.
DWORD index_block_size(DWORD entries)
{
    DWORD bytes = entries * sizeof(TableRowIndexEntry);
    return (bytes + INDEX_STEP - 1) / INDEX_STEP * INDEX_STEP;
}

} // namespace

bool table_content_length(HGLOBAL content, DWORD* length)
{
    LockedBlock<const char> text(content);
    if (!text)
        return false;
    const void* nul = std::memchr(text.get(), '\0', text.size());
    if (!nul)
        return false;
    *length = static_cast<DWORD>(static_cast<const char*>(nul) - text.get());
    return true;
}

HGLOBAL build_row_index(HGLOBAL content, DWORD* rows)
{
    *rows = 0;
    DWORD length = 0;
    if (!content || !table_content_length(content, &length))
        return 0;
    std::vector<DWORD> lengths;
    {
        LockedBlock<const char> text(content);
        *rows = walk_rows(text.get(), length, &lengths);
    }
    for (DWORD row_length : lengths)
        if (row_length > 0xFFFF)
            return 0;
    HGLOBAL index = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, index_block_size(*rows + 1));
    LockedBlock<TableRowIndexEntry> entries(index);
    if (!entries) {
        if (index)
            GlobalFree(index);
        return 0;
    }
    entries->offset = *rows;
    DWORD offset = 0;
    for (DWORD k = 1; k <= *rows; ++k) {
        entries.get()[k] = TableRowIndexEntry{offset, static_cast<WORD>(lengths[k - 1])};
        offset += lengths[k - 1];
    }
    return index;
}

void reindex_table(FormObject& table)
{
    if (table.auxiliary)
        GlobalFree(table.auxiliary);
    DWORD rows = 0;
    table.auxiliary = build_row_index(table.data, &rows);
}
