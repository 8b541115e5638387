// The WIN.INI [intl] settings the runtime keeps for the whole run.
//
// read_intl_separators resets the data separator (and tells the report
// engine) and fills the separators, the date order, the time format and the
// am/pm texts when the main window is created; read_intl_formats fills the
// currency symbol and the number separators that the value formatter uses,
// once at start-up. Both read through the layer's profile
// strings, so a missing key takes the fallback written beside it in the
// .cpp file. Each buffer always holds a NUL-terminated text.
#pragma once

#include "win/types.h"

// The field separator of data rows: ';' from start-up on. Scripts change it,
// and data access sets it to TAB for the length of its own operations.
extern char data_separator;

// First characters of "sList", "sDate" and "sTime".
extern char list_separator;
extern char date_separator;
extern char time_separator;
// "iDate": 0 month-day-year, 1 day-month-year, 2 year-month-day.
extern int16_t date_order;
// "iTime": 0 twelve-hour, 1 twenty-four-hour clock.
extern int16_t time_format;
// "s1159" and "s2359", at most 7 characters each.
extern char am_text[8];
extern char pm_text[8];

// "sCurrency", at most 3 characters.
extern char currency_symbol[4];
// The first character of "sThousand".
extern char thousands_separator;
// "sDecimal", at most 3 characters: its first character stands in for the
// point of printf output, the whole text where formats add zeros of their own.
extern char decimal_separator[4];

void read_intl_separators();
void read_intl_formats();
