// The table store's work on its blocks: the content text, its row index and
// the style record's column entries. Internal to table_store*.cpp.
#pragma once

#include "form_record.h"
#include "object_styles.h"
#include "forms/forms.h"
#include "win/types.h"

namespace table_store {

inline constexpr char TAB = '\t';
inline constexpr char CR = '\r';
inline constexpr char LF = '\n';
inline constexpr DWORD STYLE_STEP = 350;
inline constexpr int TITLE_CHARS = 31;
// The style's row count is a signed 16-bit word: content and index keep
// every row of a longer text, the count stops here.
inline constexpr DWORD MAX_STYLE_ROWS = 32767;

// The character that ends the table's cells besides TAB: the current data
// separator, or TAB while the table keeps its values whole.
char cell_separator_of(const FormObject& table);
// TAB and the separator both end a cell.
bool is_cell_separator(char c, char separator);
// Any separator, CR or NUL: the end of a cell.
bool ends_cell(char c, char separator);

// Cell n (from 0) of a row's text: its first byte after leading blanks
// (and after a colour code when `skip_colour_code`) and its length up to
// the cell's end; false when the row has fewer cells.
bool find_cell(const char* row, int n, bool skip_colour_code, char separator, const char** start, DWORD* length);
// The length without the trailing blanks.
DWORD trim_trailing_blanks(const char* text, DWORD length);

// Replaces `remove` bytes at `at` by `count` bytes of `insert`, growing the
// block (to the new length plus `slack`) when it lacks room. False, and
// nothing changed, when the block is damaged, the range is outside the text
// or the block cannot grow. `content` may change.
bool splice_text(HGLOBAL& content, DWORD at, DWORD remove, const char* insert, DWORD count, DWORD slack);

// Grows a block to at least `size` bytes, zero-filled; `block` may change.
bool grow_block(HGLOBAL& block, DWORD size);

// The index's row count, 0 when it is none or unreadable.
DWORD index_rows(HGLOBAL index);
// Whether the index describes a text of that length: its entries fit in
// its block and its last row ends where the text ends.
bool index_fits_text(HGLOBAL index, DWORD length);
// Row `row` changes its length by delta, every later row its offset.
void shift_rows(HGLOBAL index, DWORD row, LONG delta);
// The offset of row `row`'s first byte; rows beyond the text give its end.
DWORD row_offset(const char* text, DWORD length, HGLOBAL index, LONG row);

// The length of a locked content text: where its row index says the text
// ends, when the text's closing NUL is there (a NUL after a byte that is
// none); otherwise found by looking for its first NUL, as
// table_content_length does. Reading one cell so costs no pass over the
// whole text. False when the text holds no NUL.
bool content_length(const LockedBlock<const char>& text, HGLOBAL index, DWORD* length);

// A table's locked content and its row addresses; false (and empty) when
// the table has none or it is damaged.
class TableText {
public:
    explicit TableText(const FormObject& table)
        : m_text(table.data)
        , m_index(table.auxiliary)
        , m_separator(cell_separator_of(table))
        , m_intact(m_text && content_length(m_text, m_index, &m_length))
    {
    }
    explicit operator bool() const { return m_intact; }
    // What ends a cell besides TAB (cell_separator_of).
    char separator() const { return m_separator; }
    // The row's first byte; rows beyond the text give its closing NUL.
    const char* row(LONG number) const
    {
        return m_text.get() + row_offset(m_text.get(), m_length, m_index, number);
    }

private:
    LockedBlock<const char> m_text;
    HGLOBAL m_index;
    DWORD m_length = 0;
    char m_separator;
    bool m_intact;
};

// The offset of cell c of row r, whose first byte is at `row_start`. With
// `create` each missing cell gets a TAB (and the index follows); without it
// a missing cell gives false, as does a block that cannot grow.
bool locate_cell(FormObject& table, DWORD r, DWORD row_start, int c, bool create, DWORD* offset);

// Whether a locked style record holds its column entries; false when it is
// missing or shorter than its column count says.
bool style_fits(const LockedBlock<TableStyle>& style);
inline TableColumn* style_columns(TableStyle* style) { return reinterpret_cast<TableColumn*>(style + 1); }
inline const TableColumn* style_columns(const TableStyle* style)
{
    return reinterpret_cast<const TableColumn*>(style + 1);
}
inline DWORD style_bytes(DWORD columns) { return sizeof(TableStyle) + sizeof(TableColumn) * (columns + 1); }
// Column c's letter title: A to Z, then AA, AB and so on.
void column_letters(int column, char* title);
// Stores the text's first 31 characters as the title; returns its length.
int store_title(TableColumn& entry, const char* text, size_t length);
// Adds columns up to `column` with the default width and letter titles,
// growing the record 350 bytes at a time; false when it cannot grow.
bool add_columns(HGLOBAL& style, int column);
// Makes room for `columns` column entries; false when it cannot grow.
bool reserve_columns(HGLOBAL& style, int columns);

// The object entry of a form window's table and the record it lives in.
struct TableRef {
    HGLOBAL record;
    int index;
    FormObject object;
};
// False when the window has no record or the index names no Table.
bool find_table(HGLOBAL record, int index, TableRef* table);
// Makes sure the table has intact content with an index that fits it,
// building both when missing; false when the content is damaged or memory
// runs out.
bool prepare_content(TableRef& table);
// Writes the entry's data, auxiliary and style handles back.
void store_table(const TableRef& table);
// Sets the scroll bars of the table's window (with redraw) after its
// counts changed; nothing when the table has no window.
void update_window_scrollbars(const FormObject& table);

} // namespace table_store
