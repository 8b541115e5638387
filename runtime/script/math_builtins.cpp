// The mathematics of the built-ins and their random numbers.
#include "script/text_builtins.h"
#include "script/value_stack.h"

#include <cmath>
#include <cstdint>

namespace {

// The state of the random numbers, 1 until a script reseeds it.
uint32_t random_state = 1;

// Steps the shared state, wrapping modulo 2^32, and answers its bits 16 to 30 as a whole number
// from 0 to 32767. From state 1 the new state is 2745024, which gives 41.
double next_random()
{
    random_state = random_state * 214013u + 2531011u;
    return static_cast<double>((random_state >> 16) & 0x7FFF);
}

} // namespace

double math_builtin(BuiltinCode code, double value)
{
    switch (code) {
    case BuiltinCode::Abs: return std::fabs(value);
    // Zero and NaN fail both comparisons and come back unchanged.
    case BuiltinCode::Sgn: return value > 0 ? 1.0 : value < 0 ? -1.0 : value;
    // Negative values and NaN give 0 here and in Log, where 0 does too, instead of NaN or an
    // infinity.
    case BuiltinCode::Sqr: return value > 0 ? std::sqrt(value) : 0.0;
    case BuiltinCode::Cos: return std::cos(value);
    case BuiltinCode::Sin: return std::sin(value);
    case BuiltinCode::Tan: return std::tan(value);
    case BuiltinCode::Atn: return std::atan(value);
    case BuiltinCode::Exp: return std::exp(value);
    case BuiltinCode::Log: return value > 0 ? std::log(value) : 0.0;
    // Fix cuts toward zero, Int rounds down: -2.5 gives -2 and -3.
    case BuiltinCode::Fix: return std::trunc(value);
    case BuiltinCode::Int: return std::floor(value);
    case BuiltinCode::Rnd: return next_random();
    case BuiltinCode::Randomize:
        // Only the low 16 bits of the converted number become the state, so seeds that agree in
        // them repeat the same sequence.
        random_state = static_cast<uint16_t>(truncate_to_long(value));
        return 1.0;
    default: return 0.0;
    }
}
