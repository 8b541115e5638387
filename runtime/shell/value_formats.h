// Display texts of numbers, currency amounts and percentages.
//
// A format is a category (0 number, 1 currency, 2 percent) and a code within
// it; the tables in value_formats.cpp give each code's digits, decimals,
// negative style and currency-symbol place. The separators and the symbol
// come from the [intl] settings (intl_settings.h). An unknown category or
// code leaves the output buffer as it was. The text is cut to fit out_size
// bytes and always ends with a NUL when out_size is not 0.
#pragma once

#include <cstddef>
#include <string>

#include "win/types.h"

// `decimals` is the count of zeros or decimals for the codes that take the
// caller's count (negative counts as 0).
void format_long_value(LONG value, int category, int code, char* out, size_t out_size, int decimals);
void format_double_value(double value, int category, int code, char* out, size_t out_size, int decimals);

// The whole text of the same formats, however long the decimals make it (a
// real of 1e308 with 300 decimals runs past 600 characters); an empty text
// for an unknown category or code.
std::string long_value_text(LONG value, int category, int code, int decimals);
std::string double_value_text(double value, int category, int code, int decimals);
