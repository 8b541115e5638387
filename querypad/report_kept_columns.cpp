// What a description read into the layout carries beyond the layout's
// objects, kept so that saving it again prints the same report.
//
// The report engine prints under a column the data cell its number names,
// and a label or aggregate goes under the column of that number; reading
// puts the sorted columns first, so a column of a hand-written description
// may stand at a place other than its number. And a break on a column that
// is not sorted has no break row in the grid. A layout built from a query
// has neither: its columns are numbered by their places.
#include "report_layout.h"

#include <utility>

namespace {

std::vector<int16_t> s_numbers;   // by place, from 1
std::vector<KeptBreak> s_breaks;  // in the description's order

} // namespace

void keep_report_columns(std::vector<int16_t> numbers, std::vector<KeptBreak> breaks)
{
    s_numbers = std::move(numbers);
    s_breaks = std::move(breaks);
}

void forget_report_columns()
{
    s_numbers.clear();
    s_breaks.clear();
}

int16_t report_column_number(int16_t place)
{
    if (place >= 1 && static_cast<size_t>(place) <= s_numbers.size())
        return s_numbers[static_cast<size_t>(place - 1)];
    return place;
}

const std::vector<KeptBreak>& kept_report_breaks() { return s_breaks; }
