// Statements and expressions compiled inside a SUB, against the listings
// that their code must have; precedence; conditions against expressions.
#include "compiler_fixture.h"
#include "listing.h"

namespace {

class Statements : public CompilerTest {
protected:
    // The body's instructions: after the jump around the body, the entry
    // LABEL and the store of the return index; before the epilogue (exit
    // LABEL, return-slot push, RETURN, end LABEL) and STOP.
    Listing body(const std::string& statements)
    {
        compile_text("TEST.ZNS", ("DECLARE SUB M()\nSUB M()\n" + statements + "\nEND SUB\n").c_str());
        Listing all = listing();
        if (all.size() < 8)
            return all;
        return Listing(all.begin() + 3, all.end() - 5);
    }
};

}  // namespace

TEST_F(Statements, ExpressionsAndPrecedence)
{
    // Variables take global offsets from 4 in order of first use (the SUB's
    // return slot is at 0); constants take module-data offsets from 0.
    const struct { const char* source; Listing code; } cases[] = {
        {"x = 1 + 2 * 3",
         {"PUSH_LONG 0", "PUSH_LONG 4", "PUSH_LONG 8", "OPERATOR 300", "OPERATOR 298", "STORE_LONG 4:8"}},
        {"x = -a ^ b", {"PUSH_LONG 4:8", "PUSH_LONG 8:8", "OPERATOR 318", "OPERATOR 315", "STORE_LONG 12:8"}},
        {"x = a \\ b * c",
         {"PUSH_LONG 4:8", "PUSH_LONG 8:8", "PUSH_LONG 12:8", "OPERATOR 300", "OPERATOR 319", "STORE_LONG 16:8"}},
        {"x = a + b MOD c",
         {"PUSH_LONG 4:8", "PUSH_LONG 8:8", "PUSH_LONG 12:8", "OPERATOR 311", "OPERATOR 298", "STORE_LONG 16:8"}},
        {"x = a OR b XOR c",
         {"PUSH_LONG 4:8", "PUSH_LONG 8:8", "OPERATOR 312", "PUSH_LONG 12:8", "OPERATOR 313", "STORE_LONG 16:8"}},
        {"x = a AND b + c",
         {"PUSH_LONG 4:8", "PUSH_LONG 8:8", "PUSH_LONG 12:8", "OPERATOR 298", "OPERATOR 302", "STORE_LONG 16:8"}},
        {"x = +k", {"PUSH_LONG 4:8", "STORE_LONG 8:8"}},
        {"s$ = a$ + b$", {"PUSH_STRING 4:8", "PUSH_STRING 260:8", "OPERATOR 303", "STORE_STRING 516:8"}},
        {"r# = i% * 2.5 + b", {"PUSH_INT 4:8", "PUSH_REAL 0", "OPERATOR 300", "PUSH_LONG 6:8", "OPERATOR 298",
                               "STORE_REAL 10:8"}},
        {"x = &HFF", {"PUSH_LONG 0", "STORE_LONG 4:8"}},
        {"STOP", {"STOP 0"}},
        {"EXIT DO", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(body(c.source), c.code);
        EXPECT_EQ(messages(), std::vector<std::string>{});
    }
    body("x = &HFF");
    EXPECT_EQ(read_module_long(0), 255);
}

TEST_F(Statements, ConditionsAndBlocks)
{
    const struct { const char* source; Listing code; } cases[] = {
        // (NOT (a = b)) AND (c = d)
        {"IF NOT a = b AND c = d THEN\nEND IF",
         {"PUSH_LONG 4:8", "PUSH_LONG 8:8", "OPERATOR 305", "OPERATOR 317", "PUSH_LONG 12:8", "PUSH_LONG 16:8",
          "OPERATOR 305", "OPERATOR 302", "JUMP_IF_FALSE 12", "LABEL 0"}},
        {"IF a <> 0 THEN\n x = 1\nELSE\n x = 2\nENDIF",
         {"PUSH_LONG 4:8", "PUSH_LONG 0", "OPERATOR 310", "JUMP_IF_FALSE 10", "PUSH_LONG 4", "STORE_LONG 8:8",
          "JUMP 13", "LABEL 0", "PUSH_LONG 8", "STORE_LONG 8:8", "LABEL 0"}},
        {"WHILE i < 3\n i = i + 1\nWEND",
         {"LABEL 0", "PUSH_LONG 4:8", "PUSH_LONG 0", "OPERATOR 309", "JUMP_IF_FALSE 13", "PUSH_LONG 4:8",
          "PUSH_LONG 4", "OPERATOR 298", "STORE_LONG 4:8", "JUMP 3", "LABEL 0"}},
        {"DO\n EXIT DO\nLOOP UNTIL i > 0",
         {"LABEL 0", "JUMP 9", "PUSH_LONG 4:8", "PUSH_LONG 0", "OPERATOR 307", "JUMP_IF_FALSE 3", "LABEL 0"}},
        {"DO UNTIL i > 0\nLOOP",
         {"LABEL 0", "PUSH_LONG 4:8", "PUSH_LONG 0", "OPERATOR 307", "OPERATOR 317", "JUMP_IF_FALSE 10",
          "JUMP 3", "LABEL 0"}},
        {"GOTO L1\nL1: x = 1\nGO TO L1", {"JUMP 4", "LABEL 0", "PUSH_LONG 0", "STORE_LONG 4:8", "JUMP 4"}},
        // The FOR test: start stored, the variable pushed, the limit stored
        // into its temporary and compared; NEXT with step 1 increments.
        {"FOR i = 1 TO 5\nNEXT i",
         {"PUSH_LONG 0", "STORE_LONG 4:8", "PUSH_LONG 4:8", "PUSH_LONG 4", "STORE_LONG 8:8", "PUSH_LONG 8:8",
          "OPERATOR 308", "JUMP_IF_FALSE 15", "INC_LONG 4:8", "PUSH_LONG 4:8", "PUSH_LONG 8:8", "JUMP 9",
          "LABEL 0"}},
        {"FOR i = 10 TO 1 STEP -2\n EXIT FOR\nNEXT i",
         {"PUSH_LONG 0", "STORE_LONG 4:8", "PUSH_LONG 4:8", "PUSH_LONG 4", "STORE_LONG 8:8", "PUSH_LONG 8",
          "STORE_LONG 12:8", "PUSH_LONG 8:8", "OPERATOR 306", "JUMP_IF_FALSE 21", "JUMP 21", "PUSH_LONG 12:8",
          "PUSH_LONG 4:8", "OPERATOR 298", "STORE_LONG 4:8", "PUSH_LONG 4:8", "PUSH_LONG 8:8", "JUMP 11",
          "LABEL 0"}},
        // CASE 1, 3 TO 5: selector, 1, =, selector, 3, >=, selector, 5, <=, AND, OR.
        {"SELECT CASE k%\nCASE 1, 3 TO 5\n x = 1\nCASE ELSE\n x = 2\nEND SELECT",
         {"PUSH_INT 4:8", "STORE_INT 6:8", "PUSH_INT 6:8", "PUSH_LONG 0", "OPERATOR 305", "PUSH_INT 6:8",
          "PUSH_LONG 4", "OPERATOR 306", "PUSH_INT 6:8", "PUSH_LONG 8", "OPERATOR 308", "OPERATOR 302",
          "OPERATOR 312", "JUMP_IF_FALSE 20", "PUSH_LONG 12", "STORE_LONG 8:8", "JUMP 23", "LABEL 0",
          "PUSH_LONG 16", "STORE_LONG 8:8", "LABEL 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(body(c.source), c.code);
        EXPECT_EQ(messages(), std::vector<std::string>{});
    }
}

TEST_F(Statements, ABlockMayOpenWithACall)
{
    // The condition's type must not reach the first argument checked in the
    // block: a command or a function with a text argument comes first.
    for (const char* source : {"IF a = 1 THEN\n CHAIN(\"NEXT\")\nEND IF",
                               "IF a# > 1.5 AND b = 2 THEN\n SETTITLE(\"x\")\nELSE\n CHAIN(\"A\")\nEND IF",
                               "WHILE i < 3\n SETTITLE(\"x\")\n i = i + 1\nWEND",
                               "DO UNTIL i > 0\n n = LEN(\"abc\")\nLOOP",
                               "DO\n CHAIN(\"A\")\nLOOP UNTIL i > 0\nCHAIN(\"B\")"}) {
        SCOPED_TRACE(source);
        body(source);
        EXPECT_EQ(messages(), std::vector<std::string>{});
    }
}

TEST_F(Statements, NestingLimits)
{
    std::string dos, ifs;
    for (int i = 0; i < 20; ++i) {
        dos = "DO\n" + dos + "LOOP UNTIL i > 0\n";
        ifs = "IF i > 0 THEN\n" + ifs + "END IF\n";
    }
    body(dos);
    EXPECT_EQ(g_compile.error_count, 0);
    body(ifs);
    ASSERT_GE(g_compile.error_count, 1);
    EXPECT_EQ(messages()[0], "stack overflow : simplify your program please");
}

TEST_F(Statements, CodeSegmentHolds16384Instructions)
{
    // The jump, entry LABEL and prologue store, two instructions per
    // statement, four for the epilogue and the final STOP.
    auto program = [](int statements) {
        std::string text = "DECLARE SUB M()\nSUB M()\n";
        for (int i = 0; i < statements; ++i)
            text += " x = 1\n";
        return text + "END SUB\n";
    };
    compile_text("TEST.ZNS", program(8188).c_str());
    EXPECT_EQ(g_compile.error_count, 0);
    EXPECT_EQ(g_emitter.code.size(), 16384u);
    compile_text("TEST.ZNS", program(8189).c_str());
    EXPECT_EQ(messages(), std::vector<std::string>{"Code segment exceeds 64 K Bytes"});
}

TEST_F(Statements, AnEmptySourceIsOneStop)
{
    EXPECT_EQ(body(""), Listing{});
    compile_text("TEST.ZNS", "");
    EXPECT_EQ(listing(), Listing{"STOP 0"});
}
