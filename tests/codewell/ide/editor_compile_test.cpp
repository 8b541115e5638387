// Compiling from the editor: what Compile does with untitled, changed and
// include texts, a compile with errors (the count, the trace file, no error
// file left), Compile... of another file, and the compile mode.
#include "editor_fixture.h"

#include "win/profile.h"

#include <chrono>
#include <filesystem>

using namespace testing_support;

namespace {

const char* const good_source = "DECLARE SUB Main()\r\nSUB Main()\r\n x = 1\r\nEND SUB\r\n";
const char* const bad_source = "DECLARE SUB Main()\r\nSUB Main()\r\n x$ = 1\r\n y$ = 2\r\nEND SUB\r\n";

int16_t module_version(const std::string& bytes)
{
    if (bytes.size() < 10)
        return 0;
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[8]) | (static_cast<uint8_t>(bytes[9]) << 8));
}

} // namespace

TEST_F(EditorTest, CompileOfUntitledChangedAndIncludeTexts)
{
    write("DEFS.INC", "CONST A = 1\r\n");
    start();
    command(IDM_COMPILE);
    EXPECT_TRUE(boxes().empty()) << "an untitled unchanged text: nothing";
    EXPECT_EQ(text_of(g_editor.status), "");

    // Untitled and changed: Save asks for a name first, then it compiles.
    type_into_source(good_source);
    command_typing(IDM_COMPILE, {"PROG"});
    EXPECT_EQ(caption(), titled_caption("PROG.ZNS"));
    EXPECT_EQ(read("PROG.ZNS"), good_source);
    EXPECT_EQ(module_version(read("PROG.ZNX")), 200);
    EXPECT_EQ(text_of(g_editor.status), "compilation terminated normally");
    EXPECT_TRUE(boxes().empty());

    open_ready("DEFS.INC");
    answer({IDOK});
    command(IDM_COMPILE);
    ASSERT_EQ(box_texts(), std::vector<std::string>{".ZNS extension expected for source file"});
    EXPECT_EQ(boxes()[0].style & 0xF0u, static_cast<UINT>(MB_ICONHAND));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("DEFS.ZNX")));
}

TEST_F(EditorTest, ACompileWithErrorsCountsThemAndLeavesTheTraceFile)
{
    write("BAD.ZNS", bad_source);
    start("BAD.ZNS");
    answer({IDOK});
    command(IDM_COMPILE);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "compilation complete : 2 Error(s) in source program");
    EXPECT_EQ(boxes()[0].style & 0xF0u, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("Bas$$$.tmp")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("BAD.ZNX")));
    std::string trace = read("Codewell.trc");
    EXPECT_EQ(trace.rfind("--- Zendrel Compiler ---\r\nCompilation messages for " + m_dir.dos_file("BAD.ZNS"), 0), 0u);
    EXPECT_NE(trace.find("---> 2 Error(s) in source program"), std::string::npos);
    EXPECT_EQ(g_editor.error_count, 2);
    EXPECT_TRUE(IsWindowEnabled(m_frame) && IsWindowEnabled(g_editor.source));

    // A new compile (F7) forgets the old errors. The file changed on disk,
    // so the editor asks (once) whether to reload it.
    write("BAD.ZNS", good_source);
    std::filesystem::last_write_time(m_dir.file("BAD.ZNS"),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    answer({IDNO});
    SetFocus(g_editor.source);
    platform::inject_key(VK_F7, true);
    platform::inject_key(VK_F7, false);
    pump();
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes().back().text, "File '" + m_dir.dos_file("BAD.ZNS") + "' has been changed, Reload it ?");
    EXPECT_EQ(g_editor.error_count, 0);
    EXPECT_EQ(module_version(read("BAD.ZNX")), 200);
}

// Compile... of another file with errors: the count message and the trace
// file, no error list for the edited text, which stays current.
TEST_F(EditorTest, CompileOfAnotherFileLeavesOnlyTheTraceFileAndTheCount)
{
    write("PROG.ZNS", good_source);
    std::filesystem::create_directory(m_dir.file("OTHER"));
    write("OTHER/BAD.ZNS", bad_source);
    start("PROG.ZNS");
    answer({IDOK});
    command_typing(IDM_COMPILE_OTHER, {"OTHER", "BAD.ZNS"});
    EXPECT_EQ(box_texts(), std::vector<std::string>{"compilation complete : 2 Error(s) in source program"});
    EXPECT_EQ(g_editor.error_count, 0);
    EXPECT_EQ(caption(), titled_caption("PROG.ZNS"));
    EXPECT_STREQ(g_editor.pending_name, g_editor.current_name);
    EXPECT_NE(read("OTHER/Codewell.trc").find("BAD.ZNS"), std::string::npos)
        << "the trace file lies where the compile ran";
    char directory[64] = "";
    _dos_getcurdir(0, directory);
    EXPECT_EQ("C:\\" + std::string(directory), m_dir.dos_file("").substr(0, m_dir.dos_file("").size() - 1))
        << "the edited file's directory is current again";
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("OTHER/Bas$$$.tmp")));
}

// The Mode dialog writes "DebugOption"; the next compile is a debug build
// (negative version word). Cancel changes nothing.
TEST_F(EditorTest, TheModeDialogChoosesDebugBuilds)
{
    write("PROG.ZNS", good_source);
    WriteProfileString("Codewell", "DebugOption", "0");
    start("PROG.ZNS");
    auto choose = [&](int button, int ending) {
        while_dialog_runs([&] { SendMessage(m_frame, WM_COMMAND, IDM_COMPILE_MODE, 0); return 0; },
                          [&](HWND dialog) {
                              EXPECT_EQ(IsDlgButtonChecked(dialog, g_editor.is_debug_build ? IDC_MODE_DEBUG
                                                                                           : IDC_MODE_RELEASE),
                                        1u);
                              SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
                              SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(ending), 0);
                          });
        pump();
    };
    choose(IDC_MODE_DEBUG, IDCANCEL);
    EXPECT_EQ(GetProfileInt("Codewell", "DebugOption", -1), 0u);
    command(IDM_COMPILE);
    EXPECT_EQ(module_version(read("PROG.ZNX")), 200);

    choose(IDC_MODE_DEBUG, IDOK);
    EXPECT_EQ(GetProfileInt("Codewell", "DebugOption", -1), 1u);
    command(IDM_COMPILE);
    EXPECT_EQ(module_version(read("PROG.ZNX")), -200);

    choose(IDC_MODE_RELEASE, IDOK);
    EXPECT_EQ(GetProfileInt("Codewell", "DebugOption", -1), 0u);
}
