// Sheets of the test spreadsheet server: rows of cells read from a text
// file (cells separated by TAB, or by commas in a row without TAB; rows by
// CR-LF, CR or LF), items that name a cell or a block of cells ("R2C3",
// "r1c1:r100c100", "L1C1:L100C100" in the French notation), and the block's
// value in the formats the server offers: text (TAB between cells, CR-LF
// after rows), "Csv", SYLK and DIF.
//
// A block reaches no further than the cells the sheet holds (at least one
// cell), so the default item of 100 by 100 cells gives the sheet's own
// rows and columns rather than ten thousand empty cells.
#include <cstdlib>

#include "server.h"
#include "win/clipboard.h"

namespace ddeserver {
namespace {

// The sheet's largest item: rows and columns of a 1990s worksheet.
constexpr int max_rows = 16384;
constexpr int max_columns = 256;

std::vector<std::string> split_rows(const std::string& text)
{
    std::vector<std::string> rows;
    std::string row;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            rows.push_back(row);
            row.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            row += c;
        }
    }
    if (!row.empty())
        rows.push_back(row);
    return rows;
}

std::vector<std::string> split_cells(const std::string& row, char separator)
{
    std::vector<std::string> cells(1);
    for (char c : row)
        if (c == separator)
            cells.emplace_back();
        else
            cells.back() += c;
    return cells;
}

// "R12C3" (or "L12C3") at text: row and column, advancing past it.
bool take_cell(const std::string& text, size_t* at, int* row, int* column)
{
    auto take_number = [&](char letter, char french, int limit, int* number) {
        if (*at >= text.size() || (std::toupper(static_cast<unsigned char>(text[*at])) != letter &&
                                   std::toupper(static_cast<unsigned char>(text[*at])) != french))
            return false;
        size_t start = ++*at;
        long value = 0;
        while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at])) && value <= limit)
            value = value * 10 + (text[(*at)++] - '0');
        *number = static_cast<int>(value);
        return *at > start && value >= 1 && value <= limit;
    };
    return take_number('R', 'L', max_rows, row) && take_number('C', 'C', max_columns, column);
}

bool is_number(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return *end == 0;
}

// The cell in double quotes, with each `doubled` character written twice.
std::string quoted(const std::string& cell, char doubled)
{
    std::string text = "\"";
    for (char c : cell) {
        text += c;
        if (c == doubled)
            text += c;
    }
    return text + "\"";
}

std::string csv_cell(const std::string& cell)
{
    return cell.find_first_of(",\"\r\n") == std::string::npos ? cell : quoted(cell, '"');
}

std::string sylk_cell(const std::string& cell)
{
    return is_number(cell) ? cell : quoted(cell, ';');
}

std::string dif_cell(const std::string& cell)
{
    if (is_number(cell))
        return "0," + cell + "\r\nV\r\n";
    return "1,0\r\n\"" + cell + "\"\r\n";
}

const std::string& cell_at(const Document& document, int row, int column)
{
    static const std::string empty;
    if (row > static_cast<int>(document.cells.size()))
        return empty;
    const auto& cells = document.cells[row - 1];
    return column > static_cast<int>(cells.size()) ? empty : cells[column - 1];
}

// The range cut to the cells the sheet holds, keeping its first cell.
CellRange used_part(const Document& document, CellRange range)
{
    int rows = static_cast<int>(document.cells.size()), columns = 0;
    for (const auto& row : document.cells)
        columns = std::max(columns, static_cast<int>(row.size()));
    range.last_row = std::max(range.first_row, std::min(range.last_row, rows));
    range.last_column = std::max(range.first_column, std::min(range.last_column, columns));
    return range;
}

std::string table_text(const Document& document, const CellRange& range, char separator, bool is_csv)
{
    std::string text;
    for (int r = range.first_row; r <= range.last_row; ++r) {
        for (int c = range.first_column; c <= range.last_column; ++c) {
            if (c > range.first_column)
                text += separator;
            const std::string& cell = cell_at(document, r, c);
            text += is_csv ? csv_cell(cell) : cell;
        }
        text += "\r\n";
    }
    return text;
}

std::string sylk_text(const Document& document, const CellRange& range)
{
    std::string text = "ID;PZENDREL\r\n";
    for (int r = range.first_row; r <= range.last_row; ++r)
        for (int c = range.first_column; c <= range.last_column; ++c)
            if (const std::string& cell = cell_at(document, r, c); !cell.empty())
                text += "C;Y" + std::to_string(r - range.first_row + 1) + ";X" +
                        std::to_string(c - range.first_column + 1) + ";K" + sylk_cell(cell) + "\r\n";
    return text + "E\r\n";
}

std::string dif_text(const Document& document, const CellRange& range)
{
    int rows = range.last_row - range.first_row + 1, columns = range.last_column - range.first_column + 1;
    std::string text = "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0," + std::to_string(columns) + "\r\n\"\"\r\nTUPLES\r\n0," +
                       std::to_string(rows) + "\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n";
    for (int r = range.first_row; r <= range.last_row; ++r) {
        text += "-1,0\r\nBOT\r\n";
        for (int c = range.first_column; c <= range.last_column; ++c)
            text += dif_cell(cell_at(document, r, c));
    }
    return text + "-1,0\r\nEOD\r\n";
}

} // namespace

bool read_sheet(const std::string& bytes, Document* document)
{
    for (const std::string& row : split_rows(bytes)) {
        char separator = row.find('\t') != std::string::npos ? '\t' : ',';
        document->cells.push_back(split_cells(row, separator));
        if (document->cells.size() > max_rows || document->cells.back().size() > max_columns)
            return false;
    }
    return true;
}

bool parse_range(const std::string& item, CellRange* range)
{
    size_t at = 0;
    if (!take_cell(item, &at, &range->first_row, &range->first_column))
        return false;
    range->last_row = range->first_row;
    range->last_column = range->first_column;
    if (at < item.size() && item[at] == ':') {
        ++at;
        if (!take_cell(item, &at, &range->last_row, &range->last_column))
            return false;
    }
    return at == item.size() && range->first_row <= range->last_row && range->first_column <= range->last_column;
}

bool render_sheet(const Document& document, const CellRange& range, UINT format, std::string* value)
{
    CellRange used = used_part(document, range);
    if (format == CF_TEXT)
        *value = table_text(document, used, '\t', false);
    else if (format == server().csv_format)
        *value = table_text(document, used, ',', true);
    else if (format == CF_SYLK)
        *value = sylk_text(document, used);
    else if (format == CF_DIF)
        *value = dif_text(document, used);
    else
        return false;
    return true;
}

bool poke_sheet(Document& document, const CellRange& range, const std::string& value)
{
    std::vector<std::string> rows = split_rows(value);
    if (rows.empty())
        rows.emplace_back();
    for (size_t i = 0; i < rows.size(); ++i) {
        int r = range.first_row + static_cast<int>(i);
        if (r > range.last_row)
            break;
        std::vector<std::string> cells = split_cells(rows[i], '\t');
        for (size_t j = 0; j < cells.size(); ++j) {
            int c = range.first_column + static_cast<int>(j);
            if (c > range.last_column)
                break;
            if (static_cast<int>(document.cells.size()) < r)
                document.cells.resize(r);
            auto& row = document.cells[r - 1];
            if (static_cast<int>(row.size()) < c)
                row.resize(c);
            row[c - 1] = cells[j];
        }
    }
    return true;
}

} // namespace ddeserver
