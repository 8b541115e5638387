// The table content store: its row index, cell reading and writing, rows and
// columns inserted and deleted, column titles and damaged content.
#include "forms/forms.h"
#include "controls/table_store.h"
#include "runtime/shell/object_values_fixture.h"

#include "object_styles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<DWORD, WORD>>;

Entries entries_of(HGLOBAL index)
{
    // Entry 0 of the block is a header whose offset field holds the number of rows, so the rows
    // themselves start at entry 1. A block that cannot be locked gives an empty list, so a missing
    // index compares equal to one without rows.
    Entries entries;
    LockedBlock<const TableRowIndexEntry> block(index);
    if (!block)
        return entries;
    DWORD rows = block->offset;
    for (DWORD k = 1; k <= rows; ++k) {
        TableRowIndexEntry entry = block.get()[k];
        entries.push_back({DWORD{entry.offset}, WORD{entry.length}});
    }
    return entries;
}

class TableStore : public ValuesForm {
protected:
    // A table with its creation style; content (when given) taken by
    // TABLE_TAKE, else detached so that its row count is 0.
    int table(const char* content = nullptr)
    {
        int index = add(ObjectKind::Table);
        // The style must exist before the content arrives, because table_set_content stores the
        // row count in it. The creation style itself claims 10 rows, which is why a table without
        // content is detached explicitly to reach 0.
        EXPECT_TRUE(init_table_style(m_record, index));
        if (content)
            table_set_content(m_record, index, text_block(content), TABLE_TAKE);
        else
            table_set_content(m_record, index, 0, TABLE_DETACH);
        return index;
    }
    TableStyle style(int index)
    {
        LockedBlock<const TableStyle> block(object_at(m_record, index).style);
        return *block;
    }
    int row_count(int index) { return style(index).row_count; }
    int column_count(int index) { return style(index).column_count; }
    std::string title(int index, int column)
    {
        char buffer[64];
        // The position packs the row in the low word and the column in the high word, and row 0
        // addresses the titles. Stored titles are cut at 31 characters, so 64 bytes hold any of
        // them.
        get_table_cell_text(m_form, index, MAKELONG(0, column), buffer, sizeof buffer);
        return buffer;
    }
    std::string cell(int index, int row, int column)
    {
        char buffer[256];
        get_table_cell_text(m_form, index, MAKELONG(row, column), buffer, sizeof buffer);
        return buffer;
    }
    // The index after an edit must be the one the text gives when built anew.
    void expect_index_fits(int index)
    {
        // The edited index is compared with one made by build_row_index from the same text, so it
        // needs no expected offsets from the caller. Only the fresh index is freed here, as the
        // other one still belongs to the table.
        FormObject object = object_at(m_record, index);
        DWORD rows = 0;
        HGLOBAL fresh = build_row_index(object.data, &rows);
        EXPECT_EQ(entries_of(object.auxiliary), entries_of(fresh)) << data_text(index);
        GlobalFree(fresh);
    }
};

TEST_F(TableStore, TheRowIndexFollowsTheTerminators)
{
    struct Case {
        const char* text;
        Entries entries;
    };
    // A row's length includes its terminator, which may be "\r\n" or a lone "\r", while a lone
    // "\n" stays inside the cell. "a\rb\r\n" therefore gives 2 bytes at offset 0 and 3 at offset
    // 2. A terminator at the end of the text opens no further row.
    const Case cases[] = {
        {"", {}},
        {"a", {{0, 1}}},
        {"a\r\n", {{0, 3}}},
        {"a\r\nb", {{0, 3}, {3, 1}}},
        {"\r\n", {{0, 2}}},
        {"a\rb\r\n", {{0, 2}, {2, 3}}},
        {"line\nbreak\r\nx", {{0, 12}, {12, 1}}},
        {"\r\r\n", {{0, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        HGLOBAL content = text_block(c.text);
        // The 99 is a value no case expects, so a count that build_row_index leaves unwritten
        // shows up. Empty text still yields an index block with 0 rows, whereas handle 0 yields no
        // block but must set the count to 0 as well.
        DWORD rows = 99;
        HGLOBAL index = build_row_index(content, &rows);
        ASSERT_NE(index, 0) << c.text;
        EXPECT_EQ(rows, c.entries.size()) << c.text;
        EXPECT_EQ(entries_of(index), c.entries) << c.text;
        EXPECT_EQ(GlobalSize(index) % 300, 0u);
        GlobalFree(index);
        GlobalFree(content);
    }
    DWORD rows = 99;
    EXPECT_EQ(build_row_index(0, &rows), 0);
    EXPECT_EQ(rows, 0u);
}

TEST_F(TableStore, CellsAreReadWithoutBlanksAndColourCodes)
{
    struct Case {
        const char* row;
        int n;
        int size;
        const char* cell;
    };
    // Cell numbers count from 0 here, and both a tab and ';' end a cell. The size includes the
    // terminating zero: "ab cd" with size 4 has room for "ab ", which is then trimmed to "ab". The
    // escape literals are split because "\x1b1A" would be read as one long hex escape.
    const Case cases[] = {
        {"  ab  \tc", 0, 256, "ab"},
        {"  ab  \tc", 1, 256, "c"},
        {"x;y", 1, 256, "y"},
        {"\x1b" "1Ared\tz", 0, 256, "red"},
        {" \x1b" "1", 0, 256, ""},
        {"a\r\nb", 1, 256, ""},
        {"abcdef", 0, 4, "abc"},
        {"ab cd", 0, 4, "ab"},
        {"\x03head\tx", 0, 256, "\x03head"},
        {"a\tline\nbreak", 1, 256, "line\nbreak"},
    };
    for (const Case& c : cases) {
        // Old text in the buffer proves that an empty or absent cell still writes its terminator.
        char buffer[256] = "junk";
        int length = get_tab_field(c.n, c.row, buffer, c.size);
        EXPECT_STREQ(buffer, c.cell) << c.row << " cell " << c.n;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.cell)));
    }
}

TEST_F(TableStore, WritesReplaceInsertAndDeleteRowsAndKeepTheIndex)
{
    struct Case {
        const char* content; // nullptr: no content
        int row;
        int column;
        const char* value;
        int result;
        const char* text;
        int row_count;
    };
    // The result is the length of the value, or -1 when a refused write leaves the text alone.
    // "\b" in column 1 deletes the row and "\r\n" there inserts an empty one. Writing to row 4 of
    // "a\r\nb" first ends row 2, then adds an empty row 3. The value "x\r\ny" puts three rows in
    // the text while the style's count stays 2.
    const Case cases[] = {
        {nullptr, 5, 3, "x", 1, "\r\n\r\n\r\n\r\n\t\tx\r\n", 5},
        {"a\tb\r\nc", 1, 2, "long", 4, "a\tlong\r\nc", 2},
        {"abc\tdef\r\nx", 1, 1, "", 0, "\tdef\r\nx", 2},
        {"a\tb\r\nc", 2, 3, "z", 1, "a\tb\r\nc\t\tz", 2},
        {"a\r\nb", 1, 1, "x\r\ny", 4, "x\r\ny\r\nb", 2},
        {"a\r\nb", 4, 1, "d", 1, "a\r\nb\r\n\r\nd\r\n", 4},
        {"a\r\nb", 2, 1, "\r\n", 2, "a\r\n\r\nb", 3},
        {"a\r\nb\r\nc", 1, 1, "\b", 1, "b\r\nc", 2},
        {"a\r\nb\r\nc", 2, 1, "\b", 1, "a\r\nc", 2},
        {"a\r\nb\r\nc", 3, 1, "\b", 1, "a\r\nb", 2},
        {"a", 1, 0, "x", -1, "a", 1},
        {"a", 32001, 1, "x", -1, "a", 1},
        {"a", 1, 256, "x", -1, "a", 1},
    };
    for (const Case& c : cases) {
        int index = table(c.content);
        EXPECT_EQ(table_set_cell(m_form, index, c.row, c.column, c.value), c.result)
            << c.row << "," << c.column << " " << c.value;
        EXPECT_EQ(data_text(index), c.text);
        EXPECT_EQ(row_count(index), c.row_count) << c.text;
        // This runs for the refused writes too, so a refusal must leave the index matching the
        // text.
        expect_index_fits(index);
    }
}

TEST_F(TableStore, TheDataSeparatorSplitsAWrittenCell)
{
    int index = table("a\r\nb");
    // One write of three characters reads back as two cells, since reading ends a cell at ';' as
    // it does at a tab.
    ASSERT_EQ(table_set_cell(m_form, index, 1, 1, "x;y"), 3);
    EXPECT_EQ(cell(index, 1, 1), "x");
    EXPECT_EQ(cell(index, 1, 2), "y");
    EXPECT_EQ(cell(index, 2, 1), "b");
    EXPECT_EQ(cell(index, 7, 0), "7") << "column 0 is the row number";
    // The creation style has 10 columns, so writing to column 12 adds two. Column 11, which nobody
    // named, gets its letter.
    ASSERT_EQ(table_set_cell(m_form, index, 2, 12, "far"), 3);
    EXPECT_EQ(column_count(index), 12) << "a write beyond the columns adds them";
    EXPECT_EQ(title(index, 11), "K");
}

TEST_F(TableStore, TitlesGrowTheColumnsWithLetters)
{
    int index = table();
    EXPECT_EQ(title(index, 1), "A");
    EXPECT_EQ(title(index, 10), "J");
    EXPECT_EQ(table_set_cell(m_form, index, 0, 12, "Total"), 5);
    EXPECT_EQ(column_count(index), 12);
    EXPECT_EQ(title(index, 11), "K");
    EXPECT_EQ(title(index, 12), "Total");
    EXPECT_EQ(table_set_cell(m_form, index, 0, 3, std::string(40, 'w').c_str()), 31);
    EXPECT_EQ(title(index, 3), std::string(31, 'w'));
    EXPECT_EQ(table_set_cell(m_form, index, 0, 255, "Last"), 4);
    // The letters count like a number without a zero: 26 is Z and 27 starts again with AA. Column
    // 254 is 9 * 26 + 20, the 9th and the 20th letter, hence IT.
    const std::pair<int, const char*> letters[] = {{26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {254, "IT"}};
    for (auto [column, text] : letters)
        EXPECT_EQ(title(index, column), text) << column;
    // The style takes 337 bytes and each column 35. There are 256 column entries for 255 columns,
    // because entry 0 is the row-number column.
    EXPECT_GE(GlobalSize(object_at(m_record, index).style), 337u + 35u * 256u);
    EXPECT_EQ(title(index, 256), "") << "beyond the columns";
}

TEST_F(TableStore, OwnerCommandsDetachTakeFreeAndReindex)
{
    int index = table("a\r\nb\r\nc");
    EXPECT_EQ(row_count(index), 3);
    HGLOBAL content = object_at(m_record, index).data;
    table_set_content(m_record, index, 0, TABLE_DETACH);
    EXPECT_EQ(object_at(m_record, index).data, 0);
    EXPECT_EQ(row_count(index), 0);
    EXPECT_EQ(stored_text(content), "a\r\nb\r\nc") << "the caller keeps the block";

    table_set_content(m_record, index, content, TABLE_TAKE);
    {
        // The text is overwritten behind the table's back, within the block it already has, so the
        // index still describes three rows until TABLE_REINDEX. The inner scope releases the lock
        // before that command runs.
        LockedBlock<char> text(content);
        std::strcpy(text.get(), "x\r\ny");
    }
    table_set_content(m_record, index, 0, TABLE_REINDEX);
    EXPECT_EQ(entries_of(object_at(m_record, index).auxiliary), (Entries{{0, 3}, {3, 1}}));
    EXPECT_EQ(row_count(index), 3) << "reindexing leaves the style's count";

    table_set_content(m_record, index, 0, TABLE_FREE);
    EXPECT_EQ(object_at(m_record, index).data, 0);
    EXPECT_EQ(object_at(m_record, index).auxiliary, 0);
    EXPECT_EQ(GlobalSize(content), 0u) << "TABLE_FREE frees the content";
}

TEST_F(TableStore, ATitleLineSetsTitlesAndWidths)
{
    int index = table();
    // The titles end at the first empty one, so "Never" adds no column, and the second line is
    // ignored. A width is 8 pixels per character with trailing blanks counted: "City  " gives 48,
    // although the title itself is stored as "City".
    HGLOBAL line = text_block("Name\tCity  \t\tNever\r\nNot a title");
    table_set_content(m_record, index, line, TABLE_TITLES);
    EXPECT_EQ(stored_text(line), "Name\tCity  \t\tNever\r\nNot a title") << "the line stays the caller's";
    GlobalFree(line);
    EXPECT_EQ(column_count(index), 2);
    EXPECT_EQ(title(index, 2), "City");
    HGLOBAL text = table_titles_to_text(m_record, index);
    EXPECT_EQ(stored_text(text), "Name\tCity  \r\n") << "padded to the widths 32 and 48";
    EXPECT_EQ(GlobalSize(text), 300u);
    GlobalFree(text);

    HGLOBAL many = text_block(std::string(30, 'x') + "\ta\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl");
    table_set_column_titles(m_record, index, many);
    GlobalFree(many);
    EXPECT_EQ(column_count(index), 13) << "the record grows beyond its ten columns";
    EXPECT_EQ(title(index, 13), "l");
    HGLOBAL empty = text_block("");
    table_set_column_titles(m_record, index, empty);
    GlobalFree(empty);
    EXPECT_EQ(table_titles_to_text(m_record, index), 0) << "no columns, no title line";
}

TEST_F(TableStore, ColumnsInsertedAndDeletedInStyleAndRows)
{
    int index = table("a\tb\r\nc\td\r\ne");
    // The result is the length of the new title. Each row gains an empty cell at column 2, and the
    // short row "e" is filled with tabs up to it. Deleting the column takes one tab away again, so
    // that row ends as "e\t" and not as it began.
    EXPECT_EQ(table_insert_columns(m_form, index, 2, "New"), 3);
    EXPECT_EQ(column_count(index), 11);
    EXPECT_EQ(title(index, 2), "New");
    EXPECT_EQ(title(index, 3), "B");
    EXPECT_EQ(data_text(index), "a\t\tb\r\nc\t\td\r\ne\t\t");
    expect_index_fits(index);

    EXPECT_EQ(table_delete_columns(m_form, index, 2), 1);
    EXPECT_EQ(column_count(index), 10);
    EXPECT_EQ(title(index, 2), "B");
    EXPECT_EQ(data_text(index), "a\tb\r\nc\td\r\ne\t");
    expect_index_fits(index);
    EXPECT_EQ(table_delete_columns(m_form, index, 11), -1);
    EXPECT_EQ(table_insert_columns(m_form, index, 12, "x"), -1);
}

TEST_F(TableStore, SearchesCompareWholeCellsIgnoringCase)
{
    int index = table("Ann\tOslo\r\nBob\tRome\r\nCid\tOSLO");
    ASSERT_EQ(row_count(index), 3);
    EXPECT_EQ(table_find_in_row(m_form, index, 2, 1, "rome"), 2);
    EXPECT_EQ(table_find_in_row(m_form, index, 2, 1, "Ro"), 0);
    EXPECT_EQ(table_find_in_row(m_form, index, 0, 1, "c"), 3) << "row 0 searches the titles";
    EXPECT_EQ(table_find_in_row(m_form, index, 4, 1, "x"), 0) << "beyond the row count";
    // The arguments are the first row to look at and then the column. Starting at row 2 skips
    // "Oslo" in row 1 and finds "OSLO" in row 3. A result of 0 means not found.
    EXPECT_EQ(table_find_in_column(m_form, index, 2, 2, "oslo"), 3);
    EXPECT_EQ(table_find_in_column(m_form, index, 1, 0, "oslo"), 0);

    table_set_cell(m_form, index, 0, 1, "Name");
    {
        LockedBlock<TableStyle> block(object_at(m_record, index).style);
        // The style now claims 8 rows while the text has 3, which separates the two limits: a
        // search for text ends with the content, but a null text can match row 4, which exists
        // only in the count.
        block->row_count = 8;
    }
    EXPECT_EQ(table_find_in_column(m_form, index, 1, 1, "nobody"), 0) << "stops at the end of the content";
    EXPECT_EQ(table_find_in_column(m_form, index, 1, 1, nullptr), 4) << "a null text matches the first empty row";
    EXPECT_EQ(table_find_in_row(m_form, index, 6, 2, nullptr), 2);

    // The values lie one after another, each ended by a zero, and pair up with the column numbers.
    // The literal's own terminator ends the last one. Every pair must match in the same row, and a
    // count of 0 finds nothing rather than the first row.
    const char values[] = "cid\0oslo";
    const int columns[] = {1, 2};
    EXPECT_EQ(table_find_row_by_columns(m_form, index, 2, values, columns), 3);
    EXPECT_EQ(table_find_row_by_columns(m_form, index, 1, "bob", columns + 1), 0);
    EXPECT_EQ(table_find_row_by_columns(m_form, index, 0, values, columns), 0);
}

TEST_F(TableStore, ACellBlockNeedsTheTableWindow)
{
    int index = table(" a \tline\nbreak ");
    EXPECT_EQ(table_get_cell(m_form, index, 1, 2, TRUE), 0) << "no window, no cell";
    // Any window will do for this, so a plain STATIC stands for the table's. With TRUE a lone "\n"
    // is expanded to "\r\n". The caller frees the returned block.
    attach(index, "STATIC");
    HGLOBAL expanded = table_get_cell(m_form, index, 1, 2, TRUE);
    EXPECT_EQ(stored_text(expanded), "line\r\nbreak");
    EXPECT_EQ(GlobalSize(expanded), 256u);
    GlobalFree(expanded);
    HGLOBAL plain = table_get_cell(m_form, index, 1, 2, FALSE);
    EXPECT_EQ(stored_text(plain), "line\nbreak");
    GlobalFree(plain);
    EXPECT_EQ(table_get_cell(m_form, index, 1, 3, FALSE), 0) << "the row has fewer cells";
    EXPECT_EQ(table_get_cell(m_form, index, 2, 1, FALSE), 0) << "the row is not in the text";

    int selected_row = -1;
    int selected_column = -1;
    EXPECT_FALSE(get_table_selection(m_form, index, &selected_row, &selected_column));
    {
        LockedBlock<TableStyle> block(object_at(m_record, index).style);
        // A column alone is enough to count as a selection, with the row left at 0.
        block->selected_column = 2;
    }
    EXPECT_TRUE(get_table_selection(m_form, index, &selected_row, &selected_column));
    EXPECT_EQ(selected_row, 0);
    EXPECT_EQ(selected_column, 2);
}

TEST_F(TableStore, DamagedContentIsRefusedAndKept)
{
    int index = table();
    HGLOBAL damaged = GlobalAlloc(GMEM_MOVEABLE, 8);
    {
        LockedBlock<char> bytes(damaged);
        // The eight characters fill the block completely, so the text has no terminating zero.
        // Without an end it cannot be indexed: the table keeps the block but has no index, counts
        // 0 rows and refuses writes.
        std::memcpy(bytes.get(), "ab\tc\r\nde", 8);
    }
    table_set_content(m_record, index, damaged, TABLE_TAKE);
    EXPECT_EQ(object_at(m_record, index).data, damaged) << "the table owns it";
    EXPECT_EQ(object_at(m_record, index).auxiliary, 0);
    EXPECT_EQ(row_count(index), 0);
    EXPECT_EQ(table_set_cell(m_form, index, 1, 1, "x"), -1);
    EXPECT_EQ(cell(index, 1, 1), "");
    LockedBlock<const char> bytes(damaged);
    EXPECT_EQ(std::string(bytes.get(), 8), std::string("ab\tc\r\nde", 8)) << "nothing is lost";
}

TEST_F(TableStore, AnIndexThatDoesNotFitItsTextIsRebuilt)
{
    int index = table("a\r\nb\r\nc");
    {
        LockedBlock<TableRowIndexEntry> entries(object_at(m_record, index).auxiliary);
        // Row 2 now starts far outside the text and row 3 runs past its end. Reading gets round
        // the bad entries without them, and the write must leave a correct index behind.
        entries.get()[2].offset = 5000;
        entries.get()[3].length = 40;
    }
    EXPECT_EQ(cell(index, 3, 1), "c") << "read by walking the text";
    EXPECT_EQ(table_set_cell(m_form, index, 2, 1, "bee"), 3);
    EXPECT_EQ(data_text(index), "a\r\nbee\r\nc");
    expect_index_fits(index);
}

TEST_F(TableStore, AnIndexLeftFromALongerTextIsNotTrustedWhereTheBlockEndsInZeros)
{
    int index = table("first\r\nsecond\r\nthird");
    {
        // The text shrinks in its block while the index stays: the index's
        // end now falls in the zeros after the text.
        FormObject object = object_at(m_record, index);
        LockedBlock<char> text(object.data);
        // The old index ends at byte 20, after 7, 8 and 5 bytes. Clearing the whole block puts a
        // zero there, just where a matching text would end, so looking for a zero at the index's
        // end cannot tell that the text is now only 4 bytes long.
        std::memset(text.get(), 0, text.size());
        std::memcpy(text.get(), "x\r\ny", 4);
    }
    EXPECT_EQ(cell(index, 1, 1), "x");
    EXPECT_EQ(cell(index, 2, 1), "y");
    EXPECT_EQ(cell(index, 3, 1), "");
}

} // namespace
