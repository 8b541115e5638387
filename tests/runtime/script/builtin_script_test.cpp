// Compiled scripts calling built-in functions: their arguments, results and
// conversions through the interpreter, and a built-in whose library is not
// loaded answering with its failure value without ending the script.
#include "script/builtin_dispatch.h"
#include "shell/shell.h"

#include "run_fixture.h"

using namespace script_test;
using testing_support::TempDir;

TEST(BuiltinScript, StringAndNumberBuiltinsInAScript)
{
    TempDir dir;
    Outcome out = run_main(dir,
                           " s$ = \"  Hello World  \"\n"
                           " t$ = UCASE$(LTRIM$(RTRIM$(s$)))\n"
                           " m$ = MID$(t$, 7, 3)\n"
                           " p = INSTR(t$, \"WORLD\")\n"
                           " n = LEN(t$)\n"
                           " v# = Val(\"2.5e1xyz\") * 2\n"
                           " r$ = STR$(n) + \"/\" + STR$(v#)\n"
                           " l$ = LEFT$(t$, 2) + RIGHT$(t$, 2) + CHR$(ASC(\"z\"))\n"
                           " w = LOWORD(MAKELONG(7, 9)) + HIWORD(MAKELONG(7, 9)) * 100\n"
                           " g = ReportCall12(\"REPORT.ZRP\", 7)\n"
                           " k = 5\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.string_of("T$"), "HELLO WORLD");
    EXPECT_EQ(out.string_of("M$"), "WOR");
    EXPECT_EQ(out.long_of("P"), 7);
    EXPECT_EQ(out.long_of("N"), 11);
    EXPECT_EQ(out.real_of("V#"), 50.0);
    EXPECT_EQ(out.string_of("R$"), "11/50");
    EXPECT_EQ(out.string_of("L$"), "HELDz");
    EXPECT_EQ(out.long_of("W"), 907);
    EXPECT_EQ(out.long_of("G"), 0);
    EXPECT_EQ(out.long_of("K"), 5);
    EXPECT_EQ(last_not_available_report(), "The function ReportCall12 is not available.");
    EXPECT_TRUE(out.stack.empty());
}

TEST(BuiltinScript, RealLiteralsEqualTheValueOfTheirText)
{
    TempDir dir;
    Outcome out = run_main(dir,
                           " d# = 2.675 - Val(\"2.675\")\n"
                           " IF 0.3 = 3 / 10.0 THEN\n"
                           "  e = 1\n"
                           " END IF\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.real_of("D#"), 0.0);
    EXPECT_EQ(out.long_of("E"), 1);
}

// A string field or element inside SIZEOF is measured by the size the
// compiler pushes behind it, as a string variable is; an expression by the
// size of its type's value, an address by its 4 bytes. The values below it
// on the stack stay where they are, and none is left behind.
TEST(BuiltinScript, SizeOfMeasuresStringFieldsElementsAndExpressions)
{
    TempDir dir;
    Outcome out = run_main_of(compile_script(dir, "SIZES",
                                             "TYPE Rec\n a AS INTEGER\n s AS STRING * 10\nEND TYPE\n"
                                             "DIM r AS Rec\nDIM rs(3) AS Rec\nDIM n$(3)\n"
                                             "DECLARE SUB Main()\nSUB Main()\n"
                                             " t = 1000 + SIZEOF(r.s) * 100 + SIZEOF(rs(2).s)\n"
                                             " u = 1000 + SIZEOF(n$(2))\n"
                                             " v = 1000 + SIZEOF(r.a) * 100 + SIZEOF(r)\n"
                                             " a$ = \"hello\"\n"
                                             " w = 1000 + SIZEOF(a$ + \"x\") * 10 + SIZEOF(LEN(a$))\n"
                                             " y = 1000 + SIZEOF(UCASE$(a$)) + SIZEOF(\"abc\")\n"
                                             " FOR i = 1 TO 1000\n  z = z + SIZEOF(VARADS(a$))\n NEXT i\n"
                                             "END SUB\n",
                                             true));
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("T"), 2010);
    EXPECT_EQ(out.long_of("U"), 1256);
    EXPECT_EQ(out.long_of("V"), 1212);
    EXPECT_EQ(out.long_of("W"), 3564);
    EXPECT_EQ(out.long_of("Y"), 1260);
    EXPECT_EQ(out.long_of("Z"), 4000);
    EXPECT_TRUE(out.stack.empty());
}
