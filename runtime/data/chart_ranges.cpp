// Cell ranges, label columns and style flags of charts (see data_access.h).
#include "data/data_access.h"

#include <cctype>
#include <cstring>

namespace {

// Rows as the original's 16-bit row numbers can hold them.
constexpr int last_chart_row = 32767;
constexpr int letters_in_alphabet = 26;

// Reads one or two letters at *text into a column and moves past them: 0
// (and *text unchanged) for none or for three.
int read_column(const char** text)
{
    const char* at = *text;
    int column = 0;
    int letters = 0;
    while (std::isupper(static_cast<unsigned char>(*at))) {
        if (++letters > 2)
            return 0;
        column = column * letters_in_alphabet + (*at++ - 'A' + 1);
    }
    *text = at;
    return column;
}

// Reads a row number of 1 to last_chart_row; 0 for none, 0 or a larger one.
int read_row(const char** text)
{
    const char* at = *text;
    long row = 0;
    while (std::isdigit(static_cast<unsigned char>(*at))) {
        row = row * 10 + (*at++ - '0');
        if (row > last_chart_row)
            return 0;
    }
    *text = at;
    return static_cast<int>(row);
}

bool read_cell(const char** text, int* column, int* row)
{
    *column = read_column(text);
    *row = *column ? read_row(text) : 0;
    return *column && *row;
}

std::string upper(const char* text)
{
    std::string result(text ? text : "");
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// The flags of each line kind; bars and pies are made in chart_style_flags.
struct LineKindFlags {
    WORD kind;
    WORD flags;
};
constexpr LineKindFlags line_kind_flags[] = {
    {5, 0x400C}, {6, 0x600C}, {7, 0x601C}, {8, 0x200C}, {9, 0x000C}, {10, 0x601C}, {11, 0x100C},
};

} // namespace

bool parse_chart_range(const char* text, ChartRange* range)
{
    std::string range_text = upper(text);
    const char* at = range_text.c_str();
    ChartRange r{};
    if (!read_cell(&at, &r.first_column, &r.first_row) || *at++ != ':' ||
        !read_cell(&at, &r.last_column, &r.last_row) || *at != '\0')
        return false;
    if (r.last_column < r.first_column || r.last_row < r.first_row)
        return false;
    *range = r;
    return true;
}

int chart_column_of(const char* letters)
{
    std::string column_text = upper(letters);
    const char* at = column_text.c_str();
    int column = read_column(&at);
    return *at == '\0' ? column : 0;
}

WORD chart_style_flags(WORD kind)
{
    WORD chart_kind = LOBYTE(kind);
    if (chart_kind == gswdll::AG_KIND_BARS || chart_kind == gswdll::AG_KIND_HORIZONTAL_BARS) {
        WORD flags = (kind & CHART_NO_SIDE_BY_SIDE) ? 0 : gswdll::AG_SIDE_BY_SIDE;
        if (kind & CHART_VALUES)
            flags |= gswdll::AG_VALUES;
        if (kind & CHART_PERCENT)
            flags |= gswdll::AG_PERCENT;
        return flags;
    }
    for (const LineKindFlags& entry : line_kind_flags)
        if (entry.kind == chart_kind)
            return entry.flags;
    return 0;
}
