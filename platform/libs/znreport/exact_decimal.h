// Exact decimal numbers for a report's aggregates. A cell of a numeric or
// big integer column holds more digits than a double keeps (2^53 is
// 9007199254740992), so a sum, a maximum or a minimum of such cells taken
// as doubles lost their last digits. Cells written in plain decimal
// notation are added and compared as whole units of their last decimal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ExactDecimal {
    __int128 units = 0; // the number times 10^scale
    int scale = 0;      // decimals
};

// The number a text writes with an optional sign, digits and at most one
// point, blanks around it allowed; none for an exponent, any other text,
// or more digits than 38.
std::optional<ExactDecimal> exact_decimal(std::string_view text);

// The sum; none when it passes what 38 digits hold.
std::optional<ExactDecimal> exact_sum_of(const ExactDecimal& a, const ExactDecimal& b);

// -1, 0 or 1 as a is below, equal to or above b; none when the two cannot
// be brought to one scale.
std::optional<int> exact_compare(const ExactDecimal& a, const ExactDecimal& b);

// The number divided by a count above 0, at the scale of `decimals` or its
// own, the larger, rounded half away from zero; none when that scale does
// not fit.
std::optional<ExactDecimal> exact_quotient(const ExactDecimal& value, int count, int decimals);

// The number with `decimals` decimals (at least its own scale is kept).
std::string exact_text(const ExactDecimal& value, int decimals);
