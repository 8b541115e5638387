// CODEWELL's editor as a program of its own beside the test on the test
// run's desktop: a second editor start brings the first forward and opens
// nothing while a batch compile beside it runs; WinExec of it returns once
// its frame waits for messages; another program hands it a file to open in
// a shareable block; without its system library, or without its own program
// file, it says so and ends with a nonzero code.
#include "desktop/window_registry.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

std::string program_path() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "codewell"; }

// The editors' frames on the desktop, the topmost first.
std::vector<platform::desktop::TopLevelWindow> editors()
{
    std::vector<platform::desktop::TopLevelWindow> found;
    for (const auto& w : platform::desktop::top_level_windows())
        if (w.class_name == "Codewell")
            found.push_back(w);
    return found;
}

// Waits until `is_done` holds, at most ten seconds.
template <typename Check>
bool eventually(Check is_done)
{
    for (int tries = 0; tries < 500; ++tries) {
        if (is_done())
            return true;
        usleep(20000);
    }
    return false;
}

std::string title_of(HWND hwnd)
{
    for (const auto& w : platform::desktop::top_level_windows())
        if (w.hwnd == hwnd)
            return w.title;
    return {};
}

class EditorProgram : public testing::Test {
protected:
    void TearDown() override
    {
        if (m_editor > 0) {
            kill(m_editor, SIGTERM);
            EXPECT_NE(wait_for_exit(m_editor), -2) << "the editor ends on SIGTERM";
        }
    }
    HWND start_editor()
    {
        m_editor = start_program(program_path(), {});
        EXPECT_GT(m_editor, 0);
        // The frame is shown once its controls are made and its loop is
        // about to run.
        EXPECT_TRUE(eventually([] { return !editors().empty() && editors()[0].is_visible; }))
            << "the editor's frame opened";
        // FindWindow also links the test's own window manager to the
        // desktop, so that it sends to other programs' windows.
        return FindWindow("Codewell", nullptr);
    }

    TempDir m_dir;
    pid_t m_editor = -1;
};

} // namespace

TEST_F(EditorProgram, ASecondStartBringsTheFirstEditorForwardAndOpensNothing)
{
    std::ofstream(m_dir.file("OTHER.ZNS")) << "x = 1\r\n";
    std::ofstream(m_dir.file("GOOD.ZNS")) << "DECLARE SUB Main()\r\nSUB Main()\r\n x = 1\r\nEND SUB\r\n";
    HWND first = start_editor();
    ASSERT_NE(first, 0);
    // A window of the test's own goes over it.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "Cover";
    RegisterClass(&wc);
    HWND cover = CreateWindow("Cover", "cover", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                              wc.hInstance, nullptr);
    BringWindowToTop(cover);
    ASSERT_TRUE(eventually([&] { return platform::desktop::top_level_windows().at(0).hwnd == cover; }));

    pid_t second = start_program(program_path(), {m_dir.dos_file("OTHER.ZNS")});
    EXPECT_EQ(wait_for_exit(second), 0);
    EXPECT_TRUE(eventually([&] { return platform::desktop::top_level_windows().at(0).hwnd == first; }))
        << "the first editor came forward";
    ASSERT_EQ(editors().size(), 1u) << "no second editor";
    EXPECT_EQ(title_of(first), "Zendrel Compiler - (untitled)");

    pid_t batch = start_program(program_path(), {m_dir.dos_file("GOOD.ZNS"), "/C"});
    EXPECT_EQ(wait_for_exit(batch), 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("GOOD.ZNX"))) << "the batch mode ran beside the editor";
    DestroyWindow(cover);
}

// `codewell` runs the editor's program file in its own place: WinExec waits
// for that program, so its frame is up when WinExec returns.
TEST_F(EditorProgram, WinExecReturnsOnceTheEditorItStartedWaitsForMessages)
{
    UINT instance = WinExec("codewell", SW_SHOWNORMAL);
    ASSERT_GT(instance, 31u);
    std::vector<platform::desktop::TopLevelWindow> frames = editors();
    bool was_waiting = frames.size() == 1 && frames[0].is_visible;
    // The editor started ends with the test, also when WinExec came back early.
    if (eventually([] { return !editors().empty(); }))
        m_editor = editors()[0].pid;
    EXPECT_TRUE(was_waiting) << "the editor's frame is shown when WinExec returns";
}

TEST_F(EditorProgram, OpensTheFileAnotherProgramNamesInASharedBlockAndFreesIt)
{
    std::ofstream(m_dir.file("NAMED.ZNS")) << "y = 2\r\n";
    HWND editor = start_editor();
    ASSERT_NE(editor, 0);
    std::string path = m_dir.dos_file("NAMED.ZNS");
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 128);
    ASSERT_NE(block, 0);
    std::strcpy(static_cast<char*>(GlobalLock(block)), path.c_str());
    GlobalUnlock(block);
    SendMessage(editor, WM_COMMAND, 1525, MAKELONG(block, 0));
    EXPECT_TRUE(eventually([&] { return title_of(editor) == "Zendrel Compiler - " + path; })) << title_of(editor);
    EXPECT_EQ(GlobalSize(block), 0u) << "the editor freed the block";
}

// Without the system library the editor and the batch modes say so and end
// with 1. Without a screen no one could answer the editor's box, so its
// text goes to standard error as the batch mode's does, and the editor
// ends instead of waiting for ever.
TEST(EditorWithoutLibrary, SaysSoAndEndsWithANonzeroCode)
{
    TempDir dir;
    // Both of CODEWELL's program files: `codewell` hands the editor on to
    // `codewell_editor` beside it.
    std::string copy = dir.file("codewell");
    for (const char* program : {"codewell", "codewell_editor"}) {
        std::string path = dir.file(program);
        std::filesystem::copy_file(std::filesystem::path(program_path()).parent_path() / program, path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::ofstream(dir.file("A.ZNS")) << "x = 1\r\n";
    const struct { std::vector<std::string> arguments; const char* told; } cases[] = {
        {{}, "Zendrel Compiler: The system library Ferrovat.dll is missing or incomplete.\n"},
        {{dir.dos_file("A.ZNS"), "/C"}, "The system library is not available\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "editor" : "batch");
        int errors = -1;
        pid_t pid = start_program(copy, c.arguments, {}, nullptr, &errors);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(wait_for_exit(pid), 1);
        std::string text = read_all_and_close(errors);
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        EXPECT_FALSE(std::filesystem::exists(dir.file("A.ZNX")));
    }
}

// `codewell` alone opens no editor: it names the program file it misses and
// ends with 1.
TEST(EditorWithoutItsProgramFile, SaysSoAndEndsWithANonzeroCode)
{
    TempDir dir;
    std::string copy = dir.file("codewell");
    std::filesystem::copy_file(program_path(), copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    int errors = -1;
    pid_t pid = start_program(copy, {}, {}, nullptr, &errors);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_for_exit(pid), 1);
    std::string text = read_all_and_close(errors);
    EXPECT_NE(text.find("/codewell_editor cannot be started"), std::string::npos) << text;
}
