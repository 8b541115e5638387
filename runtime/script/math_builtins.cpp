// The mathematics of the built-ins and their random numbers.
#include "script/text_builtins.h"
#include "script/value_stack.h"

#include <cmath>
#include <cstdint>

namespace {

// The state of the random numbers, 1 until a script reseeds it.
uint32_t random_state = 1;

double next_random()
{
    random_state = random_state * 214013u + 2531011u;
    return static_cast<double>((random_state >> 16) & 0x7FFF);
}

} // namespace

double math_builtin(int code, double value)
{
    switch (code) {
    case 1145: return std::fabs(value);
    case 1146: return value > 0 ? 1.0 : value < 0 ? -1.0 : value;
    case 1147: return value > 0 ? std::sqrt(value) : 0.0;
    case 1148: return std::cos(value);
    case 1149: return std::sin(value);
    case 1150: return std::tan(value);
    case 1151: return std::atan(value);
    case 1152: return std::exp(value);
    case 1153: return value > 0 ? std::log(value) : 0.0;
    case 1154: return std::trunc(value);
    case 1155: return std::floor(value);
    case 1156: return next_random();
    case 1157:
        random_state = static_cast<uint16_t>(truncate_to_long(value));
        return 1.0;
    default: return 0.0;
    }
}
