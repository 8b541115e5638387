// What each operator of OPERATOR computes, written once for the operator
// code on the value stack and for the instruction loop's typed operations:
// 32-bit integer arithmetic that wraps, double arithmetic, and comparisons
// by the sign of a comparison. A zero divisor gives 0 (or 0.0) everywhere;
// MOD takes the sign of the dividend; 0 ^ 0 is 0. A comparison of doubles
// that are not ordered (NaN) counts as equal.
#pragma once

#include "pcode.h"
#include "script/value_stack.h"

#include <cmath>
#include <cstdint>

inline int32_t wrap_to_long(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Mode 1: a to the power b, with 0 ^ 0 = 0; mode 0: the remainder of a / b
// with the sign of a (a divisor of 0 gives 0).
inline double vm_power_or_modulo(double a, double b, int mode)
{
    if (mode == 0)
        return b == 0.0 ? 0.0 : std::fmod(a, b);
    if (a == 0.0 && b == 0.0)
        return 0.0;
    return std::pow(a, b);
}

inline bool is_comparison(OperatorCode op)
{
    return op >= OperatorCode::Equal && op <= OperatorCode::NotEqual;
}

// NEQV, IMP and EQV give the integer 0 whatever their operands.
inline bool is_zero_operator(OperatorCode op)
{
    return op == OperatorCode::NotEqv || op == OperatorCode::Imp || op == OperatorCode::Eqv;
}

// The result of an arithmetic or logical operator on two "N" operands.
inline int32_t long_operator(OperatorCode op, int32_t a, int32_t b)
{
    int64_t x = a, y = b;
    switch (op) {
    case OperatorCode::Add:
    case OperatorCode::Concatenate: return wrap_to_long(x + y);
    case OperatorCode::Subtract: return wrap_to_long(x - y);
    case OperatorCode::Multiply: return wrap_to_long(x * y);
    case OperatorCode::Divide:
    case OperatorCode::IntegerDivide: return b == 0 ? 0 : wrap_to_long(x / y);
    case OperatorCode::Mod: return b == 0 ? 0 : wrap_to_long(x % y);
    case OperatorCode::And: return a & b;
    case OperatorCode::Or: return a | b;
    case OperatorCode::Xor: return a ^ b;
    case OperatorCode::Power: return truncate_to_long(vm_power_or_modulo(a, b, 1));
    default: return 0;
    }
}

// The result of an arithmetic or logical operator on two numbers of which at
// least one is a double.
inline double double_operator(OperatorCode op, double a, double b)
{
    switch (op) {
    case OperatorCode::Add:
    case OperatorCode::Concatenate: return a + b;
    case OperatorCode::Subtract: return a - b;
    case OperatorCode::Multiply: return a * b;
    case OperatorCode::Divide: return b == 0.0 ? 0.0 : a / b;
    case OperatorCode::IntegerDivide: return b == 0.0 ? 0.0 : std::trunc(a / b);
    case OperatorCode::Mod: return vm_power_or_modulo(a, b, 0);
    case OperatorCode::Power: return vm_power_or_modulo(a, b, 1);
    case OperatorCode::And: return truncate_to_long(a) & truncate_to_long(b);
    case OperatorCode::Or: return truncate_to_long(a) | truncate_to_long(b);
    case OperatorCode::Xor: return truncate_to_long(a) ^ truncate_to_long(b);
    default: return 0.0;
    }
}

inline int compare_longs(int32_t a, int32_t b)
{
    return a < b ? -1 : a > b;
}

inline int compare_doubles(double a, double b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// Whether a comparison operator holds for the sign of a comparison.
inline bool comparison_holds(OperatorCode op, int sign)
{
    switch (op) {
    case OperatorCode::Equal: return sign == 0;
    case OperatorCode::GreaterEqual: return sign >= 0;
    case OperatorCode::Greater: return sign > 0;
    case OperatorCode::LessEqual: return sign <= 0;
    case OperatorCode::Less: return sign < 0;
    case OperatorCode::NotEqual: return sign != 0;
    default: return false;
    }
}
