// Exact decimal numbers (see exact_decimal.h).
#include "exact_decimal.h"

#include <algorithm>

namespace {

// Parses, adds, compares, divides and writes decimal numbers held as a 128-bit integer with a
// count of decimals. Operands of different scales are first raised to the larger one, where their
// units can be added or compared directly. Each step that could overflow while scaling or adding
// is checked and gives an empty result instead of a wrapped number. Nothing is shared between
// calls.
constexpr int MAX_DIGITS = 38; // 10^38 - 1 fits a signed 128-bit integer

// The value at a larger scale; none when it no longer fits.
std::optional<__int128> rescaled(const ExactDecimal& value, int scale)
{
    __int128 units = value.units;
    // Only raises a scale: 125 at scale 1 becomes 1250 at scale 2. A smaller target would return
    // the units unchanged, so callers pass the maximum of the scales involved.
    for (int i = value.scale; i < scale; ++i)
        if (__builtin_mul_overflow(units, 10, &units))
            return std::nullopt;
    return units;
}

} // namespace

std::optional<ExactDecimal> exact_decimal(std::string_view text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    // At least one character that is not a blank is left here, so reading text[0] below is valid.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        text.remove_prefix(1);
    ExactDecimal value;
    int digits = 0;
    bool has_point = false;
    for (char c : text) {
        if (c == '.' && !has_point) {
            has_point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        // Zeros after the point do count, as they set the scale: "0.05" ends with units 5, scale 2
        // and two digits used.
        if (value.units == 0 && c == '0' && !has_point)
            continue; // leading zeros take no room
        // Checked before the multiplication, which therefore cannot overflow.
        if (++digits > MAX_DIGITS)
            return std::nullopt;
        value.units = value.units * 10 + (c - '0');
        value.scale += has_point ? 1 : 0;
    }
    // The digit counter cannot tell this, since it stays 0 for "000", a valid zero, as well as for
    // "-" or ".", which are refused.
    bool has_digit = text.find_first_of("0123456789") != std::string_view::npos;
    if (!has_digit)
        return std::nullopt;
    if (negative)
        value.units = -value.units;
    return value;
}

std::optional<ExactDecimal> exact_sum_of(const ExactDecimal& a, const ExactDecimal& b)
{
    int scale = std::max(a.scale, b.scale);
    std::optional<__int128> x = rescaled(a, scale), y = rescaled(b, scale);
    // The sum keeps the larger scale: 1.5 + 0.25 is added as 150 + 25, giving 175 at scale 2.
    ExactDecimal sum{0, scale};
    if (!x || !y || __builtin_add_overflow(*x, *y, &sum.units))
        return std::nullopt;
    return sum;
}

std::optional<int> exact_compare(const ExactDecimal& a, const ExactDecimal& b)
{
    int scale = std::max(a.scale, b.scale);
    std::optional<__int128> x = rescaled(a, scale), y = rescaled(b, scale);
    if (!x || !y)
        return std::nullopt;
    return *x < *y ? -1 : *x > *y ? 1 : 0;
}

std::optional<ExactDecimal> exact_quotient(const ExactDecimal& value, int count, int decimals)
{
    int scale = std::max(value.scale, decimals);
    std::optional<__int128> units = rescaled(value, scale);
    if (!units || count < 1)
        return std::nullopt;
    // Division truncates toward zero and the remainder takes the sign of the units, so the
    // rounding step moves away from zero: -7 / 2 gives -3 remainder -1, then -4.
    __int128 quotient = *units / count, remainder = *units % count;
    // Twice the remainder, against the count, without passing 128 bits.
    __int128 magnitude = remainder < 0 ? -remainder : remainder;
    if (magnitude >= count - magnitude)
        quotient += *units < 0 ? -1 : 1;
    return ExactDecimal{quotient, scale};
}

std::string exact_text(const ExactDecimal& value, int decimals)
{
    // Traced for units 5, scale 2 and three decimals: "5" is padded to "50", filled in front to
    // "0050", and the point goes in before the last three digits, giving "0.050".
    int scale = std::max(value.scale, decimals);
    // Padding with zeros may pass the 128 bits; the digits are written
    // from the units as they are and the zeros added after them.
    unsigned __int128 magnitude = value.units < 0 ? -static_cast<unsigned __int128>(value.units)
                                                  : static_cast<unsigned __int128>(value.units);
    std::string digits;
    // Runs at least once so that zero yields a digit; digits come out lowest first and are
    // reversed afterwards.
    do {
        digits += static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    std::reverse(digits.begin(), digits.end());
    digits.append(static_cast<size_t>(scale - value.scale), '0');
    // Leaves at least one digit before the point.
    if (digits.size() <= static_cast<size_t>(scale))
        digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
    if (scale > 0)
        digits.insert(digits.size() - static_cast<size_t>(scale), 1, '.');
    return value.units < 0 ? "-" + digits : digits;
}
