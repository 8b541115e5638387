// Sub-query texts of a query window (see select_generator.h). The list
// "sqlsubrequest" holds each sub-query between two marker lines "~n"; a
// condition cell "subquery<n>" stands for it.
#include "select_generator.h"

#include "builder_utilities.h"

#include "native_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr char SUBQUERY_PREFIX[] = "subquery";
constexpr size_t LINE_SIZE = 256;
constexpr size_t MARKER_SIZE = 24;

std::string list_line(HWND window, const char* list, int16_t row)
{
    char line[LINE_SIZE] = "";
    api_get_value(window, list, line, row, 1);
    return line;
}

// Trailing blanks and line ends are left out of the comparison, but the rest must match in full,
// so "~1" does not match a line "~12".
bool is_marker(const std::string& line, const char* marker)
{
    size_t end = line.find_last_not_of(" \t\r\n");
    return line.compare(0, end == std::string::npos ? 0 : end + 1, marker) == 0;
}

// The rows of sub-query n's two marker lines; false when the list has not
// both.
bool find_markers(HWND window, int number, int16_t& first, int16_t& second)
{
    const char* list = builder_object_name(BuilderObject::SubRequest);
    char marker[MARKER_SIZE];
    std::snprintf(marker, sizeof marker, "~%d", number);
    int16_t rows = api_get_row_count(window, list);
    // Rows count from 1, so 0 can mean that no marker has been met yet. The second row is set only
    // when the result is true.
    first = 0;
    for (int16_t row = 1; row <= rows; ++row) {
        if (!is_marker(list_line(window, list, row), marker))
            continue;
        if (first) {
            second = row;
            return true;
        }
        first = row;
    }
    return false;
}

} // namespace

// The result 0 means an ordinary condition. Case is ignored: "SubQuery12" gives 12, while
// "subquery" and "subqueryx" give 0. Text after the digits is not looked at, so "subquery3 x"
// gives 3.
int subquery_number_of(const char* cell)
{
    size_t prefix = std::strlen(SUBQUERY_PREFIX);
    if (strncasecmp(cell, SUBQUERY_PREFIX, prefix) != 0 || cell[prefix] < '0' || cell[prefix] > '9')
        return 0;
    return std::atoi(cell + prefix);
}

void insert_subquery_text(HWND window, int number)
{
    int16_t first, second;
    if (!find_markers(window, number, first, second))
        return;
    const char* list = builder_object_name(BuilderObject::SubRequest);
    // Only the lines between the markers are added: with markers in rows 4 and 9, rows 5 to 8 go
    // to the end of the request.
    for (int16_t row = first + 1; row < second; ++row)
        api_add_item(window, builder_object_name(BuilderObject::Request), list_line(window, list, row).c_str());
}

void remove_subquery_text(HWND window, int number)
{
    int16_t first, second;
    if (!find_markers(window, number, first, second))
        return;
    // Deleting from the bottom up keeps the row numbers still to come valid, as each deletion
    // moves up the rows below it. Both markers go too.
    for (int16_t row = second; row >= first; --row)
        api_delete_item(window, builder_object_name(BuilderObject::SubRequest), row);
}
