// The table store's work on its blocks: the content text, its row index and
// the style record's column entries.
#include "controls/table_store_text.h"

#include <algorithm>
#include <cstring>

#include "forms/forms.h"
#include "controls/table_store.h"
#include "controls/table_window.h"
#include "shell/shell.h"

namespace table_store {

char cell_separator_of(const FormObject& table)
{
    LockedBlock<TableStyle> style(table.style);
    // A style record that is missing or too short counts as one without the flag.
    return style_fits(style) && style->cells_end_at_tab ? TAB : data_separator;
}

bool is_cell_separator(char c, char separator) { return c == TAB || c == separator; }
// LF ends no cell: rows close at CR, and row_offset steps over an LF that follows it.
bool ends_cell(char c, char separator) { return c == '\0' || c == CR || is_cell_separator(c, separator); }

// Counts cells from 0, where locate_cell counts from 1. For "x", TAB, two blanks and "42", cell 1
// starts at the 4 and has length 2. Trailing blanks stay in the length.
bool find_cell(const char* row, int n, bool skip_colour_code, char separator, const char** start, DWORD* length)
{
    const char* p = row;
    for (int i = 0; i < n; ++i) {
        while (!ends_cell(*p, separator))
            ++p;
        if (*p == '\0' || *p == CR)
            return false;
        ++p;
    }
    while (*p == ' ')
        ++p;
    // The code is ESC and the two bytes after it; the loop stops early at a NUL so as not to leave
    // the text. Blanks after the code belong to the cell.
    if (skip_colour_code && *p == '\x1b') {
        ++p;
        for (int i = 0; i < 2 && *p != '\0'; ++i)
            ++p;
    }
    const char* end = p;
    while (!ends_cell(*end, separator))
        ++end;
    *start = p;
    *length = static_cast<DWORD>(end - p);
    return true;
}

DWORD trim_trailing_blanks(const char* text, DWORD length)
{
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

bool grow_block(HGLOBAL& block, DWORD size)
{
    if (GlobalSize(block) >= size)
        return true;
    // On failure the old block and `block` stay valid. On success the handle may differ, so
    // pointers locked earlier are stale and the owner must store the new handle.
    HGLOBAL grown = GlobalReAlloc(block, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown)
        return false;
    block = grown;
    return true;
}

// The row index isn't touched: callers follow with shift_rows. `insert` must not point into
// `content`, which may move.
bool splice_text(HGLOBAL& content, DWORD at, DWORD remove, const char* insert, DWORD count, DWORD slack)
{
    DWORD length = 0;
    // `at` is tested before the subtraction, which could otherwise wrap below zero.
    if (!table_content_length(content, &length) || at > length || remove > length - at)
        return false;
    DWORD new_length = length - remove + count;
    // `slack` must be at least 1 when text is added, because it also covers the NUL. Adding 1 byte
    // to 15 in a 16-byte block with slack 16 grows it to 32. A mere removal needs no growth, so 0
    // will do there.
    if (GlobalSize(content) < new_length + 1 && !grow_block(content, new_length + slack))
        return false;
    LockedBlock<char> text(content);
    if (!text)
        return false;
    // The tail moves together with its NUL, hence the + 1; source and target may overlap.
    std::memmove(text.get() + at + count, text.get() + at + remove, length - at - remove + 1);
    if (count > 0)
        std::memcpy(text.get() + at, insert, count);
    return true;
}

namespace {

// Entry 0 counts too: it is no row, and its offset field holds the number of rows. An index of n
// rows so needs n + 1 entries.
DWORD entries_in(const LockedBlock<TableRowIndexEntry>& entries)
{
    return entries.size() / sizeof(TableRowIndexEntry);
}

} // namespace

// The text must be locked successfully before the call, as TableText makes sure by testing it
// first.
bool content_length(const LockedBlock<const char>& text, HGLOBAL index, DWORD* length)
{
    LockedBlock<TableRowIndexEntry> entries(index);
    DWORD rows = entries && entries_in(entries) > 0 ? entries->offset : 0;
    if (entries && rows < entries_in(entries)) {
        DWORD end = rows == 0 ? 0 : entries.get()[rows].offset + entries.get()[rows].length;
        // A NUL right after a byte that is none: the text ends there, unless
        // NULs were written into it, which the store never does.
        if (end < text.size() && text.get()[end] == '\0' && (end == 0 || text.get()[end - 1] != '\0')) {
            *length = end;
            return true;
        }
    }
    // An index that is missing or out of step leads here; the search stays within the block.
    const void* nul = std::memchr(text.get(), '\0', text.size());
    if (!nul)
        return false;
    *length = static_cast<DWORD>(static_cast<const char*>(nul) - text.get());
    return true;
}

DWORD index_rows(HGLOBAL index)
{
    LockedBlock<TableRowIndexEntry> entries(index);
    // This is the count as stored, not compared with the block's size; index_fits_text and
    // shift_rows make that comparison themselves.
    return entries && entries_in(entries) > 0 ? entries->offset : 0;
}

bool index_fits_text(HGLOBAL index, DWORD length)
{
    LockedBlock<TableRowIndexEntry> entries(index);
    if (!entries || entries_in(entries) == 0)
        return false;
    DWORD rows = entries->offset;
    if (rows >= entries_in(entries))
        return false;
    DWORD end = rows == 0 ? 0 : entries.get()[rows].offset + entries.get()[rows].length;
    // Only the last row's end is compared, so a text edited without shift_rows shows up here when
    // its length has changed.
    return end == length;
}

// With rows at 0, 5 and 9, a delta of 1 for row 1 moves the others to 6 and 10. Call it once after
// each splice, or index_fits_text fails.
void shift_rows(HGLOBAL index, DWORD row, LONG delta)
{
    LockedBlock<TableRowIndexEntry> entries(index);
    if (!entries || entries_in(entries) == 0)
        return;
    DWORD claimed = entries->offset;
    // The stored count is cut to the entries present. The test above for an empty block keeps the
    // - 1 from wrapping.
    DWORD rows = std::min(claimed, entries_in(entries) - 1);
    if (row < 1 || row > rows)
        return;
    entries.get()[row].length = static_cast<WORD>(entries.get()[row].length + delta);
    for (DWORD k = row + 1; k <= rows; ++k)
        entries.get()[k].offset += delta;
}

DWORD row_offset(const char* text, DWORD length, HGLOBAL index, LONG row)
{
    if (row <= 1)
        return 0;
    if (index_fits_text(index, length)) {
        LockedBlock<TableRowIndexEntry> entries(index);
        DWORD rows = entries->offset;
        if (static_cast<DWORD>(row) > rows)
            return length;
        DWORD offset = entries.get()[row].offset;
        // index_fits_text vouches only for the last row, so an offset in between is still held
        // within the text.
        return std::min(offset, length);
    }
    // Without a fitting index the rows are counted from the start, each ending at CR or CR LF. In
    // "a", CR, LF, "b" row 2 starts at 3, and row 3 gives 4, the end.
    DWORD p = 0;
    for (LONG current = 1; current < row && p < length; ++current) {
        while (p < length && text[p] != CR)
            ++p;
        if (p < length)
            ++p;
        if (p < length && text[p] == LF)
            ++p;
    }
    return p;
}

// For the row "a" and c = 3, `create` adds TABs at 1 and 2 and gives offset 3, counted from the
// row's start. Leading blanks aren't skipped, unlike in find_cell. TABs added before a failure
// stay in the text.
bool locate_cell(FormObject& table, DWORD r, DWORD row_start, int c, bool create, DWORD* offset)
{
    DWORD p = row_start;
    char separator = cell_separator_of(table);
    for (int k = 1; k < c; ++k) {
        // The lock covers only the search, because splice_text may move the block.
        char stop = '\0';
        {
            LockedBlock<const char> text(table.data);
            while (!ends_cell(text.get()[p], separator))
                ++p;
            stop = text.get()[p];
        }
        if (stop == '\0' || stop == CR) {
            if (!create || !splice_text(table.data, p, 0, &TAB, 1, 32))
                return false;
            shift_rows(table.auxiliary, r, 1);
        }
        ++p;
    }
    *offset = p;
    return true;
}

bool style_fits(const LockedBlock<TableStyle>& style)
{
    // The fixed part's size is tested before column_count is read from it.
    return style && style.size() >= sizeof(TableStyle) && style.size() >= style_bytes(style->column_count);
}

// `title` needs room for 3 characters and `column` starts at 1. Column 27 gives 26 / 26 - 1 = 0
// and 26 % 26 = 0, so "AA"; column 255 gives "IU".
void column_letters(int column, char* title)
{
    int number = column - 1;
    if (column <= 26) {
        title[0] = static_cast<char>('A' + number);
        title[1] = '\0';
        return;
    }
    title[0] = static_cast<char>('A' + number / 26 - 1);
    title[1] = static_cast<char>('A' + number % 26);
    title[2] = '\0';
}

int store_title(TableColumn& entry, const char* text, size_t length)
{
    size_t kept = std::min<size_t>(length, TITLE_CHARS);
    // Cleared first, so a shorter title leaves no tail of the old one. `text` needs no NUL, only
    // `length` readable bytes.
    std::memset(entry.title, 0, sizeof entry.title);
    std::memcpy(entry.title, text, kept);
    return static_cast<int>(kept);
}

// Makes room only; the column count is left to the caller. Call it with the record unlocked, as it
// may move.
bool reserve_columns(HGLOBAL& style, int columns)
{
    DWORD needed = style_bytes(columns);
    DWORD size = GlobalSize(style);
    if (size >= needed)
        return true;
    // Rounds up to whole steps: for 1100 bytes needed and 722 present, 378 are missing, which
    // takes 2 steps and gives 1422.
    DWORD steps = (needed - size + STYLE_STEP - 1) / STYLE_STEP;
    return grow_block(style, size + steps * STYLE_STEP);
}

bool add_columns(HGLOBAL& style, int column)
{
    if (!reserve_columns(style, column))
        return false;
    LockedBlock<TableStyle> record(style);
    if (!style_fits(record))
        return false;
    TableColumn* entries = style_columns(record.get());
    for (int c = record->column_count + 1; c <= column; ++c) {
        char letters[3];
        column_letters(c, letters);
        // The entry may still hold a column deleted earlier, so it is reset as a whole.
        entries[c] = TableColumn{};
        entries[c].width = record->default_column_width;
        store_title(entries[c], letters, std::strlen(letters));
    }
    // A `column` below the present count takes nothing away.
    record->column_count = static_cast<WORD>(std::max<int>(record->column_count, column));
    return true;
}

// `table->object` is a copy: handles changed in it reach the record only through store_table.
bool find_table(HGLOBAL record, int index, TableRef* table)
{
    table->record = record;
    table->index = index;
    return read_object(record, index, &table->object) &&
           table->object.kind == static_cast<WORD>(ObjectKind::Table);
}

bool prepare_content(TableRef& table)
{
    FormObject& object = table.object;
    if (!object.data) {
        // Zero-filled, the new block is already a valid empty text.
        object.data = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
        if (!object.data)
            return false;
    }
    DWORD length = 0;
    if (!table_content_length(object.data, &length))
        return false;
    if (index_fits_text(object.auxiliary, length))
        return true;
    // The index no longer matches the text and is built anew. The new handle is only in the
    // caller's copy until store_table writes it.
    if (object.auxiliary)
        GlobalFree(object.auxiliary);
    DWORD rows = 0;
    object.auxiliary = build_row_index(object.data, &rows);
    return object.auxiliary != 0;
}

void store_table(const TableRef& table)
{
    // Only these three handles go back; a change to another field of the copy is not written.
    update_object(table.record, table.index, [&](FormObject& object) {
        object.data = table.object.data;
        object.auxiliary = table.object.auxiliary;
        object.style = table.object.style;
    });
}

void update_window_scrollbars(const FormObject& table)
{
    if (table.control)
        update_table_scrollbars(table.control, TRUE);
}

} // namespace table_store
