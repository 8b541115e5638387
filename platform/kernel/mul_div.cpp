// MulDiv; see win/kernel_system.h.
#include "win/kernel_system.h"

int WINAPI MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    bool is_negative = (product < 0) != (denominator < 0);
    uint64_t magnitude = static_cast<uint64_t>(product < 0 ? -product : product);
    uint64_t divisor = static_cast<uint64_t>(denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
    uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > (is_negative ? 32768u : 32767u))
        return -1;
    return is_negative ? -static_cast<int>(quotient) : static_cast<int>(quotient);
}
