/*
 * Starts real programs with WinExec and checks what they receive, when the call returns and how
 * their end is noticed. The started launch_probe tells what it saw through files: the report
 * itself and others beside it ending in .done, .module and .window. A test reads them, or takes
 * their presence as a sign of how far the program has come. A result above 32 is also the
 * program's instance, which GetModuleUsage and started_program_state accept until and after its
 * end. The starter must keep dispatching its own messages while it waits.
 */
#include <windows.h>

#include "kernel/program_launch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include "support/dos_directory.h"
#include "support/temp_dir.h"

using testing_support::dos_path_of;
using testing_support::TempDir;

namespace {

std::vector<std::string> lines_of(const std::string& host)
{
    std::ifstream in(host);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool exists(const std::string& host)
{
    struct stat st;
    return stat(host.c_str(), &st) == 0;
}

// Gives up after 1000 rounds of 10 ms, about ten seconds. The last look catches a file made during
// the final sleep. It waits for the file to exist, not for its contents to be complete.
bool wait_for(const std::string& host)
{
    for (int i = 0; i < 1000 && !exists(host); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return exists(host);
}

// The number after "name=" in a report line, 0 when the line is not there.
unsigned reported(const std::vector<std::string>& lines, const std::string& name)
{
    for (const std::string& line : lines)
        if (line.starts_with(name + "="))
            return static_cast<unsigned>(std::stoul(line.substr(name.size() + 1)));
    return 0;
}

// Waits for a started program to end as a program of the system does: its
// own messages dispatched meanwhile. False when it has not ended within ten
// seconds.
bool dispatch_until_ended(HINSTANCE instance)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (GetModuleUsage(instance) != 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG msg;
        // PeekMessage does not block, so the usage count and the deadline are looked at again even
        // when no message comes.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return true;
}

// The timer procedure runs from DispatchMessage on the test's own thread, so a plain int is
// enough. The test that counts sets it to 0 first.
int s_ticks = 0;
void CALLBACK count_tick(HWND, UINT, UINT, DWORD) noexcept { ++s_ticks; }

} // namespace

TEST(ProgramLaunch, CommandLinesSplitAtBlanksWithQuotesGrouping)
{
    using Args = std::vector<std::string>;
    // Runs of blanks separate once, quotes may open in the middle of a word, so d"e f"g is the one
    // argument "de fg", and "" is an argument though it is empty.
    EXPECT_EQ(platform::split_command_line("  PROG.EXE  a \"b c\"  d\"e f\"g \"\" "),
              (Args{"PROG.EXE", "a", "b c", "de fg", ""}));
    EXPECT_EQ(platform::split_command_line(""), Args{});
    Args round{"x", "two words", ""};
    // Joining has to quote words with blanks and empty ones, or splitting would give back more or
    // fewer arguments.
    EXPECT_EQ(platform::split_command_line(platform::join_command_line(round)), round);
}

TEST(ProgramLaunch, StartsTheProgramWithItsArgumentsAndNoShell)
{
    testing_support::KeptDosDirectory kept;
    TempDir dir;
    ASSERT_EQ(_dos_chdir(dos_path_of(dir.path()).c_str()), 0u);
    std::string report = dir.file("report");
    // A shell would run the part after the semicolon and replace $HOME and the backquotes. They
    // must arrive letter by letter.
    std::string command = "LAUNCH_PROBE.EXE " + report + " wait \"two words\" ;echo $HOME `id` 'q'";
    auto started = std::chrono::steady_clock::now();
    UINT result = WinExec(command.c_str(), 7);
    auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_GT(result, 31u);
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_FALSE(exists(report + ".done")) << "WinExec returns once the program waits for messages";
    // The arguments come without their quotes, while the command line keeps them as written. The
    // directory reported is the DOS current directory set above.
    EXPECT_EQ(lines_of(report),
              (std::vector<std::string>{"two words", ";echo", "$HOME", "`id`", "'q'", "show=7", "dir=" + dir.path(),
                                        "command line=" + report + " wait \"two words\" ;echo $HOME `id` 'q'"}));
    // Waiting here keeps the temporary directory from going away while the probe still has a file
    // to write in it.
    EXPECT_TRUE(wait_for(report + ".done"));
}

TEST(ProgramLaunch, TheStartedProgramsFirstWaitInGetMessageEndsWinExec)
{
    TempDir dir;
    std::string report = dir.file("report");
    auto started = std::chrono::steady_clock::now();
    // The name is given in lower case and without .EXE, which must find the program too.
    EXPECT_GT(WinExec(("launch_probe " + report + " getmessage").c_str(), 1), 31u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(exists(report));
    EXPECT_FALSE(exists(report + ".done"));
    EXPECT_TRUE(wait_for(report + ".done"));
}

TEST(ProgramLaunch, AProgramStartedUnderAnotherNameIsThatProgram)
{
    TempDir dir;
    std::string report = dir.file("report");
    std::string probe = std::string(ZENDREL_BINARY_DIR) + "/bin/launch_probe";
    // The link gives the program a second name in another directory, so the name and the directory
    // reported below can be told apart.
    ASSERT_EQ(symlink(probe.c_str(), dir.file("renamed_probe").c_str()), 0);
    std::string command = dos_path_of(dir.file("RENAMED_PROBE.EXE")) + " " + report + " exit";
    ASSERT_GT(WinExec(command.c_str(), 1), 31u);
    std::ifstream in(report + ".module");
    // The extra parentheses keep this from being read as the declaration of a function.
    std::string module((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(module, dos_path_of(std::string(ZENDREL_BINARY_DIR) + "/bin/RENAMED_PROBE.EXE"))
        << "its own name, in the real file's directory";
}

TEST(ProgramLaunch, ReturnsWhenTheProgramEnds)
{
    TempDir dir;
    std::string report = dir.file("report");
    auto started = std::chrono::steady_clock::now();
    EXPECT_GT(WinExec(("launch_probe " + report + " exit").c_str(), 1), 31u);
    // The probe ends without waiting for messages, so its end is what must let WinExec return.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(exists(report));
}

TEST(ProgramLaunch, MissingProgramsAndDirectories)
{
    // The codes are those of DOS: 2 for a missing file, 3 for a missing directory, 11 for what is
    // no program format. A batch file gets 11, and an empty command counts as a missing file.
    EXPECT_EQ(WinExec("NOSUCHPROGRAM.EXE", 1), 2u);
    EXPECT_EQ(WinExec("C:\\NO\\SUCH\\DIR\\PROG.EXE", 1), 3u);
    EXPECT_EQ(WinExec("SETUP.BAT", 1), 11u);
    EXPECT_EQ(WinExec("", 1), 2u);
}

TEST(ProgramLaunch, WinExecGivesTheStartedProgramsInstanceWhichTellsWhenItEnds)
{
    TempDir dir;
    std::string report = dir.file("report");
    // The 3 is the status the probe is to end with, checked at the end of this test.
    UINT result = WinExec(("launch_probe " + report + " window 3").c_str(), SW_SHOWNORMAL);
    ASSERT_GT(result, 32u);
    auto instance = static_cast<HINSTANCE>(result);
    // Read without waiting: the probe writes this file before its first wait for messages, and
    // WinExec returns only then.
    std::vector<std::string> windows = lines_of(report + ".window");
    EXPECT_EQ(reported(windows, "instance"), result) << "its WinMain's hInstance";
    auto window = static_cast<HWND>(reported(windows, "window"));
    auto child = static_cast<HWND>(reported(windows, "child"));
    // A missing report line reads as 0, so this also catches a report without its window.
    ASSERT_NE(window, 0);
    EXPECT_EQ(GetWindowWord(window, GWW_HINSTANCE), instance);
    EXPECT_EQ(GetWindowWord(child, GWW_HINSTANCE), instance);
    EXPECT_EQ(GetModuleUsage(instance), 1);
    // No status the test expects, so a value that is never filled in shows.
    int status = -1;
    EXPECT_EQ(started_program_state(instance, &status), StartedProgram::Running);

    // It waits for a message from the starter, then ends with status 3.
    PostMessage(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(dispatch_until_ended(instance));
    EXPECT_EQ(started_program_state(instance, &status), StartedProgram::Ended);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(GetWindowWord(window, GWW_HINSTANCE), 0) << "its windows are gone";
    // An instance that belongs to no started program is Unknown, not Ended, and its usage is 0.
    EXPECT_EQ(started_program_state(0, &status), StartedProgram::Unknown);
    EXPECT_EQ(GetModuleUsage(0x7000), 0);
}

TEST(ProgramLaunch, WaitingForAProgramThatNeverWaitsForMessagesKeepsTheStartersMessagesFlowing)
{
    TempDir dir;
    std::string report = dir.file("report");
    s_ticks = 0;
    UINT timer = SetTimer(0, 0, 20, count_tick);
    // It lets go of WinExec at once and ends after 1.5 seconds of work.
    UINT result = WinExec(("plain_probe " + report + " 1500 5").c_str(), SW_SHOWNORMAL);
    ASSERT_GT(result, 32u);
    auto instance = static_cast<HINSTANCE>(result);
    // Its descriptors are closed and WinExec has returned, but the process still works: only its
    // real end may bring the count to 0.
    EXPECT_EQ(GetModuleUsage(instance), 1) << "it still works";
    ASSERT_TRUE(dispatch_until_ended(instance));
    KillTimer(0, timer);
    // In 1.5 seconds a 20 ms timer is due up to 75 times, but one tick is enough, so a slow
    // machine does not fail the test.
    EXPECT_GT(s_ticks, 0) << "the starter's timer ran while it waited";
    EXPECT_TRUE(exists(report)) << "it ended after its work";
    // The host hands out a child's exit status once, so it has to be kept for the second question.
    for (int read = 0; read < 2; ++read) {
        int status = -1;
        EXPECT_EQ(started_program_state(instance, &status), StartedProgram::Ended);
        EXPECT_EQ(status, 5);
    }
    UINT next = WinExec(("plain_probe " + report + " 0 0").c_str(), SW_SHOWNORMAL);
    EXPECT_GT(next, 32u);
    // The first program has ended by now, and its instance must still not be given to the next
    // one, or a late question about the first would be answered for the second.
    EXPECT_NE(next, result) << "each started program has an instance of its own";
}
