// The rows text of a data reply, built cell by cell from the backends' UTF-8
// values, and the titles line.
//
// Invariant: the text is whole rows in Windows-1252, each ended by CR LF,
// cells separated by TAB; no value holds a TAB, a CR or a NUL, so each CR
// in the text ends a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class RowText {
public:
    void text_cell(std::string_view utf8);
    void null_cell() { separate(); }
    void blob_cell(std::span<const uint8_t> bytes);
    void end_row();

    size_t row_count() const { return m_rows; }
    const std::string& text() const { return m_text; }

private:
    void separate();

    std::string m_text;
    size_t m_rows = 0;
    bool m_row_has_cells = false;
};

// The column names (UTF-8) as one line separated by TAB, without a line end.
std::string titles_line(const std::vector<std::string>& names);
