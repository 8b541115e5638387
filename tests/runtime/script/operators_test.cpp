// The operators over "N", "D" and "C" values, as the assembler pushes them:
// results and their types.
#include "run_fixture.h"

#include <cmath>

using namespace script_test;

namespace {

// Serves both as an operand and as an expected result. A double holds each 32-bit integer exactly,
// so keeping 'N' values in number loses nothing when they are cast back.
struct Operand {
    char type;  // 'N', 'D', 'C', or 0 for none
    double number;
    std::string text;
};

Operand N(int32_t v) { return {'N', static_cast<double>(v), {}}; }
Operand D(double v) { return {'D', v, {}}; }
Operand C(std::string s) { return {'C', 0, std::move(s)}; }
// Type 0 matches no case in push(), so a missing operand adds neither a constant nor an
// instruction.
const Operand none{0, 0, {}};

// Places the value in the constants area and appends the push that reads it from there, so the
// order of calls is the order on the script's stack.
void push(ModuleListing& m, const Operand& v)
{
    switch (v.type) {
    case 'N': m.code.push_back(op(Opcode::PUSH_LONG, m.long_constant(static_cast<int32_t>(v.number)))); break;
    case 'D': m.code.push_back(op(Opcode::PUSH_REAL, m.real_constant(v.number))); break;
    case 'C': m.code.push_back(op(Opcode::PUSH_STRING, m.string_constant(v.text))); break;
    }
}

// a OP b (b absent for unary operators); the one value left on the stack.
Outcome evaluate(const Operand& a, OperatorCode token, const Operand& b)
{
    // a is pushed first, which leaves b on top. The operator's own index depends on the operands
    // present: 2 with both, 1 with one and 0 with none, which the tests of missing operands rely
    // on.
    ModuleListing m;
    push(m, a);
    push(m, b);
    m.code.push_back(op(Opcode::OPERATOR, static_cast<uint16_t>(token)));
    m.code.push_back(op(Opcode::STOP));
    return run_image(m.image());
}

} // namespace

TEST(Operators, ResultsAndTypes)
{
    using O = OperatorCode;
    const struct {
        const char* name;
        Operand a;
        O token;
        Operand b;
        Operand expected;
    } cases[] = {
        {"7 / 2", N(7), O::Divide, N(2), N(3)},
        {"-7 / 2 truncates toward zero", N(-7), O::Divide, N(2), N(-3)},
        {"7.0 / 2", D(7), O::Divide, N(2), D(3.5)},
        {"7 \\ 2.0", N(7), O::IntegerDivide, D(2), D(3)},
        {"-7 \\ 2.0", N(-7), O::IntegerDivide, D(2), D(-3)},
        {"7 \\ 2", N(7), O::IntegerDivide, N(2), N(3)},
        {"5 / 0", N(5), O::Divide, N(0), N(0)},
        {"5.0 / 0", D(5), O::Divide, N(0), D(0)},
        {"5 \\ 0.0", N(5), O::IntegerDivide, D(0), D(0)},
        {"-7 MOD 2", N(-7), O::Mod, N(2), N(-1)},
        {"7 MOD 0", N(7), O::Mod, N(0), N(0)},
        {"-7.5 MOD 2", D(-7.5), O::Mod, N(2), D(-1.5)},
        {"7.5 MOD 0.0", D(7.5), O::Mod, D(0), D(0)},
        {"smallest MOD -1", N(INT32_MIN), O::Mod, N(-1), N(0)},
        {"smallest / -1 wraps", N(INT32_MIN), O::Divide, N(-1), N(INT32_MIN)},
        {"2 ^ 10", N(2), O::Power, N(10), N(1024)},
        {"0 ^ 0", N(0), O::Power, N(0), N(0)},
        {"0.0 ^ 0.0", D(0), O::Power, D(0), D(0)},
        {"2.0 ^ 0.5", D(2), O::Power, D(0.5), D(std::sqrt(2.0))},
        {"wrapping sum", N(INT32_MAX), O::Add, N(1), N(INT32_MIN)},
        {"wrapping difference", N(INT32_MIN), O::Subtract, N(1), N(INT32_MAX)},
        {"wrapping product", N(65536), O::Multiply, N(65536), N(0)},
        {"2 + 0.5", N(2), O::Add, D(0.5), D(2.5)},
        {"2.5 - 1", D(2.5), O::Subtract, N(1), D(1.5)},
        {"1.5 * 2", D(1.5), O::Multiply, N(2), D(3)},
        {"12 AND 10", N(12), O::And, N(10), N(8)},
        {"12 OR 10", N(12), O::Or, N(10), N(14)},
        {"12 XOR 10", N(12), O::Xor, N(10), N(6)},
        {"12.9 AND 10 as a double", D(12.9), O::And, N(10), D(8)},
        {"-1.5 OR 0 truncated", D(-1.5), O::Or, N(0), D(-1)},
        {"text CAT 5", C("abc"), O::Concatenate, N(5), C("abc")},
        {"5 CAT text", N(5), O::Concatenate, C("abc"), C("abc")},
        {"2 CAT 3", N(2), O::Concatenate, N(3), N(5)},
        {"2.5 CAT 3", D(2.5), O::Concatenate, N(3), D(5.5)},
        {"ab CAT cd", C("ab"), O::Concatenate, C("cd"), C("abcd")},
        {"200 CAT 100 characters", C(std::string(200, 'x')), O::Concatenate, C(std::string(100, 'y')),
         C(std::string(200, 'x') + std::string(55, 'y'))},
        {"255 CAT 1", C(std::string(255, 'x')), O::Concatenate, C("y"), C(std::string(255, 'x'))},
        {"a < B by the collation", C("a"), O::Less, C("B"), N(1)},
        {"B > a by the collation", C("B"), O::Greater, C("a"), N(1)},
        {"a < A (case-sensitive)", C("a"), O::Less, C("A"), N(1)},
        {"abc = abc", C("abc"), O::Equal, C("abc"), N(1)},
        {"abc <> abd", C("abc"), O::NotEqual, C("abd"), N(1)},
        {"-1 < 1 signed", N(-1), O::Less, N(1), N(1)},
        {"3 >= 3", N(3), O::GreaterEqual, N(3), N(1)},
        {"3 <= 2", N(3), O::LessEqual, N(2), N(0)},
        {"2.5 > 2", D(2.5), O::Greater, N(2), N(1)},
        {"2 = 2.0", N(2), O::Equal, D(2), N(1)},
        {"NEQV", N(1), O::NotEqv, N(2), N(0)},
        {"IMP", N(1), O::Imp, N(1), N(0)},
        {"EQV", C("a"), O::Eqv, C("a"), N(0)},
        {"NOT 5", N(5), O::Not, none, N(0)},
        {"NOT 0", N(0), O::Not, none, N(1)},
        {"NOT 0.5 truncated first", D(0.5), O::Not, none, N(1)},
        {"-5", N(5), O::Negate, none, N(-5)},
        {"-smallest wraps", N(INT32_MIN), O::Negate, none, N(INT32_MIN)},
        {"-2.5", D(2.5), O::Negate, none, D(-2.5)},
        {"+x keeps the value", D(2.5), O::UnaryPlus, none, D(2.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out = evaluate(c.a, c.token, c.b);
        ASSERT_EQ(out.result, 1) << out.fault;
        // Exactly one value shows that the operator took its operands off the stack before leaving
        // the result.
        ASSERT_EQ(out.stack.size(), 1u);
        const ScriptValue& v = out.stack[0];
        // The type is settled first because the switch below reads the value according to it.
        ASSERT_EQ(v.type, c.expected.type);
        switch (v.type) {
        case 'N': EXPECT_EQ(value_long(v), static_cast<int32_t>(c.expected.number)); break;
        // The comparison allows a few units in the last place, since a computed power need not
        // match std::sqrt bit for bit.
        case 'D': EXPECT_DOUBLE_EQ(value_double(v), c.expected.number); break;
        case 'C':
            EXPECT_EQ(value_string(v), c.expected.text);
            // The length counts the terminator. Joined text is cut at 255 characters, so 200 and
            // 100 characters keep 55 of the second operand and give a length of 256.
            EXPECT_EQ(v.length, c.expected.text.size() + 1);
            break;
        }
    }
}

TEST(Operators, TokensOutsideTheTableDoNothing)
{
    // Both operands must still be there afterwards, with the right one, 2, on top; an operator
    // that had run would have left a single value.
    for (OperatorCode token : {static_cast<OperatorCode>(297), static_cast<OperatorCode>(321)}) {
        Outcome out = evaluate(N(1), token, N(2));
        ASSERT_EQ(out.result, 1);
        ASSERT_EQ(out.stack.size(), 2u);
        EXPECT_EQ(value_long(out.stack[0]), 2);
    }
}

TEST(Operators, MissingOperandsEndTheRun)
{
    // With one operand pushed by instruction 0, the operator is instruction 1 and finds only one
    // of the two values it needs.
    Outcome binary = evaluate(N(1), OperatorCode::Add, none);
    EXPECT_EQ(binary.result, 0);
    EXPECT_NE(binary.fault.find("TEST.ZNX: instruction 1 (OPERATOR)"), std::string::npos) << binary.fault;
    // Nothing is pushed here, so the operator itself is instruction 0.
    Outcome unary = evaluate(none, OperatorCode::Not, none);
    EXPECT_EQ(unary.result, 0);
    EXPECT_NE(unary.fault.find("instruction 0"), std::string::npos) << unary.fault;
}
