// Compiled scripts sharing global variables and reading and writing a file
// through the file built-ins.
#include "script/global_vars.h"
#include "script/script_files.h"

#include "run_fixture.h"

#include <fstream>
#include <iterator>
#include <utility>

using namespace script_test;
using testing_support::TempDir;


// Main keeps each built-in's result in a variable of its own, and the test reads these afterwards
// by their upper-case names.
TEST(GlobalsScript, VariablesAndFilesThroughTheirBuiltins)
{
    TempDir dir;
    // Handles have to start afresh, because F is expected to be 1, the first one given out.
    reset_script_file_table();
    // The script gets the path with a drive in front, while the check at the end opens the same
    // file without it.
    std::string path = "C:" + dir.file("OUT.TXT");
    std::string module = compile_script(dir, "RUN",
                           "TYPE P\n X AS LONG\n Y AS LONG\nEND TYPE\n"
                           "DIM r AS P\nDIM t AS P\n"
                           "DECLARE SUB Main()\nSUB Main()\n"
                           " r.X = 12345\n"
                           " r.Y = -7\n"
                           " a = StoreGlobal(\"Pair\", r)\n"
                           " b = LoadGlobal(\"PAIR\", t)\n"
                           " m = t.X\n"
                           " o = t.Y\n"
                           " x = SetString(\"Who\", \"Ann\")\n"
                           " w$ = GetString$(\"WHO\")\n"
                           " y = SetVal(\"Num\", 2.5)\n"
                           " v# = GetVal(\"num\")\n"
                           " f = FileOpen(\"" + path + "\", 4098)\n"
                           " c = FileWriteLine(f, \"hello\")\n"
                           " d = FileWriteChar(f, \"!x\")\n"
                           " l$ = FileReadLine$(f)\n"
                           " k$ = FileReadChar$(f)\n"
                           " e = FileEOF(f)\n"
                           " s = FileSeek(f, 2, 0)\n"
                           " z = FileClose(f)\n"
                           " q = FileClose(f)\n"
                           "END SUB\n", true);
    Outcome out = run_main_of(module);
    ASSERT_EQ(out.result, 1) << out.fault;
    // A, X and Y are 0 because the names are new. C is 5, the length of "hello" without its line
    // end; D is 1 because only the "!" of "!x" is written; Q is -1 because the file is already
    // closed.
    const std::pair<const char*, int32_t> results[] = {
        {"A", 0}, {"B", 1}, {"M", 12345}, {"O", -7}, {"X", 0}, {"Y", 0}, {"F", 1},
        {"C", 5}, {"D", 1}, {"E", 1},     {"S", 2}, {"Z", 1},  {"Q", -1}};
    for (const auto& [name, value] : results)
        EXPECT_EQ(out.long_of(name), value) << name;
    EXPECT_EQ(out.string_of("W$"), "Ann");
    EXPECT_EQ(out.real_of("V#"), 2.5);
    // The reads follow the writes with no seek between them, yet start at the beginning of the
    // file.
    EXPECT_EQ(out.string_of("L$"), "hello");
    EXPECT_EQ(out.string_of("K$"), "!");
    // Binary mode keeps the carriage return visible to the comparison.
    std::ifstream in(dir.file("OUT.TXT"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello\r\n!");
    // There is no fixture here to clean up, so the shared file and variable tables are emptied by
    // hand for later tests.
    close_all_script_files();
    free_global_vars();
}
