// A compiled script that talks to the spreadsheet server through the DDE
// built-ins, and the C API's twins of them.
#include "dde_fixture.h"

#include "runtime/script/script_fixture.h"

using script_test::compile_script;
using script_test::global_number;
using script_test::global_text;

// Drives one spreadsheet server by two routes, a compiled script and direct API calls, and expects
// the same behaviour from both. Each route opens the sheet through a first conversation, ends that
// one, then starts a second whose topic is the sheet's path and reads and changes cells there. The
// script leaves its results in global variables, which are read after it returns and before they
// are freed.
TEST_F(DdeTest, AScriptInitiatesCommandsRequestsPokesAndTerminates)
{
    start("excel");
    compile_script(dir, "LINKS",
                   "DECLARE SUB Talk(e, p$)\n"
                   "SUB Talk(e, p$)\n"
                   " s = DdeInitiate(\"Excel\", \"\")\n"
                   " x = SetVal(\"Opened\", DdeSendCommand(s, \"[OPEN(\" + CHR$(34) + p$ + CHR$(34) + \",0)]\"))\n"
                   " x = SetVal(\"Ended\", DdeTerminate(s))\n"
                   " c = DdeInitiate(\"Excel\", p$)\n"
                   " x = SetString(\"Before\", DdeRequest$(c, \"R1C1:R1C2\"))\n"
                   " x = SetVal(\"Poked\", DdePoke(c, \"R1C2\", \"12\"))\n"
                   " x = SetString(\"After\", DdeRequest$(c, \"R1C2\"))\n"
                   " x = SetString(\"Refused\", DdeRequest$(c, \"nothing\"))\n"
                   " x = SetVal(\"Linked\", DdeTerminateLink(c))\n"
                   " x = SetVal(\"Gone\", DdePoke(c, \"R1C2\", \"13\"))\n"
                   "END SUB\n");
    ASSERT_EQ(run_script_procedure(form, -1, 0, sheet_path.c_str(), "", "Talk", 1, nullptr, nullptr), 1);
    EXPECT_EQ(global_number("Opened"), 1);
    EXPECT_EQ(global_number("Ended"), 1);
    // A range comes back as text with a tab between cells and a line end after the row: R1C1 is
    // north, and R1C2 is 10 until the poke makes it 12.
    EXPECT_EQ(global_text("Before"), "north\t10\r\n");
    EXPECT_EQ(global_number("Poked"), 1);
    EXPECT_EQ(global_text("After"), "12\r\n");
    EXPECT_EQ(global_text("Refused"), "");
    EXPECT_EQ(global_number("Linked"), 1);
    EXPECT_EQ(global_number("Gone"), 0) << "the handle names no conversation any more";
    free_script_modules();
    free_global_vars();
}

TEST_F(DdeTest, TheCApiReachesTheSameConversations)
{
    start("excel");
    int16_t system = api_dde_initiate(form, "Excel", "");
    ASSERT_NE(system, 0);
    EXPECT_EQ(api_dde_execute(form, system, ("[OPEN(\"" + sheet_path + "\",0)]").c_str()), 1);
    EXPECT_EQ(api_dde_terminate(form, system), 1);
    int16_t sheet = api_dde_initiate(form, "Excel", sheet_path.c_str());
    ASSERT_NE(sheet, 0);
    // Four bytes hold three letters and the terminator, so north is cut to nor, and the request
    // still counts as a success.
    char cut[4] = "";
    EXPECT_EQ(api_dde_request(form, sheet, "R1C1", cut, sizeof cut), 1);
    EXPECT_STREQ(cut, "nor");
    EXPECT_EQ(api_dde_poke(form, sheet, "R1C1", "west"), 1);
    char text[256] = "";
    EXPECT_EQ(api_dde_request(form, sheet, "R1C1", text, sizeof text), 1);
    EXPECT_STREQ(text, "west\r\n");
    // With a size of 0 there is no room even for the terminator, so the request gives 0.
    EXPECT_EQ(api_dde_request(form, sheet, "R1C1", text, 0), 0);
    EXPECT_EQ(api_dde_terminate2(form, sheet), 1);
    EXPECT_EQ(api_dde_terminate2(form, sheet), 0);
}
