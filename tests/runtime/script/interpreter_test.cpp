// Scripts compiled by the project's compiler, run through the interpreter:
// assignments and their conversions, control flow, strings, arrays and
// records. Results are read from the variables, found through the symbol
// table of the debug build.
#include "run_fixture.h"

#include <gmock/gmock.h>

using namespace script_test;
using testing_support::TempDir;

TEST(Interpreter, AssignmentsConvertToTheVariableType)
{
    TempDir dir;
    Outcome out = run_main(dir,
                           " a = 2.9\n b = -2.9\n c% = 70000\n d# = 7 / 2\n e# = 7.0 / 2\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("A"), 2);
    EXPECT_EQ(out.long_of("B"), -2);
    // 70000 is 65536 + 4464, and the store keeps the low 16 bits, so C% holds 4464 and the run
    // goes on without a fault.
    EXPECT_EQ(out.int_of("C%"), static_cast<int16_t>(70000 & 0xFFFF));
    // Both operands of 7 / 2 are whole, so the division drops the remainder before the result
    // becomes a real; 7.0 below makes the division real and gives 3.5.
    EXPECT_EQ(out.real_of("D#"), 3.0);
    EXPECT_EQ(out.real_of("E#"), 3.5);
    // A statement that left a value behind, or took one too many, would show here even though the
    // variables came out right.
    EXPECT_TRUE(out.stack.empty());
}

// The counters are not set before their first use, so the sums also rely on variables starting at
// zero.
TEST(Interpreter, LoopsJumpsAndSelectCase)
{
    TempDir dir;
    Outcome out = run_main(dir,
                           " FOR i = 1 TO 10\n  s = s + i\n NEXT i\n"
                           " FOR r# = 0.5 TO 2\n  t# = t# + r#\n NEXT r#\n"
                           " FOR k = 10 TO 1 STEP -3\n  n = n + 1\n NEXT k\n"
                           " WHILE w < 5\n  w = w + 2\n WEND\n"
                           " DO\n  u = u + 1\n LOOP UNTIL u >= 3\n"
                           " FOR j% = 1 TO 6\n  SELECT CASE j%\n  CASE 1, 3 TO 4\n   c1 = c1 + 1\n"
                           "  CASE 6\n   c6 = c6 + 1\n  CASE ELSE\n   ce = ce + 1\n  END SELECT\n NEXT j%\n"
                           " IF 1 > 2 THEN\n  f = 1\n ELSE\n  f = 2\n END IF\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("S"), 55);
    // r# takes 0.5 and 1.5; the next value, 2.5, is past the limit of 2 and ends the loop.
    EXPECT_EQ(out.real_of("T#"), 0.5 + 1.5);
    // k takes 10, 7, 4 and 1, so a negative step still runs the round that lands exactly on the
    // limit.
    EXPECT_EQ(out.long_of("N"), 4);
    // The WHILE condition is tested before a round: w goes 0, 2, 4, 6 and stops once it is no
    // longer below 5.
    EXPECT_EQ(out.long_of("W"), 6);
    EXPECT_EQ(out.long_of("U"), 3);
    // The list "1, 3 TO 4" mixes a single value and a range and takes j% = 1, 3 and 4; 6 has its
    // own case, which leaves 2 and 5 for CASE ELSE.
    EXPECT_EQ(out.long_of("C1"), 3);
    EXPECT_EQ(out.long_of("C6"), 1);
    EXPECT_EQ(out.long_of("CE"), 2);
    EXPECT_EQ(out.long_of("F"), 2);
    EXPECT_TRUE(out.stack.empty());
}

TEST(Interpreter, StringsKeepTo255CharactersAndCompareByTheCollation)
{
    TempDir dir;
    Outcome out = run_main(dir,
                           " t$ = \"ab\" + \"cd\"\n"
                           " FOR n = 1 TO 100\n  long$ = long$ + \"xyz\"\n NEXT n\n"
                           " a$ = \"a\"\n IF a$ < \"B\" THEN\n  lt = 1\n END IF\n"
                           " IF t$ = \"abcd\" THEN\n  eq = 1\n END IF\n"
                           " IF \"b\" > \"abc\" THEN\n  gt = 1\n END IF\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.string_of("T$"), "abcd");
    // 85 rounds of three characters make exactly 255, so long$ is full after 85 of the script's
    // 100 rounds and the last 15 must change nothing and raise no fault.
    std::string expected;
    while (expected.size() < 255)
        expected += "xyz";
    EXPECT_EQ(out.string_of("LONG$"), expected.substr(0, 255));
    // By character codes "a" (97) would come after "B" (66); the comparison holds because the
    // collation puts the letter a before b whatever the case.
    EXPECT_EQ(out.long_of("LT"), 1);
    EXPECT_EQ(out.long_of("EQ"), 1);
    // The first characters decide: "b" comes after "abc" although it is shorter.
    EXPECT_EQ(out.long_of("GT"), 1);
}

TEST(Interpreter, ArraysRecordsAndFixedLengthStrings)
{
    TempDir dir;
    // The declarations stand outside Main, so the arrays and records belong to the module, and the
    // same text serves for the declaration and the body put together below.
    std::string types = "TYPE P\n X AS INTEGER\n N AS STRING * 6\nEND TYPE\n"
                        "DIM a(4) AS P\nDIM q AS P\nDIM r AS P\nDIM sieve(20) AS BYTE\nDIM v(3, 2)\n"
                        "DIM b AS BYTE\n";
    // The record goes from a(2) to q and on to r by whole-record assignments, so X and N arriving
    // in x and n$ show that both copies carried the number and the text.
    std::string body = " a(2).X = 7\n a(2).N = \"abcdefgh\"\n q = a(2)\n r = q\n x = r.X\n n$ = r.N\n"
                       " FOR i = 2 TO 20\n  IF sieve(i) = 0 THEN\n   primes = primes + 1\n"
                       "   j = i + i\n   WHILE j <= 20\n    sieve(j) = 1\n    j = j + i\n   WEND\n  END IF\n NEXT i\n"
                       " FOR i = 1 TO 3\n  FOR j = 1 TO 2\n   v(i, j) = i * 10 + j\n  NEXT j\n NEXT i\n"
                       " total = v(3, 2) + v(1, 1)\n"
                       " b = 255\n b = b + 1\n FOR k = 1 TO 2\n NEXT k\n";
    std::string path = compile_script(dir, "RUN", types + "DECLARE SUB Main()\nSUB Main()\n" + body + "END SUB\n", true);
    ScriptModule module;
    ASSERT_EQ(read_znx_file(path.c_str(), &module), 1);
    Outcome out = run_module(module, event_entry(module, "MAIN"), 0, 0, {-1});
    // The symbols come from the file's debug data, not from the loaded module, and must be set
    // before a variable is looked up by name.
    out.symbols = debug_symbols(read_bytes(path));
    // The module is freed before the checks, which therefore read from the Outcome and must not go
    // back to the module's blocks.
    free_script_module(&module);
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("X"), 7);
    // A STRING * 6 field that was given eight characters hands back five.
    EXPECT_EQ(out.string_of("N$"), "abcde");
    // Numbers whose sieve element is still 0 are counted: 2, 3, 5, 7, 11, 13, 17 and 19.
    EXPECT_EQ(out.long_of("PRIMES"), 8);
    EXPECT_EQ(out.long_of("TOTAL"), 32 + 11);
    // B is a single byte, so it is read directly at its offset instead of as a long; 255 + 1 is
    // 256, whose low 8 bits are 0.
    EXPECT_EQ(out.variables[out.offset_of("B")], 0);
}

// An index outside its dimension's bounds ends the run before the element's
// offset is used, whether the index is a literal, a CONST, a variable or an
// expression, and whatever the element's type; the bounds themselves are
// reached. The array declared next to the first keeps its values.
TEST(Interpreter, AnIndexOutsideItsBoundsEndsTheRunBeforeAnyElementIsReached)
{
    // DIM t(3) runs from 1 to 3 and u is declared right after it. With four-byte elements, t(5)
    // would fall on u(2) if the arrays lie side by side, which is what the checks on u look for.
    const char* const declarations =
        "TYPE R\n B AS LONG\n S AS STRING * 4\nEND TYPE\nCONST nine = 9\n"
        "DIM t(3)\nDIM u(3)\nDIM g(0 TO 2, 1 TO 4) AS INTEGER\nDIM rs(3) AS R\nDIM n$(2)\nDIM w(2 TO 5) AS REAL\n"
        "DIM bs(4) AS BYTE\nDECLARE SUB Bump(@p)\nDECLARE SUB Main()\n";
    const char* const bump = "SUB Bump(p)\n p = p + 1\nEND SUB\n";
    // The expected text names the dimension by number for g, which has two, and leaves it out for
    // arrays with one. In the last case bs(i + 1) stores at 2, 3 and 4 before i = 4 asks for 5, so
    // the fault comes in the middle of a loop.
    const struct {
        const char* body;
        const char* fault;  // empty: the run ends normally
    } cases[] = {
        {" t(1) = 1\n t(3) = 3\n g(0, 1) = 5\n g(2, 4) = 6\n w(2) = 1.5\n w(5) = 2.5\n i = 4\n bs(i) = 7\n"
         " x = t(1) + t(3) + g(0, 1) + g(2, 4) + bs(i)\n", ""},
        {" t(5) = 20\n", "the index 5 of T lies outside 1 TO 3"},
        {" i = 0\n x = t(i)\n", "the index 0 of T lies outside 1 TO 3"},
        {" i = 1\n x = 3 + t(i + 3) * 2\n", "the index 4 of T lies outside 1 TO 3"},
        {" t(-1) = 1\n", "the index -1 of T lies outside 1 TO 3"},
        {" g(1, 5) = 1\n", "the index 5 of dimension 2 of G lies outside 1 TO 4"},
        {" j = 3\n g(j, 1) = 1\n", "the index 3 of dimension 1 of G lies outside 0 TO 2"},
        {" j = 4\n rs(j).B = 1\n", "the index 4 of RS lies outside 1 TO 3"},
        {" n$(nine) = \"x\"\n", "the index 9 of N$ lies outside 1 TO 2"},
        {" k = 1\n x# = w(k)\n", "the index 1 of W lies outside 2 TO 5"},
        {" m = 4\n Bump(t(m))\n", "the index 4 of T lies outside 1 TO 3"},
        {" FOR i = 1 TO 4\n  bs(i + 1) = i\n NEXT i\n", "the index 5 of BS lies outside 1 TO 4"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The case's statements stand between the values put into u and "after = 1", so AFTER
        // tells whether the run got past them.
        std::string path = compile_script(dir, "BOUNDS",
                                          std::string(declarations) + "SUB Main()\n u(1) = 11\n u(2) = 12\n" +
                                              c.body + " after = 1\nEND SUB\n" + bump,
                                          true);
        // The two ways of execution must agree on the result, the fault text and the memory left
        // behind.
        for (Execution execution : {Execution::Translated, Execution::Stepwise}) {
            Outcome out = run_main_of(path, 0, execution);
            // These checks come before the cases part, so they hold for the runs that end in a
            // fault as well. The elements of U are four bytes apart.
            EXPECT_EQ(out.long_at(out.offset_of("U")), 11);
            EXPECT_EQ(out.long_at(out.offset_of("U") + 4), 12);
            if (!*c.fault) {
                EXPECT_EQ(out.result, 1) << out.fault;
                EXPECT_EQ(out.long_of("X"), 1 + 3 + 5 + 6 + 7);
                EXPECT_EQ(out.long_of("AFTER"), 1);
                continue;
            }
            EXPECT_EQ(out.result, 0);
            // The fault names the instruction that stopped the run; what stands before that name
            // is left open.
            EXPECT_THAT(out.fault, testing::HasSubstr(std::string("(CHECK_INDEX): ") + c.fault));
            EXPECT_EQ(out.long_of("AFTER"), 0);
        }
    }
}

// The element an assignment stores into stays the one its indexes named
// while the right side calls procedures that reach elements of their own.
TEST(Interpreter, AnElementAssignedACallsResultKeepsItsPlace)
{
    TempDir dir;
    // Next1(4) reads u(4) and gives 41 while the store into t(1) is pending, so an element place
    // shared between caller and callee would send the result to the wrong array. The values are
    // then copied to plain variables, which the checks can find by name.
    std::string program =
        "TYPE R\n B AS LONG\n S AS STRING * 8\nEND TYPE\nDIM t(5)\nDIM u(5)\nDIM rs(3) AS R\nDIM n$(2)\n"
        "DECLARE FUNCTION Next1(k)\nDECLARE FUNCTION Name$(k)\nDECLARE SUB Main()\n"
        "FUNCTION Next1(k)\n Next1 = u(k) + 1\nEND FUNCTION\n"
        "FUNCTION Name$(k)\n Name$ = n$(k) + \"!\"\nEND FUNCTION\n"
        "SUB Main()\n u(4) = 40\n n$(2) = \"two\"\n t(1) = Next1(4)\n t(2) = t(1) + Next1(4) * 2\n"
        " rs(3).B = Next1(4)\n rs(1).S = Name$(2)\n n$(1) = Name$(2)\n"
        " t1 = t(1)\n t2 = t(2)\n u4 = u(4)\n b3 = rs(3).B\n s1$ = rs(1).S\n m1$ = n$(1)\n m2$ = n$(2)\nEND SUB\n";
    std::string path = compile_script(dir, "PLACES", program, true);
    for (Execution execution : {Execution::Translated, Execution::Stepwise}) {
        Outcome out = run_main_of(path, 0, execution);
        ASSERT_EQ(out.result, 1) << out.fault;
        EXPECT_EQ(out.long_of("T1"), 41);
        EXPECT_EQ(out.long_of("T2"), 41 + 82);
        // u(4) and n$(2) were only read by the functions; a store gone astray to the callee's
        // element would change them.
        EXPECT_EQ(out.long_of("U4"), 40);
        EXPECT_EQ(out.long_of("B3"), 41);
        EXPECT_EQ(out.string_of("S1$"), "two!");
        EXPECT_EQ(out.string_of("M1$"), "two!");
        EXPECT_EQ(out.string_of("M2$"), "two");
    }
}

// Elements reached through the same offset cell, each passed by reference
// to one call, each get their own value back.
TEST(Interpreter, ElementsPassedByReferenceEachGetTheirValueBack)
{
    TempDir dir;
    // With j = 1 the first call passes a(1) and a(4). The two parameters grow by different
    // amounts, so 1 + 10 and 4 + 100 would come out wrong if the values went back swapped or both
    // to one element.
    std::string program = "TYPE R\n B AS LONG\nEND TYPE\nDIM a(4)\nDIM rs(3) AS R\nDIM n$(2)\n"
                          "DECLARE SUB Two(@p, @q)\nDECLARE SUB Tag(@s$, @t$)\nDECLARE SUB Main()\n"
                          "SUB Main()\n a(1) = 1\n a(4) = 4\n j = 1\n Two(a(j), a(j + 3))\n"
                          " Two(rs(1).B, rs(3).B)\n n$(1) = \"x\"\n n$(2) = \"y\"\n Tag(n$(1), n$(2))\n"
                          " x1 = a(1)\n x4 = a(4)\n r1 = rs(1).B\n r3 = rs(3).B\n s1$ = n$(1)\n s2$ = n$(2)\nEND SUB\n"
                          "SUB Two(p, q)\n p = p + 10\n q = q + 100\nEND SUB\n"
                          "SUB Tag(s$, t$)\n s$ = s$ + \"1\"\n t$ = t$ + \"2\"\nEND SUB\n";
    Outcome out = run_main_of(compile_script(dir, "ELEMENTS", program, true));
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("X1"), 11);
    EXPECT_EQ(out.long_of("X4"), 104);
    EXPECT_EQ(out.long_of("R1"), 10);
    EXPECT_EQ(out.long_of("R3"), 100);
    EXPECT_EQ(out.string_of("S1$"), "x1");
    EXPECT_EQ(out.string_of("S2$"), "y2");
    EXPECT_TRUE(out.stack.empty());
}

TEST(Interpreter, ProcedureCallsReturnThroughTheirReturnIndex)
{
    TempDir dir;
    // Main stands before the procedures it calls. The second Bump must see what the first one
    // wrote back into c, which takes it from 0 to 2.
    std::string program = "DECLARE FUNCTION Twice(a)\nDECLARE SUB Bump(@b)\nDECLARE SUB Main()\n"
                          "SUB Main()\n r = Twice(21)\n Bump(c)\n Bump(c)\nEND SUB\n"
                          "FUNCTION Twice(a)\n Twice = a * 2\nEND FUNCTION\n"
                          "SUB Bump(b)\n b = b + 1\nEND SUB\n";
    std::string path = compile_script(dir, "CALLS", program, true);
    ScriptModule module;
    ASSERT_EQ(read_znx_file(path.c_str(), &module), 1);
    Outcome out = run_module(module, event_entry(module, "MAIN"), 0, 0, {-1});
    out.symbols = debug_symbols(read_bytes(path));
    free_script_module(&module);
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("R"), 42);
    EXPECT_EQ(out.long_of("C"), 2);
    EXPECT_TRUE(out.stack.empty());
}
