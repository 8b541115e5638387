// The year a typed year field names; see win/kernel_system.h. The window
// of short years is the one rule every date reader of the system shares.
#include "win/kernel_system.h"

namespace {

constexpr int window_start = 1950;
constexpr int short_year_digits = 2;

} // namespace

int typed_year(int value, int digits)
{
    if (digits > short_year_digits)
        return value;
    int century = value < window_start % 100 ? window_start / 100 + 1 : window_start / 100;
    return century * 100 + value;
}
