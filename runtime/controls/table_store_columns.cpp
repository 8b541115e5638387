// The columns of a table: its style record at creation, column titles,
// inserting and deleting columns, and the title line of reports.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "controls/table_store.h"
#include "controls/table_store_text.h"
#include "forms/forms.h"

using namespace table_store;

namespace {

// This must be at least style_bytes(FIRST_COLUMNS), since init_table_style writes entries 0 to 10
// without asking style_fits.
constexpr DWORD STYLE_SIZE = 722;
constexpr int FIRST_COLUMNS = 10;
constexpr WORD DEFAULT_WIDTH = 80;
constexpr int MAX_COLUMNS = 255;
constexpr DWORD TITLE_TEXT_STEP = 300;

// Rows 1 to the row count that the text holds, each given to `edit` with
// the offset of its first byte; stops when `edit` answers false.
template <typename Edit>
void for_each_row(TableRef& table, Edit edit)
{
    // A row count that is negative as a signed word gives no rows at all. The smaller of the
    // style's and the index's counts wins, so `edit` gets no row that the index doesn't claim.
    int rows = 0;
    {
        LockedBlock<TableStyle> style(table.object.style);
        rows = static_cast<int16_t>(style->row_count);
    }
    rows = std::min<int>(rows, static_cast<int>(index_rows(table.object.auxiliary)));
    for (int r = 1; r <= rows; ++r) {
        // The offset is found anew for each row because `edit` moves the rows after it. The lock
        // ends before `edit` runs, which may reallocate the text block.
        DWORD start = 0;
        {
            LockedBlock<const char> text(table.object.data);
            DWORD length = 0;
            table_content_length(table.object.data, &length);
            start = row_offset(text.get(), length, table.object.auxiliary, r);
        }
        if (!edit(static_cast<DWORD>(r), start))
            return;
    }
}

bool has_content(TableRef& table)
{
    // The data test comes first because prepare_content would otherwise create an empty text.
    // prepare_content may also replace the index in `table`, so a caller that goes on must finish
    // with store_table.
    return table.object.data && prepare_content(table);
}

} // namespace

BOOL init_table_style(HGLOBAL record, int index)
{
    FormObject object{};
    if (!read_object(record, index, &object))
        return FALSE;
    // Zero-filled, so that every field and column entry not set below starts at 0.
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, STYLE_SIZE);
    {
        LockedBlock<TableStyle> style(handle);
        if (!style) {
            if (handle)
                GlobalFree(handle);
            return FALSE;
        }
        style->default_column_width = DEFAULT_WIDTH;
        style->row_height = 13;
        style->first_visible_row = 1;
        style->first_visible_column = 1;
        style->last_painted_row = 1;
        style->last_painted_column = 1;
        style->row_count = 10;
        style->column_count = FIRST_COLUMNS;
        style->title_row_shown = 1;
        style->row_number_column_shown = 1;
        style->scroll_forced = 1;
        style->frame_options = 1;
        style->grid_lines = 1;
        TableColumn* columns = style_columns(style.get());
        // Entry 0 is no data column: it has no title here, and the loops over titles start at 1.
        columns[0].width = 40;
        columns[0].color = LOBYTE(style->default_text_color);
        // The first columns get the titles A to J.
        for (int c = 1; c <= FIRST_COLUMNS; ++c) {
            char letters[3];
            column_letters(c, letters);
            columns[c].width = DEFAULT_WIDTH;
            store_title(columns[c], letters, std::strlen(letters));
        }
    }
    // The handle enters the object only now, when the record is filled and its lock released.
    update_object(record, index, [&](FormObject& entry) { entry.style = handle; });
    return TRUE;
}

void table_set_column_titles(HGLOBAL record, int index, HGLOBAL titles)
{
    TableRef table;
    if (!find_table(record, index, &table))
        return;
    std::string line;
    {
        LockedBlock<const char> text(titles);
        if (!text)
            return;
        DWORD size = text.size();
        // Only the first line counts: reading stops at NUL, CR, LF or the end of the block, so the
        // text needs no closing NUL.
        for (DWORD i = 0; i < size && text.get()[i] != '\0' && text.get()[i] != CR && text.get()[i] != LF; ++i)
            line += text.get()[i];
    }
    // The fields are views into `line`, which must stay unchanged until the titles are stored.
    std::vector<std::string_view> fields;
    for (size_t start = 0; fields.size() < MAX_COLUMNS;) {
        size_t end = std::min(line.find(TAB, start), line.size());
        // The first empty field ends the list: "A", TAB, "B", TAB, TAB, "C" gives two titles. An
        // empty line gives none, and the table is left with no columns.
        if (end == start)
            break;
        fields.push_back(std::string_view(line).substr(start, end - start));
        if (end == line.size())
            break;
        start = end + 1;
    }
    int old_count = 0;
    {
        LockedBlock<TableStyle> style(table.object.style);
        if (!style_fits(style))
            return;
        old_count = style->column_count;
    }
    int count = static_cast<int>(fields.size());
    // When memory is short, as many of the new columns as fit are kept; the count never drops
    // below the old one this way.
    while (count > old_count && !reserve_columns(table.object.style, count))
        --count;
    // reserve_columns may have changed the style handle, so the object must learn the new one
    // before anything reads it there.
    store_table(table);
    LockedBlock<TableStyle> style(table.object.style);
    style->default_column_width = DEFAULT_WIDTH;
    TableColumn* columns = style_columns(style.get());
    for (int c = 1; c <= count; ++c) {
        std::string_view field = fields[static_cast<size_t>(c - 1)];
        // Going upwards, each added column copies its left neighbour, so all of them end up with
        // the colour of the last old column.
        if (c > old_count)
            columns[c].color = columns[c - 1].color;
        // Eight units a character, counted before the trailing blanks go: "Name" followed by four
        // blanks gives width 64 and the title "Name". table_titles_to_text turns the width back
        // into blanks.
        columns[c].width = static_cast<WORD>(8 * field.size());
        size_t kept = std::min<size_t>(field.size(), TITLE_CHARS);
        while (kept > 0 && field[kept - 1] == ' ')
            --kept;
        store_title(columns[c], field.data(), kept);
    }
    style->column_count = static_cast<WORD>(count);
    update_window_scrollbars(table.object);
}

int table_insert_columns(HWND form_window, int index, int column, const char* title)
{
    TableRef table;
    if (!title || !find_table(form_window_record(form_window), index, &table))
        return -1;
    int count = 0;
    {
        LockedBlock<TableStyle> style(table.object.style);
        if (!style_fits(style))
            return -1;
        count = style->column_count;
    }
    // The range is tested before reserve_columns, so a refused call doesn't grow the record.
    // `column` may be count + 1, which appends.
    if (column < 1 || column > count + 1 || count >= MAX_COLUMNS || !reserve_columns(table.object.style, count + 1))
        return -1;
    store_table(table);
    int stored = 0;
    {
        LockedBlock<TableStyle> style(table.object.style);
        TableColumn* columns = style_columns(style.get());
        // Entries `column` to `count` move up by one: with 10 columns and column 3, the 8 entries
        // 3 to 10 become 4 to 11. An append moves nothing. In front of an existing column, the new
        // entry keeps that column's other fields, such as its colour; only width and title are
        // set.
        std::memmove(&columns[column + 1], &columns[column], sizeof(TableColumn) * static_cast<size_t>(count + 1 - column));
        columns[column].width = style->default_column_width;
        stored = store_title(columns[column], title, std::strlen(title));
        ++style->column_count;
    }
    update_window_scrollbars(table.object);
    if (!has_content(table))
        return stored;
    // One TAB goes in front of the cell now at `column`, making an empty cell there: "a", TAB, "b"
    // with column 2 becomes "a", TAB, TAB, "b". A failure ends the pass, and the rows already done
    // keep their new cell.
    for_each_row(table, [&](DWORD r, DWORD start) {
        DWORD cell = 0;
        if (!locate_cell(table.object, r, start, column, true, &cell) || !splice_text(table.object.data, cell, 0, &TAB, 1, 16))
            return false;
        shift_rows(table.object.auxiliary, r, 1);
        return true;
    });
    // Needed even after a pass that stopped early, as the text may already lie in another block.
    store_table(table);
    return stored;
}

int table_delete_columns(HWND form_window, int index, int column)
{
    TableRef table;
    if (!find_table(form_window_record(form_window), index, &table))
        return -1;
    {
        LockedBlock<TableStyle> style(table.object.style);
        if (!style_fits(style) || column < 1 || column > style->column_count)
            return -1;
        // `count` is the number of columns left. The first visible column is kept at 1 or more,
        // while the selected one may fall to 0.
        int count = --style->column_count;
        if (style->first_visible_column > count && count > 0)
            style->first_visible_column = static_cast<WORD>(count);
        if (style->selected_column > count)
            style->selected_column = static_cast<WORD>(count);
        TableColumn* columns = style_columns(style.get());
        // The entries after the deleted one move down: of 10 columns without column 3, the 7
        // entries 4 to 10 become 3 to 9.
        std::memmove(&columns[column], &columns[column + 1], sizeof(TableColumn) * static_cast<size_t>(count + 1 - column));
    }
    update_window_scrollbars(table.object);
    if (!has_content(table))
        return 1;
    char separator = cell_separator_of(table.object);
    for_each_row(table, [&](DWORD r, DWORD start) {
        DWORD cell = 0;
        // A row too short to have this cell stays as it is, and the pass goes on.
        if (!locate_cell(table.object, r, start, column, false, &cell))
            return true;
        DWORD length = 0;
        {
            LockedBlock<const char> text(table.object.data);
            while (!ends_cell(text.get()[cell + length], separator))
                ++length;
            // The separator after the cell goes with it: "a", TAB, "b", TAB, "c" without column 2
            // loses two bytes and becomes "a", TAB, "c". A CR or NUL stays, as it closes the row
            // or the text.
            if (is_cell_separator(text.get()[cell + length], separator))
                ++length;
        }
        // The index follows only when the text has changed, so that the two keep matching.
        if (splice_text(table.object.data, cell, length, nullptr, 0, 0))
            shift_rows(table.object.auxiliary, r, -static_cast<LONG>(length));
        return true;
    });
    store_table(table);
    return 1;
}

HGLOBAL table_titles_to_text(HGLOBAL record, int index)
{
    TableRef table;
    if (!find_table(record, index, &table))
        return 0;
    std::string line;
    {
        LockedBlock<TableStyle> style(table.object.style);
        if (!style_fits(style) || style->column_count == 0)
            return 0;
        const TableColumn* columns = style_columns(style.get());
        for (int c = 1; c <= style->column_count; ++c) {
            if (c > 1)
                line += TAB;
            // strnlen stops at the end of the array, should a title fill it without a NUL.
            std::string title(columns[c].title, strnlen(columns[c].title, sizeof(TableColumn::title)));
            // A title is padded to its column's width but not cut: "A" at width 80 gets nine
            // blanks, while "Amount" at width 16 stays whole. The padding reaches 255 characters
            // at most.
            size_t width = std::min<size_t>(columns[c].width / 8, 255);
            if (title.size() < width)
                title.append(width - title.size(), ' ');
            line += title;
        }
        line += "\r\n";
    }
    DWORD length = static_cast<DWORD>(line.size());
    // The size leaves room for the closing NUL: a length of 299 gives 300 bytes, a length of 300
    // gives 600.
    DWORD size = length + 1 <= TITLE_TEXT_STEP ? TITLE_TEXT_STEP : length + TITLE_TEXT_STEP;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    LockedBlock<char> text(block);
    if (!text) {
        if (block)
            GlobalFree(block);
        return 0;
    }
    // The zero-filled block supplies the closing NUL. The caller owns the returned block.
    std::memcpy(text.get(), line.data(), length);
    return block;
}
