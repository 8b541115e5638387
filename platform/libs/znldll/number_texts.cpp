// Integers and reals to and from text (ordinals 806, 808, 809).
//
// Reading is locale-free: the decimal point is always ".", whatever the
// host's C locale says, because the texts are the runtime's own.
#include "znldll.h"

#include "text_scan.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace znldll {

namespace {

// "%.15lg" rounds the largest doubles up past the largest double, so a text
// within that rounding reads as the largest double; a number below the
// smallest one reads as the nearest double (0). False for a number truly
// beyond the doubles.
bool read_beyond_double(const char* number, const char* end, double* value)
{
    constexpr long double rounding = 1e-14L;
    long double wide = 0.0L;
    if (std::from_chars(number, end, wide, std::chars_format::general).ec != std::errc())
        return false;
    long double magnitude = std::fabs(wide);
    if (magnitude > static_cast<long double>(DBL_MAX) * (1.0L + rounding))
        return false;
    *value = magnitude > static_cast<long double>(DBL_MAX) ? std::copysign(DBL_MAX, static_cast<double>(wide))
                                                           : static_cast<double>(wide);
    return true;
}

} // namespace

LONG text_to_integer(LPCSTR text, BOOL* is_whole)
{
    if (is_whole)
        *is_whole = FALSE;
    TextScan scan(text);
    scan.skip_blanks();
    bool is_negative = scan.peek() == '-';
    if (scan.peek() == '-' || scan.peek() == '+')
        scan.next();
    if (!is_digit(scan.peek()))
        return 0;
    // The magnitude of the most negative value is one more than the largest.
    const int64_t limit = is_negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    while (is_digit(scan.peek())) {
        magnitude = magnitude * 10 + (scan.next() - '0');
        if (magnitude > limit)
            return 0;
    }
    scan.skip_blanks();
    if (!scan.at_end())
        return 0;
    if (is_whole)
        *is_whole = TRUE;
    return static_cast<LONG>(is_negative ? -magnitude : magnitude);
}

int integer_to_text(LONG value, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    int length = std::snprintf(buffer, static_cast<size_t>(size), "%ld", static_cast<long>(value));
    return length < size ? length : size - 1;
}

BOOL text_to_real(LPCSTR text, double* value)
{
    *value = 0.0;
    TextScan scan(text);
    scan.skip_blanks();
    // from_chars takes no "+" and reads "inf" and "nan", which are no
    // numbers here; so the number's shape is checked first.
    const char* number = scan.position();
    bool has_plus = *number == '+';
    if (has_plus)
        ++number;
    const char* digits = number;
    if (*digits == '-') {
        if (has_plus)
            return FALSE;
        ++digits;
    }
    if (!is_digit(*digits) && !(*digits == '.' && is_digit(digits[1])))
        return FALSE;
    double read = 0.0;
    const char* end = number + std::strlen(number);
    auto [stop, error] = std::from_chars(number, end, read, std::chars_format::general);
    if (error == std::errc::result_out_of_range && !read_beyond_double(number, end, &read))
        return FALSE;
    if (error != std::errc() && error != std::errc::result_out_of_range)
        return FALSE;
    TextScan rest(stop);
    rest.skip_blanks();
    if (!rest.at_end())
        return FALSE;
    *value = read;
    return TRUE;
}

} // namespace znldll
