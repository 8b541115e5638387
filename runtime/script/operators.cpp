// The operators (see operators.h).
#include "script/operators.h"

#include "win/kernel_text.h"

#include <cmath>
#include <cstring>

namespace {

int32_t as_long(const BYTE* payload)
{
    int32_t v;
    std::memcpy(&v, payload, 4);
    return v;
}

int32_t wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

int32_t divide_longs(int32_t a, int32_t b)
{
    return b == 0 ? 0 : wrap(static_cast<int64_t>(a) / b);
}

int32_t modulo_longs(int32_t a, int32_t b)
{
    return b == 0 ? 0 : wrap(static_cast<int64_t>(a) % b);
}

bool stack_fault(ScriptRun* run, const char* what)
{
    run->fault = what;
    return false;
}

bool push_long(ScriptRun* run, int32_t v)
{
    return vm_push_long(run->stack, v) || stack_fault(run, "the value stack is full");
}

bool push_double(ScriptRun* run, double v)
{
    return vm_push_double(run->stack, v) || stack_fault(run, "the value stack is full");
}

// The sign of a numeric comparison: integers when both are "N", else doubles.
int compare_numbers(const BYTE* a, char type_a, const BYTE* b, char type_b)
{
    if (type_a == 'N' && type_b == 'N') {
        int32_t x = as_long(a), y = as_long(b);
        return x < y ? -1 : x > y;
    }
    double x = number_as_double(a, type_a), y = number_as_double(b, type_b);
    return x < y ? -1 : x > y ? 1 : 0;
}

bool is_comparison(OperatorCode op)
{
    return op >= OperatorCode::Equal && op <= OperatorCode::NotEqual;
}

bool comparison_holds(OperatorCode op, int sign)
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

// An operand that is not a string counts as the empty string; the right
// string is cut so that the result keeps to 255 characters.
bool concatenate(ScriptRun* run, const ScriptValue& a, const ScriptValue& b)
{
    const char* left = a.type == 'C' ? reinterpret_cast<const char*>(a.payload) : "";
    const char* right = b.type == 'C' ? reinterpret_cast<const char*>(b.payload) : "";
    char joined[max_script_string + 1];
    size_t left_length = strnlen(left, max_script_string);
    size_t right_length = strnlen(right, max_script_string - left_length);
    std::memcpy(joined, left, left_length);
    std::memcpy(joined + left_length, right, right_length);
    return vm_push_string(run->stack, joined, left_length + right_length) ||
           stack_fault(run, "the value stack is full");
}

bool binary_longs(ScriptRun* run, OperatorCode op, int32_t a, int32_t b)
{
    int64_t x = a, y = b;
    switch (op) {
    case OperatorCode::Add:
    case OperatorCode::Concatenate: return push_long(run, wrap(x + y));
    case OperatorCode::Subtract: return push_long(run, wrap(x - y));
    case OperatorCode::Multiply: return push_long(run, wrap(x * y));
    case OperatorCode::Divide:
    case OperatorCode::IntegerDivide: return push_long(run, divide_longs(a, b));
    case OperatorCode::Mod: return push_long(run, modulo_longs(a, b));
    case OperatorCode::And: return push_long(run, a & b);
    case OperatorCode::Or: return push_long(run, a | b);
    case OperatorCode::Xor: return push_long(run, a ^ b);
    case OperatorCode::Power: return push_long(run, truncate_to_long(vm_power_or_modulo(a, b, 1)));
    default: return false;
    }
}

bool binary_doubles(ScriptRun* run, OperatorCode op, double a, double b)
{
    switch (op) {
    case OperatorCode::Add:
    case OperatorCode::Concatenate: return push_double(run, a + b);
    case OperatorCode::Subtract: return push_double(run, a - b);
    case OperatorCode::Multiply: return push_double(run, a * b);
    case OperatorCode::Divide: return push_double(run, b == 0.0 ? 0.0 : a / b);
    case OperatorCode::IntegerDivide: return push_double(run, b == 0.0 ? 0.0 : std::trunc(a / b));
    case OperatorCode::Mod: return push_double(run, vm_power_or_modulo(a, b, 0));
    case OperatorCode::Power: return push_double(run, vm_power_or_modulo(a, b, 1));
    case OperatorCode::And: return push_double(run, truncate_to_long(a) & truncate_to_long(b));
    case OperatorCode::Or: return push_double(run, truncate_to_long(a) | truncate_to_long(b));
    case OperatorCode::Xor: return push_double(run, truncate_to_long(a) ^ truncate_to_long(b));
    default: return false;
    }
}

bool unary(ScriptRun* run, OperatorCode op)
{
    BYTE payload[8];
    char type;
    if (!vm_pop_number(run->stack, payload, &type))
        return stack_fault(run, "an operator found no operand on the value stack");
    if (op == OperatorCode::Not)
        return push_long(run, number_as_long(payload, type) == 0 ? 1 : 0);
    if (type == 'N')
        return push_long(run, wrap(-static_cast<int64_t>(as_long(payload))));
    return push_double(run, -number_as_double(payload, type));
}

// Two numbers (a "C" payload read as a number takes its first bytes).
bool binary_numbers(ScriptRun* run, OperatorCode op, const BYTE* a, char type_a, const BYTE* b, char type_b)
{
    if (is_comparison(op))
        return push_long(run, comparison_holds(op, compare_numbers(a, type_a, b, type_b)) ? 1 : 0);
    if (op == OperatorCode::NotEqv || op == OperatorCode::Imp || op == OperatorCode::Eqv)
        return push_long(run, 0);
    if (type_a == 'N' && type_b == 'N')
        return binary_longs(run, op, as_long(a), as_long(b));
    return binary_doubles(run, op, number_as_double(a, type_a), number_as_double(b, type_b));
}

// At least one operand is a string: concatenation, a comparison of strings
// by the collation when the left operand is one, else as numbers.
bool binary_with_string(ScriptRun* run, OperatorCode op)
{
    ScriptValue a, b;
    if (!vm_pop_value(run->stack, &b) || !vm_pop_value(run->stack, &a))
        return stack_fault(run, "an operator found too few operands on the value stack");
    if (op == OperatorCode::Concatenate)
        return concatenate(run, a, b);
    if (is_comparison(op) && a.type == 'C') {
        int sign = lstrcmp(reinterpret_cast<const char*>(a.payload), reinterpret_cast<const char*>(b.payload));
        return push_long(run, comparison_holds(op, sign) ? 1 : 0);
    }
    return binary_numbers(run, op, a.payload, a.type, b.payload, b.type);
}

bool binary(ScriptRun* run, OperatorCode op)
{
    const ValueStack* stack = run->stack;
    if (stack->count < 2)
        return stack_fault(run, "an operator found too few operands on the value stack");
    if (stack->bytes[stack->offsets[stack->count - 1] + 2] == 'C' ||
        stack->bytes[stack->offsets[stack->count - 2] + 2] == 'C')
        return binary_with_string(run, op);
    BYTE a[8], b[8];
    char type_a, type_b;
    vm_pop_two_numbers(run->stack, a, b, &type_a, &type_b);
    return binary_numbers(run, op, a, type_a, b, type_b);
}

} // namespace

double vm_power_or_modulo(double a, double b, int mode)
{
    if (mode == 0)
        return b == 0.0 ? 0.0 : std::fmod(a, b);
    if (a == 0.0 && b == 0.0)
        return 0.0;
    return std::pow(a, b);
}

bool execute_operator(ScriptRun* run, WORD token)
{
    if (token < static_cast<WORD>(OperatorCode::Add) || token > static_cast<WORD>(OperatorCode::Eqv))
        return true;
    auto op = static_cast<OperatorCode>(token);
    switch (op) {
    case OperatorCode::UnaryPlus: return true;
    case OperatorCode::Negate:
    case OperatorCode::Not: return unary(run, op);
    default: return binary(run, op);
    }
}
