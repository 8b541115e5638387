// Rows and titles in the table-content form; see row_text.h.
#include "row_text.h"

#include "win/kernel_text.h"

#include <algorithm>

namespace {

// Printable ASCII needs neither conversion nor replacement; most values are
// made of nothing else, so they are copied as they stand.
bool is_plain(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

// Appends a Windows-1252 value with its line breaks as lone LFs, and TABs
// and NULs as blanks.
void append_value(std::string& out, std::string_view ansi)
{
    for (size_t i = 0; i < ansi.size(); ++i) {
        char c = ansi[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < ansi.size() && ansi[i + 1] == '\n')
                ++i;
        } else if (c == '\t' || c == '\0') {
            out += ' ';
        } else {
            out += c;
        }
    }
}

} // namespace

void append_hex(std::string& out, std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    size_t at = out.size();
    out.resize(at + 2 * bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        out[at++] = digits[b >> 4];
        out[at++] = digits[b & 15];
    }
}

void RowText::separate()
{
    if (m_row_has_cells)
        m_text += '\t';
    m_row_has_cells = true;
}

void RowText::measure(size_t start)
{
    if (m_widths.size() <= m_column)
        m_widths.resize(m_column + 1, 0);
    m_widths[m_column] = std::max(m_widths[m_column], m_text.size() - start);
    ++m_column;
}

void RowText::add(const CellView& cell)
{
    switch (cell.kind) {
    case CellKind::Null:
        separate();
        measure(m_text.size());
        return;
    case CellKind::Text: add_text(cell.bytes); return;
    case CellKind::Blob: add_blob(cell.bytes); return;
    }
}

void RowText::add_text(std::string_view utf8)
{
    separate();
    size_t start = m_text.size();
    if (is_plain(utf8))
        m_text += utf8;
    else
        append_value(m_text, utf8_to_ansi(utf8));
    measure(start);
}

void RowText::add_blob(std::string_view bytes)
{
    separate();
    size_t start = m_text.size();
    append_hex(m_text, bytes);
    measure(start);
}

void RowText::end_row()
{
    m_text += "\r\n";
    ++m_rows;
    m_row_has_cells = false;
    m_column = 0;
}

void RowText::back_to(const Mark& mark)
{
    m_text.resize(mark.text_size);
    m_rows = mark.rows;
    m_widths = mark.widths;
    m_row_has_cells = false;
    m_column = 0;
}

std::string titles_line(const std::vector<std::string>& names, const std::vector<size_t>& widths)
{
    std::string line;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            line += '\t';
        std::string name;
        append_value(name, utf8_to_ansi(names[i]));
        for (char& c : name)
            if (c == '\n')
                c = ' ';
        line += name;
        // A character more than the longest cell: the table draws a cell's
        // text inside its margins, which a column only as many characters
        // wide as the text does not leave.
        size_t width = i < widths.size() && widths[i] > 0 ? std::min(widths[i] + 1, TITLE_PAD_MAX) : 0;
        if (name.size() < width)
            line.append(width - name.size(), ' ');
    }
    return line;
}
