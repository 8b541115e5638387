// CODEWELL's command-line modes: the option parser, and the batch modes
// run in-process on files.
#include "command_line.h"
#include "compile_errors.h"
#include "compiler_strings.h"
#include "support/dos_directory.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// The DOS form of a host path: an option begins with "/", a path part with "\\".
std::string dos(std::string path)
{
    for (auto& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

int run(const std::string& line)
{
    std::string text = line;
    return CodewellMain(GetModuleHandle(nullptr), 0, text.data(), SW_SHOWNORMAL);
}

}  // namespace

TEST(CommandLine, Modes)
{
    const struct { const char* line; int mode; const char* name; } cases[] = {
        {"name.zns /c", mode_compile, "NAME.ZNS"},
        {"NAME.ZNS/C", mode_compile, "NAME.ZNS"},
        {"NAME /COMPILE", mode_compile, "NAME"},
        {"~CTRL.ZNS /VELOR", mode_silent, "~CTRL.ZNS"},
        {"~CTRL.ZNS /velor", mode_silent, "~CTRL.ZNS"},
        {"A.ZNS /VELOR ", 0, "A.ZNS"},  // trailing blanks make it another word
        {"A.ZNS /E", mode_silent, "A.ZNS"},
        {"A.ZNS /EXTRA", 0, "A.ZNS"},   // only the exact word E deletes the source
        {"A.ZNS /D", mode_debug_compile, "A.ZNS"},
        {"NAME /X /C", mode_compile, "NAME"},
        {"NAME /C /X", mode_compile, "NAME"},
        {"C:\\DIR\\A.ZNS", 0, "C:\\DIR\\A.ZNS"},
        {"C:\\DIR/X\\A.ZNS", 0, "C:\\DIR/X\\A.ZNS"},
        // A "/" between the parts of a path is no option.
        {"C:/WORK/FORM.ZNS /C", mode_compile, "C:/WORK/FORM.ZNS"},
        {"/TMP/WORK/FORM /X /C", mode_compile, "/TMP/WORK/FORM"},
        {"\"/TMP/MY DIR/FORM\" /X /C", mode_compile, "\"/TMP/MY DIR/FORM\""},
        {"C:/WORK/C.ZNS", 0, "C:/WORK/C.ZNS"},
        {"\"/TMP/MY DIR/C\"", 0, "\"/TMP/MY DIR/C\""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        char text[128];
        std::snprintf(text, sizeof text, "%s", c.line);
        EXPECT_EQ(parse_command_line(text), c.mode);
        EXPECT_STREQ(text, c.name);
    }
}

// A name between quotes, as a program writes one that holds blanks, loses
// them, in every mode.
TEST(CommandLine, AQuotedNameLosesItsQuotes)
{
    const struct { const char* line; int mode; const char* name; } cases[] = {
        {"\"/tmp/my dir/prog.zns\" /c", mode_compile, "/TMP/MY DIR/PROG.ZNS"},
        {"\"C:\\MY DIR\\A.ZNS\"", mode_editor, "C:\\MY DIR\\A.ZNS"},
        {"\"A.ZNS", mode_editor, "\"A.ZNS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        char pending[command_line_name_size] = "";
        EXPECT_EQ(command_line_mode(c.line, pending, sizeof pending), c.mode);
        EXPECT_STREQ(pending, c.name);
    }
}

// A line longer than the name's buffer keeps its option: a compile asked
// for is a compile, of no file, where the cut line opened the editor and
// ended with 0. The name's first 127 bytes name another file, which stays
// uncompiled.
TEST(CommandLine, ALongNameKeepsItsOptionAndNamesNoFile)
{
    testing_support::KeptDosDirectory kept;
    testing_support::TempDir dir;
    ASSERT_EQ(_dos_chdir(dos(dir.path()).c_str()), 0u);
    std::string name = dos(dir.file(std::string(200, 'A')));
    std::string cut = name.substr(0, command_line_name_size - 1);
    write_file(dir.file(cut.substr(cut.rfind('\\') + 1) + ".ZNS"), "DECLARE SUB Main()\nSUB Main()\nEND SUB\n");
    char pending[command_line_name_size] = "x";
    ASSERT_EQ(command_line_mode((name + ".ZNS /C").c_str(), pending, sizeof pending), mode_compile);
    EXPECT_STREQ(pending, "");
    EXPECT_EQ(run(name + ".ZNS /C"), 1);
    EXPECT_EQ(run(name + " /VELOR"), 1);
    EXPECT_FALSE(exists(dir.file(cut.substr(cut.rfind('\\') + 1) + ".ZNX")));
}

TEST(CommandLine, CompileWritesTheModuleOrTheTraceFile)
{
    testing_support::KeptDosDirectory kept;
    testing_support::TempDir dir;
    ASSERT_EQ(_dos_chdir(dos(dir.path()).c_str()), 0u);
    std::string good = dir.file("GOOD.ZNS");
    write_file(good, "DECLARE SUB Main()\nSUB Main()\n x = 1\nEND SUB\n");
    EXPECT_EQ(run(dos(dir.file("GOOD")) + " /C"), 0);
    std::string module = read_file(dir.file("GOOD.ZNX"));
    ASSERT_GE(module.size(), 96u);
    EXPECT_EQ(module.substr(4, 4), std::string("ZNX\0", 4));
    EXPECT_EQ(static_cast<int16_t>(static_cast<uint8_t>(module[8]) | (static_cast<uint8_t>(module[9]) << 8)), 200);
    EXPECT_TRUE(exists(good));
    // A form generated under a path written with "/" compiles as well.
    EXPECT_EQ(run(dir.file("GOOD") + " /C"), 0);

    EXPECT_EQ(run(dos(good) + " /D"), 0);
    module = read_file(dir.file("GOOD.ZNX"));
    EXPECT_EQ(static_cast<int16_t>(static_cast<uint8_t>(module[8]) | (static_cast<uint8_t>(module[9]) << 8)), -200);

    // Errors go to the trace file in the current directory, the error file
    // goes, and the old module stays. An entry names its include file.
    write_file(dir.file("DEFS.INC"), "CONST A$ = 5\n");
    std::string bad = dir.file("BAD.ZNS");
    write_file(bad, "$INCLUDE: \"DEFS.INC\"\nDECLARE SUB Main()\nSUB Main()\n x$ = 1\nEND SUB\n");
    write_file(dir.file("BAD.ZNX"), "old");
    EXPECT_EQ(run(dos(bad) + " /C"), 1);
    EXPECT_EQ(read_file(dir.file("BAD.ZNX")), "old");
    EXPECT_FALSE(exists(dir.file("Bas$$$.tmp")));
    std::string source = dir.dos_file("BAD.ZNS");
    EXPECT_EQ(read_file(dir.file("Codewell.trc")),
              "--- Zendrel Compiler ---\r\nCompilation messages for " + source + "\r\n\r\n"
              "*** [Line:1,Col:10] in include file : DEFS.INC\r\n    incompatible type : integer 5\r\n\r\n"
              "*** [Line:4,Col:6]\r\n    incompatible type : integer 1\r\n\r\n"
              "\r\n---> 2 Error(s) in source program " + source + "\r\n"
              "end of compilation messages");

    // An error-free compile leaves an older trace file as it is.
    write_file(dir.file("Codewell.trc"), "older");
    EXPECT_EQ(run(dos(good) + " /C"), 0);
    EXPECT_EQ(read_file(dir.file("Codewell.trc")), "older");
}

// A path with accented letters (UTF-8 on the host, Windows-1252 on the
// command line) compiles in the compile and the quiet modes.
TEST(CommandLine, SourcesInADirectoryWithAccentedLettersCompile)
{
    testing_support::KeptDosDirectory kept;
    testing_support::TempDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("Donn\xC3\xA9" "es")));
    ASSERT_EQ(_dos_chdir(dos(dir.path()).c_str()), 0u);
    const std::string text = "DECLARE SUB Main()\nSUB Main()\n x = 1\nEND SUB\n";
    write_file(dir.file("Donn\xC3\xA9" "es/GOOD.ZNS"), text);
    write_file(dir.file("Donn\xC3\xA9" "es/~CTRL.ZNS"), text);
    std::string directory = dos(dir.path()) + "\\Donn\xE9" "es\\";
    EXPECT_EQ(run(directory + "GOOD /C"), 0);
    EXPECT_TRUE(exists(dir.file("Donn\xC3\xA9" "es/GOOD.ZNX")));
    EXPECT_EQ(run(directory + "~CTRL.ZNS /VELOR"), 0);
    EXPECT_TRUE(exists(dir.file("Donn\xC3\xA9" "es/~CTRL.ZNX")));
    EXPECT_FALSE(exists(dir.file("Donn\xC3\xA9" "es/~CTRL.ZNS"))) << "the quiet mode deletes its source";
}

TEST(CommandLine, BatchModesEndWithOneWhenNoModuleIsWritten)
{
    testing_support::KeptDosDirectory kept;
    testing_support::TempDir dir;
    ASSERT_EQ(_dos_chdir(dos(dir.path()).c_str()), 0u);
    const std::string good_text = "DECLARE SUB Main()\nSUB Main()\n x = 1\nEND SUB\n";
    write_file(dir.file("OTHER.TXT"), good_text);
    // A directory where the module goes: the module cannot be written.
    std::filesystem::create_directory(dir.file("LOCKED.ZNX"));
    const struct { const char* name; std::string text; const char* option; int status; } cases[] = {
        {"GOOD.ZNS", good_text, " /C", 0},
        {"GOOD.ZNS", good_text, " /D", 0},
        {"GOOD.ZNS", good_text, " /VELOR", 0},
        {"BAD.ZNS", "SUB Main()\nEND SUB\n", " /C", 1},
        {"BAD.ZNS", "SUB Main()\nEND SUB\n", " /D", 1},
        {"BAD.ZNS", "SUB Main()\nEND SUB\n", " /VELOR", 1},
        {"SYNTAX.ZNS", "DECLARE SUB Main(\n", " /E", 1},
        {"LOCKED.ZNS", good_text, " /C", 1},
        {"LOCKED.ZNS", good_text, " /VELOR", 1},
        {"MISSING.ZNS", "", " /C", 1},
        {"MISSING.ZNS", "", " /VELOR", 1},
        {"OTHER.TXT", "", " /C", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + c.option);
        if (!c.text.empty())
            write_file(dir.file(c.name), c.text);
        EXPECT_EQ(run(dos(dir.file(c.name)) + c.option), c.status);
    }
    EXPECT_FALSE(exists(dir.file("OTHER.ZNX")));
}

// A module, error file or trace file that cannot be written whole (a full
// disk, a read-only module) leaves the old one as it was and nothing beside
// it; the batch mode says so on standard error and ends with 1 (after a
// read-only module the trace file tells it).
TEST(CommandLine, AFailedWriteLeavesTheOldFilesAndNothingElse)
{
    testing_support::KeptDosDirectory kept;
    testing_support::TempDir dir;
    ASSERT_EQ(_dos_chdir(dos(dir.path()).c_str()), 0u);
    write_file(dir.file("GOOD.ZNS"), "DECLARE SUB Main()\nSUB Main()\n x = 1\nEND SUB\n");
    write_file(dir.file("BAD.ZNS"), "SUB Main()\nEND SUB\n");
    write_file(dir.file("GOOD.ZNX"), "old module");
    write_file(dir.file("Codewell.trc"), "old trace");
    const struct { const char* name; bool is_read_only; const char* option; const char* message; } cases[] = {
        {"GOOD", false, " /C", "Cannot write"},
        {"GOOD", false, " /VELOR", ""},
        {"BAD", false, " /C", ""},
        {"GOOD", true, " /C", "Cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + c.option + (c.is_read_only ? " read-only" : ""));
        if (std::string(c.option) == " /VELOR")
            write_file(dir.file("~Q.ZNS"), read_file(dir.file(std::string(c.name) + ".ZNS")));
        if (c.is_read_only)
            std::filesystem::permissions(dir.file("GOOD.ZNX"), std::filesystem::perms::owner_read);
        testing::internal::CaptureStderr();
        int status;
        {
            testing_support::FullDisk full(c.is_read_only ? 1 << 20 : 64);
            status = std::string(c.option) == " /VELOR" ? run(dos(dir.file("~Q.ZNS")) + c.option)
                                                        : run(dos(dir.file(c.name)) + c.option);
        }
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_EQ(read_file(dir.file("GOOD.ZNX")), "old module");
        if (!c.is_read_only) {
            EXPECT_EQ(read_file(dir.file("Codewell.trc")), "old trace");
        }
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"BAD.ZNS", "Codewell.trc", "GOOD.ZNS", "GOOD.ZNX"}));
        std::filesystem::permissions(dir.file("GOOD.ZNX"), std::filesystem::perms::owner_all);
    }
}

TEST(CommandLine, QuietModeDeletesTheSource)
{
    testing_support::TempDir dir;
    std::string good = dir.file("~CTRL.ZNS");
    write_file(good, "DECLARE SUB C_A()\nSUB C_A()\n x = 1\nEND SUB\n");
    run(dos(good) + " /VELOR");
    EXPECT_FALSE(exists(good));
    EXPECT_TRUE(exists(dir.file("~CTRL.ZNX")));

    std::string bad = dir.file("BAD.ZNS");
    write_file(bad, "SUB C_A()\nEND SUB\n");
    run(dos(bad) + " /E");
    EXPECT_FALSE(exists(bad));
    EXPECT_FALSE(exists(dir.file("BAD.ZNX")));

    // The quiet mode takes the name as written: no ".ZNS" is added, so the
    // source of that name is neither compiled nor deleted.
    std::string named = dir.file("NAMED.ZNS");
    write_file(named, "DECLARE SUB C_A()\nSUB C_A()\n x = 1\nEND SUB\n");
    EXPECT_EQ(run(dos(dir.file("NAMED")) + " /VELOR"), 1);
    EXPECT_TRUE(exists(named));
    EXPECT_FALSE(exists(dir.file("NAMED.ZNX")));

    // Another option word opens the editor on the file, which keeps it (the
    // editor's loop ends at the quit message waiting for it).
    std::string kept = dir.file("KEPT.ZNS");
    write_file(kept, "DECLARE SUB C_A()\n");
    PostQuitMessage(0);
    EXPECT_EQ(run(dos(kept) + " /EXTRA"), 0);
    EXPECT_TRUE(exists(kept));
    EXPECT_FALSE(exists(dir.file("KEPT.ZNX")));
    DestroyWindow(FindWindow("Codewell", nullptr));
    MSG quit;
    while (PeekMessage(&quit, 0, 0, 0, PM_REMOVE)) {
    }
}

namespace {

// The batch modes have no one to answer a box: their messages are lines on
// standard error.
TEST(CommandLine, BatchModesWriteTheirMessagesToStandardError)
{
    run("/C");
    size_t before = platform::shown_message_boxes().size();
    testing::internal::CaptureStderr();
    show_compiler_message("Array size exceeds 32 K Bytes", true);
    show_compiler_message_captioned("Error 2 opening Y.ZNS.", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(compiler_string(CompilerString::CompilerCaption)) +
                  ": Array size exceeds 32 K Bytes\nError 2 opening Y.ZNS.\n");
    EXPECT_EQ(platform::shown_message_boxes().size(), before);
}

TEST(CommandLine, TheEditorsMessagesAreMessageBoxes)
{
    // The editor's start installs this handler.
    set_compiler_message_handler(show_compiler_message_box);
    // Boxes and beeps of tests before this one stay in the logs.
    size_t before = platform::shown_message_boxes().size();
    size_t beeps_before = platform::message_beeps().size();
    platform::queue_message_box_answer(IDOK);
    show_compiler_message("Cannot write X.ZNX", true);
    platform::queue_message_box_answer(IDOK);
    show_compiler_message_captioned("Error 2 opening Y.ZNS.", nullptr);
    const auto& shown = platform::shown_message_boxes();
    ASSERT_EQ(shown.size(), before + 2);
    EXPECT_EQ(shown[before].text, "Cannot write X.ZNX");
    EXPECT_EQ(shown[before].caption, std::string(compiler_string(CompilerString::CompilerCaption)));
    EXPECT_EQ(shown[before].result, IDOK);
    EXPECT_EQ(shown[before + 1].caption, "") << "no caption, not the default one";
    ASSERT_GT(platform::message_beeps().size(), beeps_before);
    EXPECT_EQ(platform::message_beeps()[beeps_before], static_cast<UINT>(MB_ICONEXCLAMATION));
}

} // namespace
