// Display texts of numbers, currency amounts and percentages.
//
// Every format is built the same way: the digits of the magnitude (grouped by
// threes or plain), then the decimals, then the currency symbol, then the
// negative mark around all of it. Integers get their decimals as the whole
// [intl] decimal text followed by zeros; reals are rounded by printf and get
// the first character of that text in place of the point.
#include "shell/value_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/intl_settings.h"

namespace {

enum class Category { Number = 0, Currency = 1, Percent = 2 };
enum class Digits { Plain, Grouped };
enum class Negative { Minus, Parentheses };
enum class SymbolPlace { Before, After };

// A row of codes that takes the caller's count of decimals.
constexpr int caller_decimals = -1;

// Decimals by row of codes (the row is code / codes per row).
constexpr int integer_row_decimals[] = {0, 1, 2, caller_decimals};
constexpr int real_row_decimals[] = {1, 2, 0, caller_decimals};
constexpr int percent_row_decimals[] = {0, 1, 2, caller_decimals};
constexpr int row_count = 4;

struct NumberStyle {
    Digits digits;
    Negative negative;
};
constexpr NumberStyle number_styles[] = {
    {Digits::Plain, Negative::Minus},
    {Digits::Grouped, Negative::Minus},
    {Digits::Grouped, Negative::Parentheses},
};

struct CurrencyStyle {
    SymbolPlace place;
    Negative negative;
};
constexpr CurrencyStyle currency_styles[] = {
    {SymbolPlace::Before, Negative::Parentheses},
    {SymbolPlace::Before, Negative::Minus},
    {SymbolPlace::After, Negative::Parentheses},
    {SymbolPlace::After, Negative::Minus},
};

constexpr int number_styles_per_row = static_cast<int>(std::size(number_styles));
constexpr int currency_styles_per_row = static_cast<int>(std::size(currency_styles));

// A value about to be formatted: its magnitude, whole or real, and its sign.
struct Value {
    bool is_real;
    uint64_t whole;
    double real;
    bool is_negative;
};

Value whole_value(LONG value)
{
    int64_t wide = value;
    return {false, static_cast<uint64_t>(wide < 0 ? -wide : wide), 0.0, wide < 0};
}

Value real_value(double value) { return {true, 0, std::fabs(value), value < 0}; }

int row_decimals(int fixed, int caller) { return fixed != caller_decimals ? fixed : std::max(caller, 0); }

std::string printf_fixed(double value, int decimals)
{
    int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    return text;
}

std::string grouped(const std::string& digits)
{
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += thousands_separator;
        text += digits[i];
    }
    return text;
}

// The digits and decimals of the magnitude, without sign or symbol.
std::string magnitude_text(const Value& value, Digits digits, int decimals)
{
    std::string integer_part;
    std::string decimals_part;
    if (value.is_real) {
        std::string text = printf_fixed(value.real, decimals);
        size_t point = text.find('.');
        integer_part = text.substr(0, point);
        if (point != std::string::npos)
            decimals_part = decimal_separator[0] + text.substr(point + 1);
    } else {
        integer_part = std::to_string(value.whole);
        if (decimals > 0)
            decimals_part = decimal_separator + std::string(static_cast<size_t>(decimals), '0');
    }
    switch (digits) {
    case Digits::Plain: return integer_part + decimals_part;
    case Digits::Grouped: return grouped(integer_part) + decimals_part;
    }
    return {};
}

std::string marked(std::string text, bool is_negative, Negative negative)
{
    if (!is_negative)
        return text;
    switch (negative) {
    case Negative::Minus: return "-" + text;
    case Negative::Parentheses: return "(" + text + ")";
    }
    return text;
}

void copy_out(const std::string& text, char* out, size_t out_size)
{
    if (out_size == 0)
        return;
    size_t length = std::min(text.size(), out_size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// The builders below answer false, leaving the text alone, for a code
// outside their category.
bool number_text(const Value& value, int code, int decimals, std::string* out)
{
    int row = code / number_styles_per_row;
    if (code < 0 || row >= row_count)
        return false;
    const NumberStyle& style = number_styles[code % number_styles_per_row];
    const int* rows = value.is_real ? real_row_decimals : integer_row_decimals;
    std::string text = magnitude_text(value, style.digits, row_decimals(rows[row], decimals));
    *out = marked(text, value.is_negative, style.negative);
    return true;
}

bool currency_text(const Value& value, int code, int decimals, std::string* out)
{
    int row = code / currency_styles_per_row;
    if (code < 0 || row >= row_count)
        return false;
    const CurrencyStyle& style = currency_styles[code % currency_styles_per_row];
    const int* rows = value.is_real ? real_row_decimals : integer_row_decimals;
    std::string text = magnitude_text(value, Digits::Grouped, row_decimals(rows[row], decimals));
    switch (style.place) {
    case SymbolPlace::Before: text = currency_symbol + text; break;
    case SymbolPlace::After: text += currency_symbol; break;
    }
    *out = marked(text, value.is_negative, style.negative);
    return true;
}

// Percentages are the value times 100 with printf's own minus sign; the
// integer product is taken in 64 bits, so no 32-bit value overflows.
bool percent_text(const Value& value, int code, int decimals, std::string* out)
{
    if (code < 0 || code >= row_count)
        return false;
    int count = row_decimals(percent_row_decimals[code], decimals);
    std::string text;
    if (value.is_real) {
        text = printf_fixed((value.is_negative ? -value.real : value.real) * 100.0, count);
        std::replace(text.begin(), text.end(), '.', decimal_separator[0]);
    } else {
        text = (value.is_negative ? "-" : "") + std::to_string(value.whole * 100);
        if (count > 0)
            text += decimal_separator + std::string(static_cast<size_t>(count), '0');
    }
    *out = text + "%";
    return true;
}

bool value_text(const Value& value, int category, int code, int decimals, std::string* out)
{
    switch (static_cast<Category>(category)) {
    case Category::Number: return number_text(value, code, decimals, out);
    case Category::Currency: return currency_text(value, code, decimals, out);
    case Category::Percent: return percent_text(value, code, decimals, out);
    }
    return false;
}

// More decimals than the buffer holds could never be shown.
int decimals_for(int decimals, size_t out_size)
{
    return static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(decimals, 0)), out_size));
}

void format_value(const Value& value, int category, int code, char* out, size_t out_size, int decimals)
{
    std::string text;
    if (value_text(value, category, code, decimals_for(decimals, out_size), &text))
        copy_out(text, out, out_size);
}

} // namespace

void format_long_value(LONG value, int category, int code, char* out, size_t out_size, int decimals)
{
    format_value(whole_value(value), category, code, out, out_size, decimals);
}

void format_double_value(double value, int category, int code, char* out, size_t out_size, int decimals)
{
    format_value(real_value(value), category, code, out, out_size, decimals);
}

std::string long_value_text(LONG value, int category, int code, int decimals)
{
    std::string text;
    value_text(whole_value(value), category, code, decimals, &text);
    return text;
}

std::string double_value_text(double value, int category, int code, int decimals)
{
    std::string text;
    value_text(real_value(value), category, code, decimals, &text);
    return text;
}
