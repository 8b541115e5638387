// Display texts of dates, and dates read back from typed text.
//
// The caller describes the format in a DateFormatDescriptor for each call:
// the order of the fields by format code, the separator, and whether years
// are shown with two digits.
#pragma once

#include <cstddef>

#include "win/types.h"

#pragma pack(push, 1)
struct DateRecord {
    WORD day;
    WORD month;
    WORD year;
};

//   OFFSET  SIZE  DESCRIPTION
//      0     2    year digits: 0 two digits, anything else four
//      2     1    the separator between the fields
//      3     2    format code: 'd', 'e', 'f' or 'g' (DateFormatCode)
//      5     2    the caller's own value; the formatter and the parser leave it alone
struct DateFormatDescriptor {
    WORD year_digits;
    char separator;
    WORD format_code;
    WORD caller_value;
};
#pragma pack(pop)
static_assert(sizeof(DateRecord) == 6);
static_assert(sizeof(DateFormatDescriptor) == 7 && offsetof(DateFormatDescriptor, format_code) == 3);

enum class DateFormatCode : WORD {
    DayMonthNameYear = 'd', // 07-JAN-93
    DayMonthYear = 'e',     // 07/01/93
    MonthDayYear = 'f',     // 01/07/93
    YearMonthDay = 'g',     // 93/01/07
};

// The longest text format_date_value writes, with its NUL: three fields of
// up to five digits (or a day, a month name and a year) and two separators.
inline constexpr size_t DATE_TEXT_SIZE = 18;

// Writes the date in the descriptor's format; returns 1. An unknown format
// code gives an empty text; a month outside 1 to 12 in the month-name format
// gives an empty text and 0.
int format_date_value(const DateRecord& date, char* out, size_t out_size, const DateFormatDescriptor& format);

// Reads day, month and year in the order of the format code; returns 1 when
// three fields were found, 0 when the text ends before the third (the record
// then holds the fields read so far, the rest 0) or the code reads no fields.
// A year typed with one or two digits lies in 1950 to 2049; three or four
// digits are taken as the year itself. A digit right after the last field
// (1/1/10000: a year of five digits) also gives 0, with that field 0.
int parse_date(const char* text, DateRecord* date, const DateFormatDescriptor& format);
