// The table store's content commands, its row index and every reader and
// search of cells.
#include "controls/table_store.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "forms/forms.h"
#include "controls/table_store_text.h"
#include "shell/shell.h"

#include "win/user.h"

using namespace table_store;

namespace {

// The content leaves: the view starts again, and cells end at the data
// separator again until the data side says otherwise.
void reset_view(HGLOBAL style)
{
    LockedBlock<TableStyle> record(style);
    if (!style_fits(record))
        return;
    record->cells_end_at_tab = 0;
    record->first_visible_row = 1;
    record->first_visible_column = 1;
    // Row 0 with column 0 means that nothing is selected; get_table_selection answers FALSE for
    // it.
    record->selected_row = 0;
    record->selected_column = 0;
    record->row_count = 0;
}

// Only the letters A to Z are folded, so accented letters still have to match in case.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The loop stops at the first end of either text, and the last comparison then demands that both
// ended: "ab" against "abc" stops at NUL and 'c' and is unequal.
bool same_text(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (lower(*a) != lower(*b))
            return false;
    }
    return *a == *b;
}

// Whole cells are compared, however long they are; a missing cell is empty.
bool cell_equals(const char* row, int column, char separator, const char* text)
{
    // Columns count from 1 here and from 0 in find_cell. The cell is trimmed before the comparison
    // but the searched text is not, so the lengths are compared in that state and the characters
    // only when they agree.
    const char* start = nullptr;
    DWORD length = 0;
    if (!find_cell(row, column - 1, true, separator, &start, &length))
        return text[0] == '\0';
    length = trim_trailing_blanks(start, length);
    if (std::strlen(text) != length)
        return false;
    for (DWORD i = 0; i < length; ++i) {
        if (lower(start[i]) != lower(text[i]))
            return false;
    }
    return true;
}

struct TableCounts {
    int rows = 0;
    int columns = 0;
};

// Copies the counts out so that the searches need not keep the style locked. They are read as
// signed 16-bit values; a count that came out negative would fail the range checks of the callers.
bool read_counts(const FormObject& table, TableCounts* counts)
{
    LockedBlock<TableStyle> style(table.style);
    if (!style_fits(style))
        return false;
    counts->rows = static_cast<int16_t>(style->row_count);
    counts->columns = static_cast<int16_t>(style->column_count);
    return true;
}

} // namespace

// Works on a copy of the object, which store_table writes back at the end. TABLE_TAKE puts the
// given handle itself into the object, without copying the block, so the caller must not free it
// afterwards.
void table_set_content(HGLOBAL record, int index, HGLOBAL handle, WORD command)
{
    TableRef table;
    if (!find_table(record, index, &table))
        return;
    FormObject& object = table.object;
    switch (command) {
    case TABLE_REINDEX:
        reindex_table(object);
        break;
    // Returns without store_table, since the local copy of the object has not been changed.
    case TABLE_TITLES:
        table_set_column_titles(record, index, handle);
        return;
    // Frees both blocks, then falls into the default branch, which clears the handles so that the
    // object keeps no pointer to freed memory. Reached directly, the default branch forgets the
    // handles and leaves the blocks allocated.
    case TABLE_FREE:
        if (object.data)
            GlobalFree(object.data);
        if (object.auxiliary)
            GlobalFree(object.auxiliary);
        [[fallthrough]];
    default:
        object.data = 0;
        object.auxiliary = 0;
        reset_view(object.style);
        break;
    case TABLE_TAKE: {
        object.data = handle;
        // The view is reset before the rows are counted because reset_view sets row_count to 0; in
        // the other order the new count would be lost.
        reset_view(object.style);
        DWORD rows = 0;
        object.auxiliary = build_row_index(handle, &rows);
        LockedBlock<TableStyle> style(object.style);
        // The style's count is capped to fit its 16-bit field, while the row index is built from
        // the whole content.
        if (style_fits(style))
            style->row_count = static_cast<WORD>(std::min<DWORD>(rows, MAX_STYLE_ROWS));
        break;
    }
    }
    store_table(table);
}

// Makes cells end at TAB alone until the next reset_view. It has to follow TABLE_TAKE for new
// content, as taking content clears the flag again. A table already in this state returns early
// and is not repainted.
void keep_table_values_whole(HGLOBAL record, int index)
{
    TableRef table;
    if (!find_table(record, index, &table))
        return;
    {
        LockedBlock<TableStyle> style(table.object.style);
        if (!style_fits(style) || style->cells_end_at_tab)
            return;
        style->cells_end_at_tab = 1;
    }
    // The window may have drawn the new content already, split.
    if (table.object.control)
        InvalidateRect(table.object.control, nullptr, TRUE);
}

char table_cell_separator(const FormObject& table) { return cell_separator_of(table); }

// No table is known here, so the data separator is used whatever cells_end_at_tab says in the
// table the row came from.
int get_tab_field(int n, const char* row, char* buffer, int size)
{
    return get_tab_field(n, row, buffer, size, data_separator);
}

// Fields count from 0. The buffer is made empty before the search, so a missing field leaves an
// empty string and returns 0.
int get_tab_field(int n, const char* row, char* buffer, int size, char separator)
{
    if (size <= 0)
        return 0;
    buffer[0] = '\0';
    const char* start = nullptr;
    DWORD length = 0;
    if (n < 0 || !find_cell(row, n, true, separator, &start, &length))
        return 0;
    // Cut to the buffer first and trimmed second, so a blank left at the cut goes too: with size
    // 4, "ab cd" is cut to "ab " and stored as "ab", giving 2.
    length = trim_trailing_blanks(start, std::min<DWORD>(length, static_cast<DWORD>(size - 1)));
    std::memcpy(buffer, start, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// The row is in the low word and the column in the high word, as MAKELONG(row, column) packs them.
// Row 0 reads the titles, column 0 of another row gives the row number as text, and the remaining
// cells come from the content.
int get_table_cell_text(HWND form_window, int index, DWORD row_column, char* buffer, int size)
{
    TableRef table;
    if (size <= 0)
        return 0;
    buffer[0] = '\0';
    int row = static_cast<int16_t>(LOWORD(row_column));
    int column = static_cast<int16_t>(HIWORD(row_column));
    if (!find_table(form_window_record(form_window), index, &table))
        return 0;
    if (row == 0) {
        LockedBlock<TableStyle> style(table.object.style);
        if (!style_fits(style) || column < 0 || column > style->column_count)
            return 0;
        const char* title = style_columns(style.get())[column].title;
        // The length is bounded by the title field, so a title that fills it without a NUL is not
        // read past its end.
        size_t length = std::min(strnlen(title, sizeof(TableColumn::title)), static_cast<size_t>(size - 1));
        std::memcpy(buffer, title, length);
        buffer[length] = '\0';
        return static_cast<int>(length);
    }
    if (column == 0)
        return std::max(0, std::snprintf(buffer, static_cast<size_t>(size), "%d", row));
    TableText text(table.object);
    if (!text)
        return 0;
    return get_tab_field(column - 1, text.row(row), buffer, size, text.separator());
}

// Returns a new movable block that the caller must free or hand on, or 0 when the cell is missing.
// A cell that exists but is empty still gives a block, holding an empty string. The table must
// have its window.
HGLOBAL table_get_cell(HWND form_window, int index, int row, int column, BOOL expand_line_feeds)
{
    TableRef table;
    if (!find_table(form_window_record(form_window), index, &table) || !table.object.control)
        return 0;
    TableText text(table.object);
    const char* start = nullptr;
    DWORD length = 0;
    if (!text || row < 1 || column < 1)
        return 0;
    const char* row_text = text.row(row);
    if (*row_text == '\0' || !find_cell(row_text, column - 1, true, text.separator(), &start, &length))
        return 0;
    length = trim_trailing_blanks(start, length);
    std::string cell;
    for (DWORD i = 0; i < length; ++i) {
        // CR ends a row, so a line break inside a cell is a bare LF; expanding turns "a\nb" into
        // "a\r\nb".
        if (start[i] == LF && expand_line_feeds)
            cell += CR;
        cell += start[i];
    }
    constexpr DWORD STEP = 256;
    // Rounds up to a multiple of 256 with room for at least one more byte: 255 characters take 256
    // bytes, 256 take 512. The zero-filled rest supplies the terminating NUL.
    DWORD size = (static_cast<DWORD>(cell.size()) + STEP) / STEP * STEP;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    LockedBlock<char> out(block);
    if (!out)
        return 0;
    std::memcpy(out.get(), cell.data(), cell.size());
    return block;
}

BOOL get_table_selection(HWND form_window, int index, int* row, int* column)
{
    TableRef table;
    *row = 0;
    *column = 0;
    if (!find_table(form_window_record(form_window), index, &table))
        return FALSE;
    LockedBlock<TableStyle> style(table.object.style);
    if (!style_fits(style))
        return FALSE;
    *row = static_cast<int16_t>(style->selected_row);
    *column = static_cast<int16_t>(style->selected_column);
    // Row 0 with a column above 0 is a selected title, so either number alone makes a selection.
    return *row > 0 || *column > 0;
}

// Returns the column found, or 0. A null text asks for free space instead: it gives start_column
// when the row has no text, and 0 otherwise.
int table_find_in_row(HWND form_window, int index, int row, int start_column, const char* text)
{
    TableRef table;
    TableCounts counts;
    if (!find_table(form_window_record(form_window), index, &table) || !read_counts(table.object, &counts))
        return 0;
    if (row < 0 || start_column <= 0 || row > counts.rows || start_column > counts.columns)
        return 0;
    if (row == 0) {
        // The style needs no further size check here because read_counts has already made it.
        LockedBlock<TableStyle> style(table.object.style);
        for (int c = start_column; text && c <= counts.columns; ++c) {
            // The zeroed last byte ends the copy even when the title fills its field.
            char title[sizeof(TableColumn::title)] = {};
            std::memcpy(title, style_columns(style.get())[c].title, sizeof title - 1);
            if (same_text(title, text))
                return c;
        }
        return 0;
    }
    TableText content(table.object);
    if (!content)
        return 0;
    const char* row_text = content.row(row);
    if (*row_text == '\0')
        return text ? 0 : start_column;
    for (int c = start_column; text && c <= counts.columns; ++c)
        if (cell_equals(row_text, c, content.separator(), text))
            return c;
    return 0;
}

// Returns the row found, or 0. With a null text the result is the first row without text, from
// start_row on.
int table_find_in_column(HWND form_window, int index, int start_row, int column, const char* text)
{
    TableRef table;
    TableCounts counts;
    if (!find_table(form_window_record(form_window), index, &table) || !read_counts(table.object, &counts))
        return 0;
    if (start_row < 1 || column < 1 || start_row > counts.rows || column > counts.columns)
        return 0;
    TableText content(table.object);
    if (!content)
        return 0;
    for (int r = start_row; r <= counts.rows; ++r) {
        const char* row_text = content.row(r);
        // A row starting with NUL lacks even its terminator, so the content has ended and a search
        // for text stops. A blank line starts with its CR and is passed over like other rows.
        if (*row_text == '\0')
            return text ? 0 : r;
        if (text && cell_equals(row_text, column, content.separator(), text))
            return r;
    }
    return 0;
}

// The values are count strings laid end to end, each with its NUL, paired with columns by
// position. With "A", "B" and columns 1, 3, the result is the first row holding A in column 1 and
// B in column 3.
int table_find_row_by_columns(HWND form_window, int index, int count, const char* values, const int* columns)
{
    TableRef table;
    TableCounts counts;
    if (count <= 0 || !values || !columns || !find_table(form_window_record(form_window), index, &table) ||
        !read_counts(table.object, &counts))
        return 0;
    TableText content(table.object);
    if (!content)
        return 0;
    std::vector<const char*> wanted;
    // Only count ends this loop, so values must really hold that many strings. The pointers lead
    // into the caller's memory.
    for (const char* value = values; static_cast<int>(wanted.size()) < count; value += std::strlen(value) + 1)
        wanted.push_back(value);
    for (int r = 1; r <= counts.rows; ++r) {
        const char* row_text = content.row(r);
        if (*row_text == '\0')
            return 0;
        bool all = true;
        // A column below 1 fails the row, so such a request finds nothing.
        for (int i = 0; i < count && all; ++i)
            all = columns[i] >= 1 && cell_equals(row_text, columns[i], content.separator(), wanted[i]);
        if (all)
            return r;
    }
    return 0;
}
