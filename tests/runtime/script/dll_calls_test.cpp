// Scripts that declare procedures of SCRIPTDL.DLL and call them: arguments
// of every kind, results, references written back, the calls that cannot
// be made, and the life of the library.
#include "run_fixture.h"
#include "script/dll_calls.h"
#include "windows.h"

#include <gtest/gtest.h>

namespace {

using script_test::ModuleListing;
using script_test::op;
using script_test::Outcome;

// Compiles small scripts that declare procedures of a library, runs them, and checks the
// variables, the value stack and the library's usage count afterwards. The fixture puts these
// declarations before the body of each script, so a test supplies only the statements of Main.
// Some of them name a missing library, an unknown procedure or no library at all, for the calls
// that cannot be made. The last test goes round the compiler and hands the runtime module images
// built in memory, whose tables and code are broken in chosen ways.
const char* declarations =
    "DECLARE FUNCTION Sum(a, b) LIB \"SCRIPTDL.DLL TestSum\"\n"
    "DECLARE FUNCTION WordMinusOne%() LIB \"SCRIPTDL.DLL TestWordMinusOne\"\n"
    "DECLARE FUNCTION LongMinusOne() LIB \"SCRIPTDL.DLL TestLongMinusOne\"\n"
    "DECLARE FUNCTION Scale#(x#, f%, o) LIB \"SCRIPTDL.DLL TestScale\"\n"
    "DECLARE FUNCTION Length%(s$) LIB \"SCRIPTDL.DLL TestLength\"\n"
    "DECLARE FUNCTION Gap(a$, b$) LIB \"SCRIPTDL.DLL TestGap\"\n"
    "DECLARE SUB Upper(@s$) LIB \"SCRIPTDL.DLL TestUpper\"\n"
    "DECLARE SUB Bump(@n, @r#, @w%) LIB \"SCRIPTDL.DLL TestBump\"\n"
    "DECLARE FUNCTION Greeting$(s$) LIB \"SCRIPTDL.DLL TestGreeting\"\n"
    "DECLARE FUNCTION LongText$() LIB \"SCRIPTDL.DLL TestLongText\"\n"
    "DECLARE FUNCTION NullText$() LIB \"SCRIPTDL.DLL TestNullText\"\n"
    "DECLARE FUNCTION CSum(a, b) LIBC \"SCRIPTDL.DLL TestCSum\"\n"
    "DECLARE FUNCTION PascalCSum(a, b) LIB \"SCRIPTDL.DLL TestCSum\"\n"
    "DECLARE FUNCTION Fourteen#(a#, b#, c#, d#, e#, f#, g#, h#, i#, j#, k#, l#, m#, n#) "
    "LIB \"SCRIPTDL.DLL TestFourteen\"\n"
    "DECLARE FUNCTION Sixteen#(a#, b#, c#, d#, e#, f#, g#, h#, i#, j#, k#, l#, m#, n#, o#, p#) "
    "LIB \"SCRIPTDL.DLL TestSixteen\"\n"
    "DECLARE FUNCTION Absent(a) LIB \"NOSUCH.DLL TestSum\"\n"
    "DECLARE FUNCTION Unknown(a) LIB \"SCRIPTDL.DLL TestNothing\"\n"
    "DECLARE FUNCTION AbsentText$() LIB \"NOSUCH.DLL TestGreeting\"\n"
    "DECLARE FUNCTION NoBlank(a) LIB \"TestSum\"\n"
    "DECLARE FUNCTION NumberAsText$() LIB \"SCRIPTDL.DLL TestLongMinusOne\"\n"
    "TYPE P\n X AS INTEGER\n N AS STRING * 10\nEND TYPE\n"
    "DIM rec AS P\nDIM na(3)\nDIM ra#(3)\nDIM wa%(3)\nDIM ta$(2)\n"
    "DECLARE SUB FillRecord(r AS P) LIB \"SCRIPTDL.DLL TestRecord\"\n"
    "DECLARE FUNCTION LengthAt%(address) LIB \"SCRIPTDL.DLL TestLength\"\n"
    "DECLARE SUB UpperAt(address) LIB \"SCRIPTDL.DLL TestUpper\"\n";

class DllCalls : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    // Compiles and runs a whole new module for each body, so variables set by one run are not a
    // starting point for the next. The outcome carries the fault text as well as the variables,
    // for use in failure messages.
    Outcome run(const std::string& body)
    {
        std::string source = std::string(declarations) + "DECLARE SUB Main()\nSUB Main()\n" + body + "\nEND SUB\n";
        return script_test::run_main_of(script_test::compile_script(dir, "DLLRUN", source, true));
    }

    // Runs even when an ASSERT has left the test early, so a library still loaded does not upset
    // the usage counts another test expects.
    void TearDown() override { free_dll_libraries(); }
};

TEST_F(DllCalls, NumbersAndResults)
{
    // Scale# gives x# * f% + o: 1.5 * 4 + 100000 is 100006, while 65537 keeps only its low word,
    // 1, and gives 2. Sixteen reals of 8 bytes make 64 words, and that call gives 0 although its
    // arguments add up to 16. The cases that set r# to 5 first show that a call that cannot be
    // made stores 0 and does not leave the old value standing.
    const struct {
        const char* statement;
        double expected;  // of r#
    } cases[] = {
        {"r# = Sum(40, 2)", 42},
        {"r# = Sum(-1, 0)", 4294967295.0},  // a 32-bit result is unsigned
        {"r# = Sum(2.9, 1)", 3},            // a real argument truncated
        {"r# = WordMinusOne%()", 65535},    // a 16-bit result is unsigned
        {"r# = LongMinusOne()", 4294967295.0},
        {"r# = Scale#(1.5, 4, 100000)", 100006},
        {"r# = Scale#(2, 65537, 0)", 2},  // a 16-bit argument keeps its low word
        {"r# = Length%(\"abcde\")", 5},
        {"r# = Gap(\"abc\", \"de\")", 3},  // by-value copies back to back, the last argument's first
        {"r# = CSum(1, 2)", 1003},         // LIBC looks the name up with "_"
        {"r# = PascalCSum(1, 2)", 0},      // LIB looks it up as declared
        {"r# = Fourteen#(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14)", 105},  // 56 words
        {"r# = Sixteen#(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)", 0},    // 64 words: no call
        {"r# = 5\nr# = Absent(1)", 0},
        {"r# = 5\nr# = Unknown(1)", 0},
        {"r# = 5\nr# = NoBlank(1)", 0},
    };
    for (const auto& c : cases) {
        Outcome out = run(c.statement);
        EXPECT_EQ(out.result, 1) << c.statement << ": " << out.fault;
        EXPECT_EQ(out.real_of("R#"), c.expected) << c.statement;
        // Holds for the calls that were not made too: their arguments must still be taken off the
        // stack.
        EXPECT_TRUE(out.stack.empty()) << c.statement;
    }
}

TEST_F(DllCalls, TextsAndReferences)
{
    // Where t$ starts as "old", the empty text expected afterwards can only have come from the
    // assignment, not from a variable that was never set.
    const struct {
        const char* statement;
        const char* variable;
        std::string expected;
    } cases[] = {
        {"t$ = Greeting$(\"Ann\")", "T$", "Hello, Ann"},
        {"t$ = LongText$()", "T$", std::string(255, 'x')},
        {"t$ = \"old\"\nt$ = NullText$()", "T$", ""},
        {"t$ = \"old\"\nt$ = NumberAsText$()", "T$", ""},  // declared as a text, gives a number
        {"t$ = \"old\"\nt$ = AbsentText$()", "T$", ""},
        {"t$ = \"mixed Case\"\nUpper(t$)", "T$", "MIXED CASE"},
    };
    for (const auto& c : cases) {
        Outcome out = run(c.statement);
        EXPECT_EQ(out.result, 1) << c.statement << ": " << out.fault;
        EXPECT_EQ(out.string_of(c.variable), c.expected) << c.statement;
    }
}

TEST_F(DllCalls, NumbersAndRecordsByReference)
{
    Outcome out = run("n = 41\nr# = 1.25\nw% = 4\nBump(n, r#, w%)\nFillRecord(rec)");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("N"), 42);
    EXPECT_EQ(out.real_of("R#"), 2.5);
    EXPECT_EQ(out.int_of("W%"), 7);
    // The record starts with a 16-bit integer, so its text field begins 2 bytes further on.
    size_t record = out.offset_of("REC");
    EXPECT_EQ(out.int_at(record), 7);
    EXPECT_EQ(out.string_at(record + 2), "rec");
    EXPECT_TRUE(out.stack.empty());
}

// An array element passed by reference is passed at its own address, which
// its offset cell holds when the call runs.
TEST_F(DllCalls, ArrayElementsByReference)
{
    // The elements are copied to plain variables at the end because the outcome is read by
    // variable name. The indexes differ between the arrays, and element 3 is the upper bound of
    // wa%, so a wrong offset would change another element or none.
    Outcome out = run("na(2) = 41\nra#(1) = 1.25\nwa%(3) = 4\nBump(na(2), ra#(1), wa%(3))\n"
                      "ta$(2) = \"abc\"\nUpper(ta$(2))\nx = na(2)\nd# = ra#(1)\nk% = wa%(3)\ns$ = ta$(2)");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("X"), 42);
    EXPECT_EQ(out.real_of("D#"), 2.5);
    EXPECT_EQ(out.int_of("K%"), 7);
    EXPECT_EQ(out.string_of("S$"), "ABC");
    EXPECT_TRUE(out.stack.empty());
}

TEST_F(DllCalls, TheLibraryIsLoadedOnceAndFreedWithTheModules)
{
    // Three calls through two declarations: 1 + 2 gives 3, then 3 + 3 gives 6. The usage count of
    // 1 below shows that neither a second call nor a second procedure loads the library again.
    Outcome out = run("r# = Sum(1, 2)\nr# = Sum(r#, 3)\nt$ = Greeting$(\"x\")");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.real_of("R#"), 6);
    HMODULE library = GetModuleHandle("SCRIPTDL");
    ASSERT_NE(library, 0);
    EXPECT_EQ(GetModuleUsage(library), 1);
    free_script_modules();
    EXPECT_EQ(GetModuleHandle("SCRIPTDL"), 0);
}

TEST_F(DllCalls, ALibraryTheScriptFreedIsLoadedAgainByTheNextCall)
{
    // The first call loads the library and the script's own LoadLibrary adds a second use, so the
    // two FreeLibrary calls, each giving 1, take away the runtime's use as well. The next call
    // must notice this and load the library again, not jump to an address it kept from before.
    Outcome out = run("a = Sum(1, 2)\n"
                      "h = LoadLibrary(\"SCRIPTDL.DLL\")\n"
                      "f = FreeLibrary(h) + FreeLibrary(h)\n"
                      "b = Sum(3, 4)\nt$ = Greeting$(\"again\")");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("A"), 3);
    EXPECT_EQ(out.long_of("F"), 2);
    EXPECT_EQ(out.long_of("B"), 7) << "the call after the script freed the library";
    EXPECT_EQ(out.string_of("T$"), "Hello, again");
    HMODULE library = GetModuleHandle("SCRIPTDL");
    ASSERT_NE(library, 0);
    EXPECT_EQ(GetModuleUsage(library), 1);
    free_script_modules();
    EXPECT_EQ(GetModuleHandle("SCRIPTDL"), 0);
}

// A procedure that takes an address, declared with a number in its place,
// is stopped by a protection fault when it uses the number: the run ends
// with a fault naming it, and the program and the library go on.
TEST_F(DllCalls, ANumberUsedAsAnAddressEndsTheRunWithAProtectionFault)
{
    // 65536 * 5 has 5 in its high word and 0 in its low word, so it looks like a selector and an
    // offset.
    const struct {
        const char* call;
        const char* procedure;
    } cases[] = {
        {"r# = LengthAt%(12345)", "TestLength"},  // reads there
        {"UpperAt(65536 * 5)", "TestUpper"},     // a far pointer's shape; writes there
    };
    for (const auto& c : cases) {
        // The 5 must survive: the faulting call stores no result, and the assignment of 6 after it
        // is not reached.
        Outcome out = run(std::string("r# = 5\n") + c.call + "\nr# = 6");
        EXPECT_EQ(out.result, 0) << c.call;
        EXPECT_NE(out.fault.find(std::string("protection fault in ") + c.procedure + " of SCRIPTDL.DLL"),
                  std::string::npos)
            << out.fault;
        EXPECT_EQ(out.real_of("R#"), 5) << c.call;
        Outcome after = run("r# = Sum(40, 2)");
        EXPECT_EQ(after.result, 1) << after.fault;
        EXPECT_EQ(after.real_of("R#"), 42);
    }
}

// Modules whose code or procedure table breaks the rules end the run with
// the reason, before anything is called.
TEST(DllCallFaults, BrokenModulesEndTheRun)
{
    constexpr uint8_t immediate = 1;
    // Builds a procedure table of one entry with one parameter, as the raw bytes a module image
    // holds. The entry is zeroed first, so the fields not set here are 0.
    auto entry = [](int16_t result, int16_t type, uint8_t by_reference) {
        ProcEntry e{};
        std::strcpy(e.text, "SCRIPTDL.DLL TestSum");
        e.result_type = result;
        e.parameter_count = 1;
        e.parameters[0] = {type, by_reference};
        std::vector<uint8_t> bytes(sizeof e);
        std::memcpy(bytes.data(), &e, sizeof e);
        return bytes;
    };
    // Procedure numbers start at 0, so 1 is past a table of one entry. The second case pushes
    // nothing for the one parameter. In the third the reference points at 14 in a data area of 16
    // bytes, which leaves only 2 bytes for the value. The last has its argument but a result type
    // the runtime does not know.
    const struct {
        std::vector<uint8_t> procedures;
        std::vector<Instruction> code;
        const char* fault;
    } cases[] = {
        {entry(1, 1, 0), {op(Opcode::CALL_DLL, 1)}, "no DLL procedure 1"},
        {entry(1, 1, 0), {op(Opcode::CALL_DLL, 0)}, "fewer arguments"},
        {entry(1, 1, 1), {op(Opcode::PUSH_LONG, 0, immediate), op(Opcode::PUSH_LONG, 14, immediate),
                          op(Opcode::CALL_DLL, 0)}, "at 14 lies outside the data area (16 bytes)"},
        {entry(7, 1, 0), {op(Opcode::PUSH_LONG, 1, immediate), op(Opcode::CALL_DLL, 0)}, "result type 7"},
    };
    for (const auto& c : cases) {
        ModuleListing m;
        // The expected fault of the third case quotes this size, so the two must change together.
        m.variables_size = 16;
        m.procedures = c.procedures;
        m.code = c.code;
        m.code.push_back(op(Opcode::STOP));
        Outcome out = script_test::run_image(m.image());
        EXPECT_EQ(out.result, 0) << c.fault;
        EXPECT_NE(out.fault.find(c.fault), std::string::npos) << out.fault;
    }
    // None of the broken modules got as far as leaving the library loaded.
    EXPECT_EQ(GetModuleHandle("SCRIPTDL"), 0);
}

} // namespace
