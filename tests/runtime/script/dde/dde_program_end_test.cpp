// A runtime that the session's end (SIGTERM) ends with its forms
// open terminates its conversations as closing its last form does, and a
// partner that keeps silent does not hold it.
#include "dde_fixture.h"

#include "desktop/window_registry.h"
#include "runtime/script/script_fixture.h"
#include "support/child_process.h"

#include <algorithm>
#include <csignal>

// Runs the runtime as a child process beside two partners, one that answers and one that is
// silent, has its script open a conversation with each, then sends SIGTERM. The window title is
// set after both initiates have returned, so the kill has to wait for it. The exit code and the
// time taken are checked first, then the partners' own records.
TEST_F(DdeTest, TheSessionsEndTerminatesTheConversationsWithoutWaitingForASilentPartner)
{
    start("excel");
    start("winword", {"/silent:1"});
    // The stream is a temporary, closed at the end of this statement, so the compiler started next
    // finds the whole file.
    std::ofstream(dir.file("TALK.FRM")) << "caption \"Talk\"\nsize 200 100\nwindow-style 0x80CC0000\n"
                                           "object MenuItem 1 \"Main\"\nevents 1\naction \"SCRIPT\" \"\" \"\"\n";
    pid_t compiler = testing_support::start_program(FORM_SOURCE_COMPILER,
                                                    {"compile", dir.file("TALK.FRM"), dir.file("TALK.ZNL")});
    ASSERT_EQ(testing_support::wait_for_exit(compiler, 60), 0);
    script_test::compile_script(dir, "TALK",
                                "DECLARE SUB Main(e)\nSUB Main(e)\n"
                                " s = DdeInitiate(\"Excel\", \"\")\n t = DdeInitiate(\"Winword\", \"\")\n"
                                " SETTITLE(\"talking\")\nEND SUB\n");
    pid_t runtime = testing_support::start_program(std::string(ZENDREL_BINARY_DIR) + "/bin/zendrel",
                                                   {dir.file("TALK.ZNL")});
    // A pid of 0 or -1 must not reach the kill below, which would then signal many processes
    // instead of one child.
    ASSERT_GT(runtime, 0);
    ASSERT_TRUE(pump_until([&] {
        for (const auto& w : platform::desktop::top_level_windows())
            if (w.pid == runtime && w.title == "talking")
                return true;
        return false;
    }));
    DWORD start_time = GetTickCount();
    kill(runtime, SIGTERM);
    EXPECT_EQ(testing_support::wait_for_exit(runtime, 10), 0);
    EXPECT_LT(GetTickCount() - start_time, 3000u) << "the silent partner is not waited for long";
    auto has_line = [](const std::string& path, const std::string& line) {
        std::vector<std::string> lines = dde_testing::record_lines(path);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // The partners write their records in their own time, so the files are read again until both
    // lines have appeared.
    EXPECT_TRUE(pump_until([&] {
        return has_line(dir.file("record0.txt"), "TERMINATE System") &&
               has_line(dir.file("record1.txt"), "UNANSWERED System " + std::to_string(WM_DDE_TERMINATE));
    })) << "both partners were told";
}
