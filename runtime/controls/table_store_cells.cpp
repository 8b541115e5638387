// Writing cells of a table: replacing, inserting and deleting rows, and the
// rows and cells a write creates on its way.
#include <algorithm>
#include <cstring>

#include "forms/forms.h"
#include "controls/table_store.h"
#include "controls/table_store_text.h"

using namespace table_store;

namespace {

// As the first character of a value, BS asks table_set_cell to delete the row and CR to insert
// one; another first character makes the value a replacement.
constexpr char BS = '\x08';
// Stays below 32767, the largest row number that the signed 16-bit readers of the style can
// return.
constexpr int MAX_ROW = 32000;
constexpr int MAX_COLUMN = 255;

DWORD text_length(HGLOBAL content)
{
    DWORD length = 0;
    table_content_length(content, &length);
    return length;
}

// The offset of row r's first byte, appending rows as CR-LF up to r when the
// text has fewer; false, with the text as it was, when a block cannot grow.
bool locate_row(FormObject& table, DWORD r, DWORD* offset)
{
    DWORD rows = index_rows(table.auxiliary);
    if (r > rows) {
        DWORD length = text_length(table.data);
        // Entry 0 of the index holds the row count, so row r needs r + 1 entries. The text needs
        // two bytes per new row, two to end the last old row and one for the NUL: going from 2
        // rows to 4 asks for 7 more. Both blocks grow before either is locked, as growing may move
        // them.
        if (!grow_block(table.auxiliary, (r + 2) * sizeof(TableRowIndexEntry)) ||
            !grow_block(table.data, length + 2 * (r - rows + 1) + 1))
            return false;
        LockedBlock<char> text(table.data);
        LockedBlock<TableRowIndexEntry> entries(table.auxiliary);
        if (!text || !entries)
            return false;
        DWORD end = length;
        if (rows > 0) {
            const TableRowIndexEntry& last = entries.get()[rows];
            // An entry's length includes the terminator. Testing it first keeps the look back at
            // CR and LF inside the last row.
            bool ended = last.length >= 1 && (text.get()[end - 1] == CR ||
                                              (last.length >= 2 && text.get()[end - 1] == LF && text.get()[end - 2] == CR));
            if (!ended) {
                text.get()[end++] = CR;
                text.get()[end++] = LF;
                entries.get()[rows].length = static_cast<WORD>(last.length + 2);
            }
        }
        for (DWORD k = rows + 1; k <= r; ++k) {
            entries.get()[k] = TableRowIndexEntry{end, 2};
            text.get()[end++] = CR;
            text.get()[end++] = LF;
        }
        text.get()[end] = '\0';
        // The count is raised once the new entries are filled in.
        entries->offset = r;
    }
    LockedBlock<TableRowIndexEntry> entries(table.auxiliary);
    *offset = r <= 1 ? 0 : entries.get()[r].offset;
    return true;
}

DWORD row_length(HGLOBAL index, DWORD r)
{
    LockedBlock<const TableRowIndexEntry> entries(index);
    return entries.get()[r].length;
}

// Returns the new length of the cell, or -1. The lock used for measuring ends before splice_text
// resizes the block.
int replace_cell(FormObject& table, DWORD r, DWORD cell, const char* value)
{
    DWORD old_length = 0;
    char separator = cell_separator_of(table);
    {
        LockedBlock<const char> text(table.data);
        while (!ends_cell(text.get()[cell + old_length], separator))
            ++old_length;
    }
    DWORD new_length = static_cast<DWORD>(std::strlen(value));
    // Replacing "abc" by "a" gives -2, and the later rows then start two bytes earlier.
    LONG delta = static_cast<LONG>(new_length) - static_cast<LONG>(old_length);
    // The index keeps a row's length in 16 bits, so a longer row is refused before the text is
    // touched.
    if (row_length(table.auxiliary, r) + delta > 0xFFFF ||
        !splice_text(table.data, cell, old_length, value, new_length, 50))
        return -1;
    // A value with row terminators in it makes rows of its own.
    if (std::strchr(value, CR))
        reindex_table(table);
    else
        shift_rows(table.auxiliary, r, delta);
    return static_cast<int>(new_length);
}

// A value of a bare row terminator before the row's start keeps the index
// by moving the later entries; anything else rebuilds it.
int insert_row(FormObject& table, DWORD r, DWORD row_start, DWORD cell, const char* value)
{
    DWORD length = static_cast<DWORD>(std::strlen(value));
    DWORD rows = index_rows(table.auxiliary);
    // The index grows before the text is spliced, so a failure there leaves the text unchanged.
    if (!grow_block(table.auxiliary, (rows + 2) * sizeof(TableRowIndexEntry)) ||
        !splice_text(table.data, cell, 0, value, length, 1))
        return -1;
    bool terminator = std::strcmp(value, "\r") == 0 || std::strcmp(value, "\r\n") == 0;
    // A cell further along the row means that the terminator splits the row, which moving entries
    // cannot express.
    if (cell != row_start || !terminator) {
        reindex_table(table);
        return static_cast<int>(length);
    }
    LockedBlock<TableRowIndexEntry> entries(table.auxiliary);
    // Runs from the last row down so that no entry is overwritten before it is copied. Inserting
    // "\r" before row 2 of 3 moves entry 3 to 4 and entry 2 to 3, each offset one higher.
    for (DWORD k = rows; k >= r; --k)
        entries.get()[k + 1] = TableRowIndexEntry{entries.get()[k].offset + length, entries.get()[k].length};
    entries.get()[r] = TableRowIndexEntry{row_start, static_cast<WORD>(length)};
    entries->offset = rows + 1;
    return static_cast<int>(length);
}

// Removes row r's bytes with one terminator: the one ending row 1, else the
// one ending the row before.
bool delete_row(FormObject& table, DWORD r, DWORD row_start)
{
    // In "a\r\nb\r\n", deleting row 1 removes "a\r\n" and leaves "b\r\n"; deleting row 2 removes
    // "\r\nb" and leaves "a\r\n", the old end of row 2 now ending row 1.
    DWORD from = row_start;
    DWORD to = row_start;
    {
        LockedBlock<const char> text(table.data);
        const char* t = text.get();
        while (t[to] != '\0' && t[to] != CR)
            ++to;
        if (r == 1) {
            if (t[to] == CR)
                to += t[to + 1] == LF ? 2 : 1;
        } else if (from >= 2 && t[from - 1] == LF && t[from - 2] == CR) {
            from -= 2;
        } else if (from >= 1 && t[from - 1] == CR) {
            from -= 1;
        }
    }
    if (!splice_text(table.data, from, to - from, nullptr, 0, 0))
        return false;
    reindex_table(table);
    return true;
}

// The style is locked only after add_columns, which may have to enlarge it for the new column.
int set_title(TableRef& table, int column, const char* value)
{
    if (!add_columns(table.object.style, column))
        return -1;
    store_table(table);
    update_window_scrollbars(table.object);
    LockedBlock<TableStyle> style(table.object.style);
    if (!style_fits(style))
        return -1;
    return store_title(style_columns(style.get())[column], value, std::strlen(value));
}

} // namespace

// Returns the length written, 1 for a deleted row, or -1 on failure.
int table_set_cell(HWND form_window, int index, int row, int column, const char* value)
{
    TableRef table;
    if (row < 0 || row > MAX_ROW || column < 1 || column > MAX_COLUMN || !value ||
        !find_table(form_window_record(form_window), index, &table))
        return -1;
    if (row == 0)
        return set_title(table, column, value);
    {
        LockedBlock<TableStyle> style(table.object.style);
        if (!style_fits(style))
            return -1;
    }
    FormObject& object = table.object;
    DWORD r = static_cast<DWORD>(row);
    DWORD row_start = 0;
    DWORD cell = 0;
    bool replacing = value[0] != BS && value[0] != CR;
    // The order matters: each step relies on the one before, and the first failure stops the
    // chain. Only a replacement may add columns.
    bool ready = (!replacing || add_columns(object.style, column)) && prepare_content(table) &&
                 locate_row(object, r, &row_start) && locate_cell(object, r, row_start, column, true, &cell);
    int result = -1;
    if (ready && value[0] == BS)
        result = delete_row(object, r, row_start) ? 1 : -1;
    else if (ready && value[0] == CR)
        result = insert_row(object, r, row_start, cell, value);
    else if (ready)
        result = replace_cell(object, r, cell, value);
    // Stored even after a failure, because earlier steps may already have changed the object's
    // handles.
    store_table(table);
    if (result < 0)
        return result;
    {
        LockedBlock<TableStyle> style(object.style);
        if (value[0] == BS) {
            if (style->row_count > 0)
                --style->row_count;
            WORD count = style->row_count;
            // Deleting from 5 rows with row 5 selected moves the selection to row 4.
            if (style->selected_row > count)
                style->selected_row = count;
            // With no rows left the column is cleared too, since row 0 with a column would count
            // as a selected title.
            if (count == 0)
                style->selected_column = 0;
            else if (style->first_visible_row > count)
                style->first_visible_row = count;
        } else if (value[0] == CR) {
            if (style->row_count < MAX_STYLE_ROWS)
                ++style->row_count;
        } else if (style->row_count < r) {
            style->row_count = static_cast<WORD>(r);
        }
    }
    update_window_scrollbars(object);
    return result;
}
