// Splitting report data into rows and cells (see report_rows.h).
#include "report_rows.h"

#include "znreport/znreport.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Cuts report text into rows and cells, and reads or rounds the number in a cell. Rows and cells
// are views, so the caller's text must outlive them. The separator below is shared by the whole
// module and read while rows are split, so a change affects later splits only; titles ignore it.
char s_separator = 0;

ReportRow split_cells(std::string_view row, char separator)
{
    ReportRow cells;
    size_t start = 0;
    // Runs one step past the last character to close the final cell, so an empty row still gives
    // one empty cell.
    for (size_t i = 0; i <= row.size(); ++i)
        if (i == row.size() || row[i] == '\t' || (separator && row[i] == separator)) {
            cells.push_back(row.substr(start, i - start));
            start = i + 1;
        }
    return cells;
}

} // namespace

char report_data_separator() { return s_separator; }

LONG WINAPI znr_set_data_separator(WORD separator) noexcept
{
    // Goes through unsigned char so that a separator above 127 is returned as a positive number.
    LONG previous = static_cast<unsigned char>(s_separator);
    s_separator = static_cast<char>(separator & 0xFF);
    return previous;
}

std::vector<ReportRow> split_report_rows(std::string_view text, int maximum)
{
    // Sessions and tables end their rows at CR and send a value's line
    // break as a lone LF, which stays in its cell; only a text without any
    // CR (a file with LF line ends) ends its rows at LF.
    const char row_end = text.find('\r') != std::string_view::npos ? '\r' : '\n';
    std::vector<ReportRow> rows;
    size_t start = 0;
    // A maximum of zero or less gives no rows.
    while (start < text.size() && static_cast<int>(rows.size()) < maximum) {
        size_t end = text.find(row_end, start);
        if (end == std::string_view::npos)
            end = text.size();
        rows.push_back(split_cells(text.substr(start, end - start), s_separator));
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return rows;
}

ReportRow split_titles(std::string_view line)
{
    size_t end = line.find_first_of("\r\n");
    return split_cells(line.substr(0, end == std::string_view::npos ? line.size() : end), 0);
}

std::optional<double> cell_number(std::string_view cell)
{
    size_t first = cell.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    size_t last = cell.find_last_not_of(' ');
    // strtod needs a terminating zero, which a view does not promise, hence the copy.
    std::string text(cell.substr(first, last - first + 1));
    // strtod reads hexadecimal too: a code such as 0x10 is no number here.
    if (text.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The number must fill the whole text, so "12 kg" is refused; the finite test drops "inf",
    // "nan" and an overflow such as 1e999.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Each test that fails returns the cell untouched; only a text that passes them all is rounded.
std::string printed_cell(std::string_view cell)
{
    constexpr int DOUBLE_DIGITS = 15;
    size_t first = cell.find_first_not_of(' ');
    size_t last = cell.find_last_not_of(' ');
    if (first == std::string_view::npos || cell.find('.') == std::string_view::npos)
        return std::string(cell);
    std::string_view text = cell.substr(first, last - first + 1);
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c == '-' || c == '.')
            continue;
        if (c < '0' || c > '9')
            return std::string(cell); // an exponent, or no number
        // Leading zeros are not significant: 0.0012 counts two digits, 1.0012 five.
        leading = leading && c == '0';
        digits += leading ? 0 : 1;
    }
    double value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (digits <= DOUBLE_DIGITS || failure != std::errc() || end != text.data() + text.size())
        return std::string(cell);
    char shortest[32];
    auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
    // Only a text identical to the double's shortest form goes on: 31897.720000000005 matches,
    // while 1.0000000000000000 comes back as 1 and stays as written.
    if (std::string_view(shortest, static_cast<size_t>(written.ptr - shortest)) != text)
        return std::string(cell);
    char rounded[32];
    std::snprintf(rounded, sizeof rounded, "%.*g", DOUBLE_DIGITS, value);
    // At 15 digits a value of 1e15 or more turns to exponent form, so 1234567890123456.5 keeps its
    // own text.
    if (std::string_view(rounded).find('e') != std::string_view::npos)
        return std::string(cell);
    // The blanks around the number are put back.
    return std::string(cell.substr(0, first)) + rounded + std::string(cell.substr(last + 1));
}
