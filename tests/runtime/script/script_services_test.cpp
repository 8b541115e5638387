// The services scripts call: the program's timer table, directory
// operations, copies that never damage what they replace, the delay's
// message rules and the environment.
#include "script/script_services.h"

#include "run_fixture.h"
#include "runtime_messages.h"
#include "shell/shell.h"
#include "support/dos_directory.h"
#include "support/temp_dir.h"
#include "win/kernel_files.h"
#include "win/kernel_system.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

std::vector<UINT> delivered;
bool nested_delay_returned_at_once = false;

LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message >= WM_USER && message < WM_USER + 10) {
        delivered.push_back(message);
        if (message == WM_USER + 5) {
            DWORD start = GetTickCount();
            delay(window, 2000);
            nested_delay_returned_at_once = GetTickCount() - start < 1000;
        }
        return 0;
    }
    return DefWindowProc(window, message, wparam, lparam);
}

HWND make_window()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = recording_proc;
        wc.lpszClassName = "SvcTst";
        registered = RegisterClass(&wc) != 0;
    }
    return CreateWindow("SvcTst", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
}

std::string contents(const std::string& host)
{
    std::ifstream in(host, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void file_with(const std::string& host, const std::string& bytes)
{
    std::ofstream(host, std::ios::binary) << bytes;
}

bool file_time(const std::string& dos, WORD* date, WORD* time)
{
    HFILE file = _lopen(dos.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return false;
    bool ok = get_file_time(file, date, time) == 0;
    _lclose(file);
    return ok;
}

TEST(ScriptTimers, IdsAreProgramWideAndOnlyTheOwnerStopsThem)
{
    HWND first = make_window();
    HWND second = make_window();
    EXPECT_EQ(set_script_timer(first, BuiltinCode::TimerStart, 1000), 1);
    EXPECT_EQ(set_script_timer(second, BuiltinCode::TimerStart, 1000), 2);
    EXPECT_EQ(set_script_timer(second, BuiltinCode::TimerStop, 1), 0) << "slot 1 belongs to the first form";
    EXPECT_EQ(set_script_timer(first, BuiltinCode::GetVal, 1000), 0);
    EXPECT_NE(set_script_timer(first, BuiltinCode::TimerStop, 1), 0);
    EXPECT_EQ(set_script_timer(first, BuiltinCode::TimerStop, 1), 0) << "already stopped";

    // A closed form's timers are freed and their ids given out again.
    kill_window_timers(second);
    for (int id = 1; id <= script_timer_count; ++id)
        EXPECT_EQ(set_script_timer(first, BuiltinCode::TimerStart, 1000), id);
    EXPECT_EQ(set_script_timer(second, BuiltinCode::TimerStart, 1000), 0) << "a ninth timer";
    kill_window_timers(first);
    EXPECT_EQ(set_script_timer(second, BuiltinCode::TimerStart, 1000), 1);
    kill_window_timers(second);
}

TEST(ScriptFileOperations, DirectoriesFilesAndTheCurrentDirectoryOfADrive)
{
    TempDir dir;
    char text[256] = "x";
    std::string sub = dir.dos_file("SUB");
    EXPECT_EQ(file_system_operation(0, BuiltinCode::MkDir, sub.c_str(), text), 1);
    EXPECT_EQ(file_system_operation(0, BuiltinCode::MkDir, sub.c_str(), text), 0) << "it exists";
    ASSERT_EQ(file_system_operation(0, BuiltinCode::ChDir, sub.c_str(), text), 1);

    std::string expected = testing_support::dos_path_of(dir.path()) + "\\SUB";
    for (const char* drive : {"c", "C:\\other", ""}) {
        ASSERT_EQ(file_system_operation(0, BuiltinCode::CurDir, drive, text), 1) << drive;
        EXPECT_EQ(std::string(text), expected) << drive;
    }
    ASSERT_EQ(file_system_operation(0, BuiltinCode::ChDir, "C:\\", text), 1);
    ASSERT_EQ(file_system_operation(0, BuiltinCode::CurDir, "c", text), 1);
    EXPECT_STREQ(text, "C:\\");
    EXPECT_EQ(file_system_operation(0, BuiltinCode::CurDir, "?", text), 0);
    EXPECT_STREQ(text, "");

    file_with(dir.file("SUB/A.TXT"), "a");
    char renamed[256];
    std::snprintf(renamed, sizeof renamed, "%s", dir.dos_file("SUB/B.TXT").c_str());
    EXPECT_EQ(file_system_operation(0, BuiltinCode::RenameFile, dir.dos_file("SUB/A.TXT").c_str(), renamed), 1);
    EXPECT_EQ(file_system_operation(0, BuiltinCode::RmDir, sub.c_str(), text), 0) << "not empty";
    EXPECT_EQ(file_system_operation(0, BuiltinCode::Kill, renamed, text), 1);
    EXPECT_EQ(file_system_operation(0, BuiltinCode::Kill, renamed, text), 0) << "already gone";
    EXPECT_EQ(file_system_operation(0, BuiltinCode::RmDir, sub.c_str(), text), 1);
    EXPECT_EQ(file_system_operation(0, BuiltinCode::Shell, sub.c_str(), text), 0);
}

// Scripts name files in the Windows character set, the host in UTF-8: a
// directory, a copy, a rename and a deletion with accented letters reach the
// host names that the same texts open, and the current directory comes back
// in the script's letters.
TEST(ScriptFileOperations, NamesWithAccentedLettersReachTheirHostFiles)
{
    TempDir dir;
    char text[256] = "";
    std::string base = testing_support::dos_path_of(dir.path());
    std::string sub = base + "\\Donn\xE9" "es";
    ASSERT_EQ(file_system_operation(0, BuiltinCode::MkDir, sub.c_str(), text), 1);
    struct stat made{};
    EXPECT_EQ(stat(dir.file("Donn\xC3\xA9" "es").c_str(), &made), 0) << "the host directory is named in UTF-8";
    ASSERT_EQ(file_system_operation(0, BuiltinCode::ChDir, sub.c_str(), text), 1);
    ASSERT_EQ(file_system_operation(0, BuiltinCode::CurDir, "", text), 1);
    EXPECT_EQ(std::string(text), sub);

    file_with(dir.file("plain.txt"), "words");
    std::string copy = sub + "\\Na\xEFve.txt";
    ASSERT_EQ(copy_file((base + "\\plain.txt").c_str(), copy.c_str()), 0);
    EXPECT_EQ(contents(dir.file("Donn\xC3\xA9" "es/Na\xC3\xAFve.txt")), "words");
    char renamed[256];
    std::snprintf(renamed, sizeof renamed, "%s\\R\xE9sum\xE9.txt", sub.c_str());
    ASSERT_EQ(file_system_operation(0, BuiltinCode::RenameFile, copy.c_str(), renamed), 1);
    EXPECT_EQ(contents(dir.file("Donn\xC3\xA9" "es/R\xC3\xA9sum\xC3\xA9.txt")), "words");
    EXPECT_EQ(file_system_operation(0, BuiltinCode::Kill, renamed, text), 1);
    ASSERT_EQ(file_system_operation(0, BuiltinCode::ChDir, base.c_str(), text), 1);
    EXPECT_EQ(file_system_operation(0, BuiltinCode::RmDir, sub.c_str(), text), 1) << "empty: no temporary left in it";
}

TEST(ScriptCopy, KeepsDateAndTimeAndNeverDamagesTheDestination)
{
    TempDir dir;
    std::string bytes(150000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    file_with(dir.file("SRC.BIN"), bytes);
    HFILE source = _lopen(dir.dos_file("SRC.BIN").c_str(), OF_READWRITE);
    ASSERT_NE(source, HFILE_ERROR);
    ASSERT_EQ(set_file_time(source, 0x2A21, 0x6000), 0);
    _lclose(source);

    file_with(dir.file("DST.BIN"), "old");
    ASSERT_EQ(copy_file(dir.dos_file("SRC.BIN").c_str(), dir.dos_file("DST.BIN").c_str()), 0);
    EXPECT_EQ(contents(dir.file("DST.BIN")), bytes);
    WORD date = 0;
    WORD time = 0;
    ASSERT_TRUE(file_time(dir.dos_file("DST.BIN"), &date, &time));
    EXPECT_EQ(date, 0x2A21);
    EXPECT_EQ(time, 0x6000);

    // Onto itself: unchanged.
    ASSERT_EQ(copy_file(dir.dos_file("SRC.BIN").c_str(), dir.dos_file("SRC.BIN").c_str()), 0);
    EXPECT_EQ(contents(dir.file("SRC.BIN")), bytes);

    // A missing source leaves the destination as it was.
    file_with(dir.file("KEEP.TXT"), "keep");
    EXPECT_EQ(copy_file(dir.dos_file("NONE.BIN").c_str(), dir.dos_file("KEEP.TXT").c_str()), -1);
    EXPECT_EQ(contents(dir.file("KEEP.TXT")), "keep");
    EXPECT_EQ(copy_file(dir.dos_file("SRC.BIN").c_str(), dir.dos_file("NODIR/X.BIN").c_str()), -1);

    // The rest of an open file from its position.
    HFILE open = _lopen(dir.dos_file("SRC.BIN").c_str(), OF_READ);
    ASSERT_EQ(_llseek(open, 100000, 0), 100000);
    EXPECT_EQ(copy_open_file(open, dir.dos_file("REST.BIN").c_str()), 0);
    _lclose(open);
    EXPECT_EQ(contents(dir.file("REST.BIN")), bytes.substr(100000));
    EXPECT_EQ(copy_open_file(-1, dir.dos_file("REST.BIN").c_str()), -1);
}

// The copy's temporary file beside the destination takes a name nothing
// holds: a link under the first name, even one leading nowhere, is passed
// over, so that a link someone put into a shared directory never has the
// copy written where it leads.
TEST(ScriptCopy, TheTemporaryFileNeverGoesThroughALink)
{
    TempDir dir, elsewhere;
    file_with(dir.file("SRC.BIN"), "bytes");
    std::string planted = elsewhere.file("planted");
    ASSERT_EQ(symlink(planted.c_str(), dir.file("~CPY0000.TMP").c_str()), 0);
    ASSERT_EQ(copy_file(dir.dos_file("SRC.BIN").c_str(), dir.dos_file("DST.BIN").c_str()), 0);
    EXPECT_EQ(contents(dir.file("DST.BIN")), "bytes");
    struct stat st;
    EXPECT_NE(lstat(planted.c_str(), &st), 0) << "nothing written where the link leads";
    EXPECT_EQ(lstat(dir.file("~CPY0000.TMP").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays as it was";
}

TEST(ScriptDelay, DropsCloseAndChainMessagesAndDispatchesAtMostOneForZero)
{
    HWND window = make_window();
    delivered.clear();
    PostMessage(window, WM_DESTROY, 0, 0);
    PostMessage(window, WM_CHAIN_FORM, 0, 0);
    PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(window, WM_USER + 2, 0, 0);
    delay(window, 0);
    EXPECT_EQ(delivered, std::vector<UINT>{WM_USER + 1});
    EXPECT_TRUE(IsWindow(window)) << "the dropped WM_DESTROY did not reach the window";

    // Longer delays run every message; a delay inside returns at once.
    PostMessage(window, WM_USER + 5, 0, 0);
    DWORD start = GetTickCount();
    delay(window, 50);
    EXPECT_GE(GetTickCount() - start, 50u);
    EXPECT_EQ(delivered, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 5}));
    EXPECT_TRUE(nested_delay_returned_at_once);
}

TEST(ScriptDelay, QuitEndsTheDelayAndStaysPosted)
{
    HWND window = make_window();
    PostQuitMessage(7);
    DWORD start = GetTickCount();
    delay(window, 5000);
    EXPECT_LT(GetTickCount() - start, 2000u);
    MSG msg;
    EXPECT_EQ(GetMessage(&msg, 0, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 7u);
}

DWORD timer_fired_at = 0;

void CALLBACK note_timer(HWND, UINT, UINT, DWORD) noexcept
{
    if (!timer_fired_at)
        timer_fired_at = GetTickCount();
}

double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The delay sleeps between messages: it takes little of the processor, yet
// a timer that comes due during it still runs on time.
TEST(ScriptDelay, WaitsForMessagesWithoutSpinning)
{
    HWND window = make_window();
    timer_fired_at = 0;
    // The margins are wide, so that a busy machine that is slow to wake the
    // test cannot fail it: a delay that spins takes the whole second, and a
    // wait that a timer does not end runs it at the delay's end.
    DWORD start = GetTickCount();
    ASSERT_NE(SetTimer(window, 3, 100, note_timer), 0u);
    double busy = thread_seconds();
    delay(window, 1000);
    busy = thread_seconds() - busy;
    KillTimer(window, 3);
    EXPECT_GE(GetTickCount() - start, 1000u);
    EXPECT_LT(busy, 0.3) << "seconds of processor time in a 1 s delay";
    ASSERT_NE(timer_fired_at, 0u) << "the window's timer ran during the delay";
    EXPECT_LT(timer_fired_at - start, 700u);
}

// The program's DOS environment is made from the host's at its first use,
// which may come in any test of the process: the names the tests read are
// set before the tests run.
[[maybe_unused]] const bool s_environment_is_set = setenv("ZSVC_Path", "C:\\TOOLS;C:\\BIN", 1) == 0 &&
                                                   setenv("ZSVC_EMPTY", "", 1) == 0 &&
                                                   setenv("ZSVC_HOME", "here", 1) == 0;

TEST(ScriptEnvironment, ByNameInAnyCaseAndTheJoinedNames)
{
    char value[256];
    EXPECT_EQ(get_environment("zsvc_path", value, sizeof value), 1);
    EXPECT_STREQ(value, "C:\\TOOLS;C:\\BIN");
    EXPECT_EQ(get_environment("ZSVC_EMPTY", value, sizeof value), 1);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(get_environment("ZSVC_NONE", value, sizeof value), 0);
    EXPECT_STREQ(value, "");

    std::vector<char> all(65536);
    ASSERT_EQ(get_environment("", all.data(), all.size()), 1);
    std::string joined = ";" + std::string(all.data()) + ";";
    EXPECT_NE(joined.find(";ZSVC_Path;"), std::string::npos);
    EXPECT_NE(joined.find(";ZSVC_EMPTY;"), std::string::npos);
    EXPECT_EQ(joined.find(";;"), std::string::npos) << "no empty names, no trailing separator";
    EXPECT_EQ(joined.find('='), std::string::npos);
}

TEST(ScriptServicesInScripts, BuiltinsReachTheServices)
{
    testing_support::KeptDosDirectory kept;
    TempDir dir;
    file_with(dir.file("A.TXT"), "copied");
    std::string a = dir.dos_file("A.TXT");
    std::string b = dir.dos_file("B.TXT");
    std::string d = dir.dos_file("D");
    script_test::Outcome out = script_test::run_main(
        dir, " m = MkDir(\"" + d + "\")\n"
             " c = ChDir(\"" + d + "\")\n"
             " d$ = CurDir$(\"c\")\n"
             " e$ = ENVIRON$(\"zsvc_home\")\n"
             " f = FileCopy(\"" + a + "\", \"" + b + "\")\n"
             " g = FileCopy(\"" + dir.dos_file("NONE") + "\", \"" + b + "\")\n"
             " k = Kill(\"" + a + "\")\n"
             " r = DiskFree(\"c\")\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("M"), 1);
    EXPECT_EQ(out.long_of("C"), 1);
    EXPECT_EQ(out.string_of("D$"), testing_support::dos_path_of(dir.path()) + "\\D");
    EXPECT_EQ(out.string_of("E$"), "here");
    EXPECT_EQ(out.long_of("F"), 1) << "1 on success";
    EXPECT_EQ(out.long_of("G"), 0);
    EXPECT_EQ(out.long_of("K"), 1);
    EXPECT_GT(out.long_of("R"), 0);
    EXPECT_EQ(contents(dir.file("B.TXT")), "copied");
}

// FindFile$ gives the full path in the script's letters: the path it
// finds opens again.
TEST(ScriptServicesInScripts, FindFileGivesAPathThatOpens)
{
    TempDir dir;
    file_with(dir.file("Caf\xC3\xA9.txt"), "x");
    std::string name = testing_support::dos_path_of(dir.path()) + "\\CAF\xC9.TXT";
    script_test::Outcome out = script_test::run_main(
        dir, " p$ = FindFile$(\"" + name + "\")\n"
             " h = FileOpen(p$, 0)\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.string_of("P$"), testing_support::dos_path_of(dir.path()) + "\\Caf\xE9.txt");
    EXPECT_GT(out.long_of("H"), 0);
}

} // namespace
