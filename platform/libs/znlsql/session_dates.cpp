// Dates between the sessions' own form and the display order of WIN.INI
// [intl]. The sessions' form is ISO: "YYYY-MM-DD", optionally followed by a
// time after a blank or a "T". The display order is iDate's (0 month, day,
// year; 1 day, month, year; 2 year, month, day) with the "sDate" separator
// and four-digit years. Reading a display date back takes "/", "." and "-"
// (and sDate) between the fields and years of any length up to four digits,
// two-digit years in the layer's window (typed_year); what follows the date
// after a blank (a time) is kept as it stands.
#include "session.h"

#include "win/kernel_system.h"
#include "win/profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum class DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };

constexpr size_t iso_date_length = 10; // YYYY-MM-DD
constexpr size_t display_buffer_bytes = 256;

struct Date {
    int year = 0, month = 0, day = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_valid(const Date& date)
{
    static constexpr int month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    bool is_leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    int days = date.month == 2 && !is_leap ? 28 : month_days[date.month - 1];
    return date.day <= days;
}

bool is_order(int order) { return order >= 0 && order <= 2; }

char date_separator()
{
    char text[8] = {};
    GetProfileString("intl", "sDate", "/", text, sizeof text);
    return text[0] != '\0' ? text[0] : '/';
}

// A number of `digits` digits at text (exactly that many).
bool fixed_digits(const char* text, int digits, int* out)
{
    *out = 0;
    for (int i = 0; i < digits; ++i) {
        if (!is_digit(text[i]))
            return false;
        *out = *out * 10 + (text[i] - '0');
    }
    return true;
}

// A field of 1 to max_digits digits at p, moving p past it.
bool read_field(const char*& p, int max_digits, int* value, int* digits)
{
    *value = 0;
    *digits = 0;
    while (*digits < max_digits && is_digit(*p)) {
        *value = *value * 10 + (*p++ - '0');
        ++*digits;
    }
    return *digits > 0 && !is_digit(*p);
}

bool is_field_separator(char c, char separator) { return c == '/' || c == '.' || c == '-' || c == separator; }

} // namespace

LRESULT date_to_display(int date_order, char* text)
{
    Date date;
    if (!text || !is_order(date_order) || std::strlen(text) < iso_date_length || !fixed_digits(text, 4, &date.year) ||
        text[4] != '-' || !fixed_digits(text + 5, 2, &date.month) || text[7] != '-' ||
        !fixed_digits(text + 8, 2, &date.day) || !is_valid(date))
        return 0;
    char rest = text[iso_date_length];
    if (rest != '\0' && rest != ' ' && rest != 'T')
        return 0;
    char separator = date_separator();
    char shown[32];
    switch (static_cast<DateOrder>(date_order)) {
    case DateOrder::MonthDayYear:
        std::snprintf(shown, sizeof shown, "%02d%c%02d%c%04d", date.month, separator, date.day, separator, date.year);
        break;
    case DateOrder::DayMonthYear:
        std::snprintf(shown, sizeof shown, "%02d%c%02d%c%04d", date.day, separator, date.month, separator, date.year);
        break;
    case DateOrder::YearMonthDay:
        std::snprintf(shown, sizeof shown, "%04d%c%02d%c%02d", date.year, separator, date.month, separator, date.day);
        break;
    }
    std::memcpy(text, shown, iso_date_length); // same length: the text never grows
    if (rest == 'T')
        text[iso_date_length] = ' ';
    return 1;
}

LRESULT date_from_display(int date_order, char* text)
{
    if (!text || !is_order(date_order))
        return 0;
    static constexpr int field_digits[3][3] = {{2, 2, 4}, {2, 2, 4}, {4, 2, 2}};
    char separator = date_separator();
    const char* p = text;
    while (*p == ' ')
        ++p;
    int values[3] = {}, digits[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !is_field_separator(*p++, separator))
            return 0;
        if (!read_field(p, field_digits[date_order][i], &values[i], &digits[i]))
            return 0;
    }
    if (*p != '\0' && *p != ' ')
        return 0;
    Date date;
    switch (static_cast<DateOrder>(date_order)) {
    case DateOrder::MonthDayYear: date = {typed_year(values[2], digits[2]), values[0], values[1]}; break;
    case DateOrder::DayMonthYear: date = {typed_year(values[2], digits[2]), values[1], values[0]}; break;
    case DateOrder::YearMonthDay: date = {typed_year(values[0], digits[0]), values[1], values[2]}; break;
    }
    if (!is_valid(date))
        return 0;
    while (*p == ' ')
        ++p;
    char iso[display_buffer_bytes];
    int length = std::snprintf(iso, sizeof iso, "%04d-%02d-%02d%s%s", date.year, date.month, date.day,
                               *p ? " " : "", p);
    size_t kept = std::min<size_t>(static_cast<size_t>(length), display_buffer_bytes - 1);
    std::memmove(text, iso, kept);
    text[kept] = '\0';
    return 1;
}
