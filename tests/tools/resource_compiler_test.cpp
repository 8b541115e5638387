// The resource compiler's refusals: each bad script stops the compile with
// its file and line, and writes nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {

struct CompileRun {
    int status;
    std::string output;
};

// Compiles the script at the path into out.cpp of the directory.
CompileRun run_compiler(const TempDir& dir, const std::string& script_path)
{
    // The 2>&1 sends the compiler's error text down the same pipe as its normal output, so the
    // tests can search for messages in CompileRun::output.
    std::string command = std::string(ZENDREL_BINARY_DIR "/bin/zendrel_rc -o ") + dir.file("out.cpp") + " " +
                          script_path + " 2>&1";
    CompileRun run{0, {}};
    FILE* pipe = popen(command.c_str(), "r");
    char chunk[256];
    // fgets hands over at most 255 characters at a time, so a longer line arrives in pieces that
    // the appends join again. Reading to the end comes before pclose, so the compiler can finish
    // writing.
    while (pipe && fgets(chunk, sizeof chunk, pipe))
        run.output += chunk;
    // This is a wait status, not an exit code: a caller that wants the code must go through
    // WIFEXITED and WEXITSTATUS. It is -1 when the pipe could not be opened.
    run.status = pipe ? pclose(pipe) : -1;
    return run;
}

CompileRun compile(const TempDir& dir, const std::string& script)
{
    // Each temporary stream is closed at the end of its statement, so both files are complete on
    // disk before the compiler starts.
    std::ofstream(dir.file("bad.rc")) << script;
    // Only ID_OK stands for an integer. BAD_FLOAT and LOOP are there for the cases that need a
    // macro with no integer value and one that expands to itself.
    std::ofstream(dir.file("defs.h")) << "#define ID_OK 7\n#define BAD_FLOAT 1.5f\n#define LOOP LOOP\n";
    return run_compiler(dir, dir.file("bad.rc"));
}

} // namespace

// A script that is no file (a directory, a name that is not there) stops
// the compile and writes nothing.
TEST(ResourceCompiler, AScriptThatIsNoFileStopsTheBuild)
{
    TempDir dir;
    for (const std::string& script : {dir.path(), dir.file("nothere.rc")}) {
        SCOPED_TRACE(script);
        CompileRun run = run_compiler(dir, script);
        // Asks for a normal exit with code 1, so a compiler that dies from a signal fails the test
        // too.
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.status;
        EXPECT_NE(run.output.find(script + ":0: error: cannot open the script"), std::string::npos) << run.output;
        struct stat st;
        EXPECT_NE(stat(dir.file("out.cpp").c_str(), &st), 0) << "no output after an error";
    }
}

TEST(ResourceCompiler, MistakesStopTheBuildWithTheirLine)
{
    const struct {
        const char* name;
        std::string script;
        const char* expected; // after "bad.rc:"
    } cases[] = {
        {"unknown name", "#include \"defs.h\"\n\nX MENU BEGIN MENUITEM \"a\", ID_NOPE END\n",
         "3: error: unknown name ID_NOPE"},
        {"macro that is no number", "#include \"defs.h\"\nSTRINGTABLE BEGIN BAD_FLOAT \"x\" END\n",
         "2: error: unknown name BAD_FLOAT"},
        {"macro without end", "#include \"defs.h\"\nSTRINGTABLE BEGIN LOOP \"x\" END\n",
         "2: error: macro LOOP expands without end"},
        {"string too long", ("STRINGTABLE\nBEGIN\n 1 \"" + std::string(256, 'x') + "\"\nEND\n"),
         "3: error: string 1 is longer than 255 characters"},
        {"string twice", "STRINGTABLE BEGIN\n1 \"a\"\n1 \"b\"\nEND\n", "3: error: string 1 defined twice"},
        {"unterminated string", "STRINGTABLE BEGIN\n1 \"a\nEND\n", "2: error: unterminated string"},
        {"missing END", "M MENU\nBEGIN\n  MENUITEM \"a\", 1\n", "3: error: MENUITEM or POPUP expected"},
        {"empty popup", "M MENU BEGIN\nPOPUP \"p\" BEGIN\nEND\nEND\n", "3: error: POPUP \"p\" has no items"},
        {"bad control", "D DIALOG 0, 0, 10, 10\nBEGIN\n  SLIDER 1, 2, 3, 4, 5\nEND\n",
         "3: error: control statement expected, found 'SLIDER'"},
        {"missing comma", "D DIALOG 0, 0 10, 10\nBEGIN\nEND\n", "1: error: ',' expected"},
        {"missing image", "I ICON \"nothere.ico\"\n", "1: error: cannot find nothere.ico"},
        {"not an icon", "I ICON \"defs.h\"\n", "1: error:"},
        {"accelerator key", "A ACCELERATORS BEGIN\n\"ab\", 1\nEND\n",
         "2: error: accelerator key \"ab\" is not one character"},
        {"control char virtkey", "A ACCELERATORS BEGIN\n\"^A\", 1, VIRTKEY\nEND\n",
         "2: error: a control character cannot be VIRTKEY"},
        {"missing include", "#include \"nothere.h\"\n", "1: error: cannot find nothere.h"},
        {"open #if", "#ifdef X\n", "1: error: #if without #endif"},
        {"stray character", "X RCDATA BEGIN 1 @ END\n", "1: error: unexpected character '@'"},
        {"id too large", "X RCDATA BEGIN END\n70000 RCDATA BEGIN END\n", "2: error: resource id does not fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case keeps an out.cpp left by one case from being taken for the
        // output of the next.
        TempDir dir;
        CompileRun run = compile(dir, c.script);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(std::string("bad.rc:") + c.expected), std::string::npos) << run.output;
        struct stat st;
        EXPECT_NE(stat(dir.file("out.cpp").c_str(), &st), 0) << "no output after an error";
    }
}

TEST(ResourceCompiler, ConditionalsAndExpressions)
{
    TempDir dir;
    // ID_OK is 7, so BASE is 7 << 4 = 112. The words of X are then 112 + 1 = 113, ~0 cut to
    // 0xFFFF, and (112 | 2) * 2 = 228. In the last conditional ID_OK is defined, so the #error is
    // skipped and the #elif supplies Y.
    CompileRun run = compile(dir, "#include \"defs.h\"\n"
                           "#define BASE (ID_OK << 4)\n"
                           "#if defined(ID_OK) && ID_OK > 3\n"
                           "X RCDATA BEGIN BASE + 1, ~0, (BASE | 2) * 2 END\n"
                           "#else\n"
                           "this is not read\n"
                           "#endif\n"
                           "#ifndef ID_OK\n#error never\n#elif 1\nY RCDATA BEGIN -1 END\n#endif\n");
    // Stops here on failure, since the checks below read the generated file.
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(dir.file("out.cpp"));
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 0x71, 0xFFFF, 0xE4 as little-endian words; then 0xFFFF.
    EXPECT_NE(source.find("113, 0, 255, 255, 228, 0,"), std::string::npos) << source;
    EXPECT_NE(source.find("\"Y\""), std::string::npos);
}
