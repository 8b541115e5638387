// Procedures that call each other: calls that return run as often as the
// script asks, and a procedure called again before it has returned (through
// other procedures) ends the run with a fault instead of looping for ever,
// in the translated code and instruction by instruction alike.
#include "run_fixture.h"

using namespace script_test;
using testing_support::TempDir;

namespace {

const char* procedures =
    "DECLARE SUB Main()\nDECLARE SUB A()\nDECLARE SUB B()\nDECLARE FUNCTION F(x)\nDECLARE FUNCTION G(x)\n"
    "SUB A()\n ca = ca + 1\n IF ca < 3 AND back = 1 THEN\n  B()\n END IF\nEND SUB\n"
    "SUB B()\n cb = cb + 1\n IF toMain = 1 THEN\n  Main()\n ELSE\n  A()\n END IF\nEND SUB\n"
    "FUNCTION F(x)\n F = G(x) + 1\nEND FUNCTION\n"
    "FUNCTION G(x)\n IF x > 0 THEN\n  G = F(x - 1)\n ELSE\n  G = 100\n END IF\nEND FUNCTION\n";

// Leave goes back to the label "home" of Main.
const char* leaving = "DECLARE SUB Leave()\nDECLARE SUB Via()\n"
                      "SUB Leave()\n cl = cl + 1\n GOTO home\nEND SUB\n"
                      "SUB Via()\n Leave()\nEND SUB\n";

Outcome run_body(const TempDir& dir, const std::string& body, Execution execution, const char* more = "")
{
    std::string source = std::string(procedures) + more + "SUB Main()\n m = m + 1\n" + body + "\nEND SUB\n";
    return run_main_of(compile_script(dir, "CHAIN", source, true), 0, execution);
}

} // namespace

TEST(CallChain, ProceduresCalledAgainAfterTheyReturnedRun)
{
    TempDir dir;
    for (Execution execution : {Execution::Translated, Execution::Stepwise}) {
        Outcome out = run_body(dir, " A()\n B()\n A()\n r = F(0) + F(0)\n FOR i = 1 TO 3\n  B()\n NEXT i", execution);
        ASSERT_EQ(out.result, 1) << out.fault;
        EXPECT_EQ(out.long_of("CA"), 6);  // twice by itself, then from B each time
        EXPECT_EQ(out.long_of("CB"), 4);
        EXPECT_EQ(out.long_of("R"), 202);
        EXPECT_TRUE(out.stack.empty());
    }
}

// A procedure that left by a GOTO is not running: it may be called again,
// from where it left or through another procedure.
TEST(CallChain, AProcedureThatLeftByAGotoIsCalledAgain)
{
    TempDir dir;
    for (Execution execution : {Execution::Translated, Execution::Stepwise}) {
        Outcome out = run_body(dir,
                               " Leave()\nhome:\n IF cl < 2 THEN\n  Leave()\n END IF\n"
                               " IF cl < 3 THEN\n  Via()\n END IF\n done = 1",
                               execution, leaving);
        ASSERT_EQ(out.result, 1) << out.fault;
        EXPECT_EQ(out.long_of("CL"), 3);
        EXPECT_EQ(out.long_of("DONE"), 1);
    }
}

TEST(CallChain, AProcedureCalledAgainWhileItRunsEndsTheRun)
{
    const struct {
        const char* body;
        const char* fault;
    } cases[] = {
        {" back = 1\n A()\n after = 1", "A is called again while it runs"},
        {" toMain = 1\n B()\n after = 1", "MAIN is called again while it runs"},
        {" r = F(3)\n after = 1", "F is called again while it runs"},
    };
    TempDir dir;
    for (Execution execution : {Execution::Translated, Execution::Stepwise}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.body);
            Outcome out = run_body(dir, c.body, execution);
            EXPECT_EQ(out.result, 0);
            EXPECT_NE(out.fault.find(c.fault), std::string::npos) << out.fault;
            EXPECT_EQ(out.long_of("AFTER"), 0);
            EXPECT_EQ(out.long_of("M"), 1);
        }
    }
}
