// Display texts of dates, and dates read back from typed text. Typed years
// follow the layer's rule (typed_year, win/kernel_system.h).
#include "shell/date_formats.h"

#include "win/kernel_system.h"

#include <cstdio>

namespace {

constexpr const char* month_abbreviations[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

constexpr int max_field_digits = 2;
constexpr int max_year_digits = 4;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_two_digit(const DateFormatDescriptor& format) { return format.year_digits == 0; }

unsigned shown_year(const DateRecord& date, const DateFormatDescriptor& format)
{
    return is_two_digit(format) ? date.year % 100u : date.year;
}

int write_fields(char* out, size_t out_size, char separator, unsigned first, unsigned second, unsigned third)
{
    std::snprintf(out, out_size, "%02u%c%02u%c%02u", first, separator, second, separator, third);
    return 1;
}

int format_with_month_name(const DateRecord& date, char* out, size_t out_size, const DateFormatDescriptor& format)
{
    if (date.month < 1 || date.month > 12) {
        out[0] = '\0';
        return 0;
    }
    std::snprintf(out, out_size, "%02u%c%s%c%02u", unsigned{date.day}, format.separator,
                  month_abbreviations[date.month - 1], format.separator, shown_year(date, format));
    return 1;
}

int digit_run(const char* p)
{
    int count = 0;
    while (is_digit(p[count]))
        ++count;
    return count;
}

// One field of at most max_digits digits at p (0 when it begins with a
// non-digit); moves p past it and past one non-digit separator after it.
// *is_cut tells whether a digit follows the field directly: the number
// written there is longer than the field takes.
int read_field(const char*& p, int max_digits, int* digits, bool* is_cut)
{
    int value = 0;
    *digits = 0;
    while (*digits < max_digits && is_digit(*p)) {
        value = value * 10 + (*p - '0');
        ++p;
        ++*digits;
    }
    *is_cut = is_digit(*p);
    if (*p != '\0' && !is_digit(*p))
        ++p;
    return value;
}

enum class Field { Day, Month, Year };

} // namespace

int format_date_value(const DateRecord& date, char* out, size_t out_size, const DateFormatDescriptor& format)
{
    if (out_size == 0)
        return 0;
    out[0] = '\0';
    unsigned year = shown_year(date, format);
    switch (static_cast<DateFormatCode>(format.format_code)) {
    case DateFormatCode::DayMonthNameYear: return format_with_month_name(date, out, out_size, format);
    case DateFormatCode::DayMonthYear: return write_fields(out, out_size, format.separator, date.day, date.month, year);
    case DateFormatCode::MonthDayYear: return write_fields(out, out_size, format.separator, date.month, date.day, year);
    case DateFormatCode::YearMonthDay: return write_fields(out, out_size, format.separator, year, date.month, date.day);
    }
    return 1;
}

int parse_date(const char* text, DateRecord* date, const DateFormatDescriptor& format)
{
    *date = DateRecord{};
    const Field* order = nullptr;
    static constexpr Field day_first[] = {Field::Day, Field::Month, Field::Year};
    static constexpr Field month_first[] = {Field::Month, Field::Day, Field::Year};
    static constexpr Field year_first[] = {Field::Year, Field::Month, Field::Day};
    switch (static_cast<DateFormatCode>(format.format_code)) {
    case DateFormatCode::DayMonthNameYear: return 0;
    case DateFormatCode::DayMonthYear: order = day_first; break;
    case DateFormatCode::MonthDayYear: order = month_first; break;
    case DateFormatCode::YearMonthDay: order = year_first; break;
    }
    if (!order)
        return 0;
    const char* p = text;
    bool is_cut = false;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && *p == '\0')
            return 0;
        int digits = 0;
        switch (order[i]) {
        case Field::Day: date->day = static_cast<WORD>(read_field(p, max_field_digits, &digits, &is_cut)); break;
        case Field::Month: date->month = static_cast<WORD>(read_field(p, max_field_digits, &digits, &is_cut)); break;
        case Field::Year: {
            // A leading two-digit year written without separators (930107)
            // keeps its two digits; otherwise up to four are read.
            int run = digit_run(p);
            int max_digits = i == 0 && (run == 5 || run == 6) ? max_field_digits : max_year_digits;
            int value = read_field(p, max_digits, &digits, &is_cut);
            date->year = static_cast<WORD>(typed_year(value, digits));
            break;
        }
        }
    }
    // Digits run on after the last field: 1/1/10000 names no year 1000.
    if (is_cut) {
        switch (order[2]) {
        case Field::Day: date->day = 0; break;
        case Field::Month: date->month = 0; break;
        case Field::Year: date->year = 0; break;
        }
        return 0;
    }
    return 1;
}
