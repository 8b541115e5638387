// The rows text of a data reply, built cell by cell from the backends' UTF-8
// values, and the titles line.
//
// Invariant: the text is whole rows in Windows-1252, each ended by CR LF,
// cells separated by TAB; no value holds a TAB, a CR or a NUL, so each CR
// in the text ends a row.
#pragma once

#include "backend.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RowText {
public:
    // The next cell of the row: NULL empty, a text converted, a BLOB in hex.
    void add(const CellView& cell);
    void add_text(std::string_view utf8);
    void end_row();

    // Where the text stands, for going back there when a row read after it
    // is not kept.
    struct Mark {
        size_t text_size = 0;
        size_t rows = 0;
        std::vector<size_t> widths;
    };
    Mark mark() const { return {m_text.size(), m_rows, m_widths}; }
    void back_to(const Mark& mark);

    size_t row_count() const { return m_rows; }
    const std::string& text() const { return m_text; }
    // The length of the longest cell of each column so far.
    const std::vector<size_t>& widths() const { return m_widths; }

private:
    void separate();
    void add_blob(std::string_view bytes);
    void measure(size_t start);

    std::string m_text;
    size_t m_rows = 0;
    bool m_row_has_cells = false;
    size_t m_column = 0;
    std::vector<size_t> m_widths;
};

// The column names (UTF-8) as one line separated by TAB, without a line end.
// Each name is padded with blanks to one character more than its column's
// longest cell (at most TITLE_PAD_MAX characters): a table takes its column
// widths from the length of the titles as they stand in the line.
inline constexpr size_t TITLE_PAD_MAX = 40;
std::string titles_line(const std::vector<std::string>& names, const std::vector<size_t>& widths = {});

// Appends the bytes as upper-case hexadecimal, as BLOBs are written.
void append_hex(std::string& out, std::string_view bytes);
