// The operators (see operators.h).
#include "script/operators.h"

#include "script/operator_rules.h"
#include "win/kernel_text.h"

#include <cmath>
#include <cstring>

namespace {

// Takes operands off the run's value stack, computes by the shared operator rules and pushes one
// result. execute_operator sends Negate and Not to unary and the other two-operand tokens to
// binary, which looks at the operand types before popping to choose the numeric or the string
// path. The right operand lies on top, so b is popped before a. A missing operand or a failed push
// sets run->fault and ends in false.
int32_t as_long(const BYTE* payload)
{
    int32_t v;
    std::memcpy(&v, payload, 4);
    return v;
}

bool stack_fault(ScriptRun* run, const char* what)
{
    // The constant false lets callers return this call directly or chain it after a push with ||,
    // where it runs only if the push failed.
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
    // Two integers are compared as such; one double on either side turns both into doubles.
    if (type_a == 'N' && type_b == 'N')
        return compare_longs(as_long(a), as_long(b));
    return compare_doubles(number_as_double(a, type_a), number_as_double(b, type_b));
}

// An operand that is not a string counts as the empty string; the right
// string is cut so that the result keeps to 255 characters.
bool concatenate(ScriptRun* run, const ScriptValue& a, const ScriptValue& b)
{
    const char* left = a.type == 'C' ? reinterpret_cast<const char*>(a.payload) : "";
    const char* right = b.type == 'C' ? reinterpret_cast<const char*>(b.payload) : "";
    char joined[max_script_string + 1];
    size_t left_length = strnlen(left, max_script_string);
    // The left string has priority: with 200 characters on the left and 100 on the right, only 55
    // of the right are taken. The joined text gets no closing zero, so its length is passed along.
    size_t right_length = strnlen(right, max_script_string - left_length);
    std::memcpy(joined, left, left_length);
    std::memcpy(joined + left_length, right, right_length);
    return vm_push_string(run->stack, joined, left_length + right_length) ||
           stack_fault(run, "the value stack is full");
}

bool unary(ScriptRun* run, OperatorCode op)
{
    BYTE payload[8];
    char type;
    if (!vm_pop_number(run->stack, payload, &type))
        return stack_fault(run, "an operator found no operand on the value stack");
    // Not is logical, not bitwise: 0 gives 1 and 5 gives 0, as an integer even for a double
    // operand.
    if (op == OperatorCode::Not)
        return push_long(run, number_as_long(payload, type) == 0 ? 1 : 0);
    if (type == 'N')
        return push_long(run, wrap_to_long(-static_cast<int64_t>(as_long(payload))));
    return push_double(run, -number_as_double(payload, type));
}

// Two numbers (a "C" payload read as a number takes its first bytes).
bool binary_numbers(ScriptRun* run, OperatorCode op, const BYTE* a, char type_a, const BYTE* b, char type_b)
{
    if (is_comparison(op))
        return push_long(run, comparison_holds(op, compare_numbers(a, type_a, b, type_b)) ? 1 : 0);
    // This must precede the split by type, or two doubles would push 0.0 as a double instead of
    // the integer 0.
    if (is_zero_operator(op))
        return push_long(run, 0);
    // The operand types decide the division: 7 / 2 gives 3 for two integers, but 3.5 once either
    // is a double.
    if (type_a == 'N' && type_b == 'N')
        return push_long(run, long_operator(op, as_long(a), as_long(b)));
    return push_double(run, double_operator(op, number_as_double(a, type_a), number_as_double(b, type_b)));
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
    // Only Concatenate joins strings; Add with a string operand arrives here and adds numbers.
    return binary_numbers(run, op, a.payload, a.type, b.payload, b.type);
}

bool binary(ScriptRun* run, OperatorCode op)
{
    const ValueStack* stack = run->stack;
    // The count is checked before the type bytes of the top two entries are read below.
    if (stack->count < 2)
        return stack_fault(run, "an operator found too few operands on the value stack");
    if (stack->bytes[stack->offsets[stack->count - 1] + 2] == 'C' ||
        stack->bytes[stack->offsets[stack->count - 2] + 2] == 'C')
        return binary_with_string(run, op);
    // Eight bytes hold a number but not a string, which is why string operands were sent away
    // above.
    BYTE a[8], b[8];
    char type_a, type_b;
    vm_pop_two_numbers(run->stack, a, b, &type_a, &type_b);
    return binary_numbers(run, op, a, type_a, b, type_b);
}

} // namespace

bool execute_operator(ScriptRun* run, WORD token)
{
    // A token outside the range counts as success and leaves the stack untouched.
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
