// The programs built from the runtime, started as real processes on the
// test's desktop: which application they open, when they end at once, the
// idle main window, and second instances.
#include <windows.h>

#include "desktop/window_registry.h"
#include "forms/forms.h"
#include "run_file.h"
#include "runtime_messages.h"
#include "shell/main_window.h"
#include "shell/runtime_state.h"
#include "shell/shell_resources.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "runtime/script/script_fixture.h"
#include "support/child_process.h"
#include "support/host_directory.h"
#include "support/temp_dir.h"
#include "support/virtual_screen.h"

using testing_support::start_program;
using testing_support::TempDir;

namespace {

using Clock = std::chrono::steady_clock;

std::string program(const char* name) { return std::string(ZENDREL_BINARY_DIR) + "/bin/" + name; }

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The exit code, or nothing when the program still runs after `limit`.
std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    auto end = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// The program's top-level window of the class once it is registered and
// its visibility is as asked; 0 when that does not happen in 10 seconds.
HWND wait_window(pid_t pid, const char* class_name, bool is_visible)
{
    auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
        for (const auto& w : platform::desktop::top_level_windows()) {
            if (w.pid == pid && w.class_name == class_name && w.is_visible == is_visible)
                return w.hwnd;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

std::string registered_title(HWND hwnd)
{
    for (const auto& w : platform::desktop::top_level_windows()) {
        if (w.hwnd == hwnd)
            return w.title;
    }
    return "";
}

bool has_window(pid_t pid)
{
    for (const auto& w : platform::desktop::top_level_windows()) {
        if (w.pid == pid)
            return true;
    }
    return false;
}

// Runs the tests' programs in a fresh current directory, where no default
// application lies. A window of the test's own joins it to the desktop, so
// that its messages reach the programs.
class ProgramStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(m_dir.path().c_str()), 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "ProgramStartTest";
        RegisterClass(&wc); // an earlier test of this process may have registered it
        ASSERT_NE(CreateWindow("ProgramStartTest", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
    }

    // ORDERS.ZNL in the current directory: one empty form captioned "Orders".
    bool write_orders_form()
    {
        create_runtime_heaps();
        screen_dpi_x = screen_dpi_y = 96;
        HGLOBAL record = new_form_record();
        if (LockedBlock<FormRecord> form(record); form)
            std::strcpy(form->caption, "Orders");
        char name[128] = {};
        std::strcpy(name, m_dir.dos_file("ORDERS.ZNL").c_str());
        bool is_saved = record && save_form_file(record, name) == 1;
        free_form_record(record);
        destroy_runtime_heaps();
        return is_saved;
    }

    testing_support::KeptHostDirectory m_kept_directory;
    TempDir m_dir;
};

// A menu template's items: flags, id (none for a popup) and text.
struct MenuItem {
    WORD flags;
    WORD id;
    std::string text;
    bool operator==(const MenuItem&) const = default;
};

std::vector<MenuItem> menu_items(const BYTE* bytes, DWORD size)
{
    std::vector<MenuItem> items;
    constexpr WORD popup = 0x0010;
    for (DWORD at = 4; at + 2 <= size;) {
        MenuItem item{static_cast<WORD>(bytes[at] | bytes[at + 1] << 8), 0, ""};
        at += 2;
        if (!(item.flags & popup) && at + 2 <= size) {
            item.id = static_cast<WORD>(bytes[at] | bytes[at + 1] << 8);
            at += 2;
        }
        for (; at < size && bytes[at]; ++at)
            item.text += static_cast<char>(bytes[at]);
        ++at;
        items.push_back(item);
    }
    return items;
}

} // namespace

TEST_F(ProgramStart, TheBuildersOpenTheirOwnRunFilesBesideThemAndStayWithTheirMainForms)
{
    // Their command lines name no application: under its own name each opens
    // its run file (QUERYPAD.ZNR, FORMLINK.ZNR), which the build puts beside
    // the program.
    const struct {
        const char* name;
        const char* caption;
    } builders[] = {{"querypad", "QUERYPAD"}, {"formlink", "Untitled.ZFD"}};
    for (const auto& builder : builders) {
        SCOPED_TRACE(builder.name);
        pid_t pid = start_program(program(builder.name), {"orders"});
        ASSERT_GT(pid, 0);
        HWND form = wait_window(pid, "ZneTst", true);
        ASSERT_NE(form, 0);
        EXPECT_EQ(registered_title(form), builder.caption);
        EXPECT_FALSE(wait_exit(pid, std::chrono::milliseconds(200))) << "the builder waits for its user";
        PostMessage(form, WM_CLOSE, 0, 0);
        EXPECT_EQ(wait_exit(pid), 0);
    }
}

TEST_F(ProgramStart, ABuilderWithoutItsRunFileEndsAtOnceAsAFailedRun)
{
    // A copy of the program in the empty current directory, where neither
    // FORMLINK.ZNR nor FORMLINK.ZNL lies beside it.
    std::filesystem::copy_file(program("formlink"), m_dir.file("formlink"));
    pid_t pid = start_program(m_dir.file("formlink"), {});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_exit(pid), 1);
}

TEST_F(ProgramStart, TheOutsideLibrariesClassesAreThereBeforeWinMainBegins)
{
    pid_t pid = start_program(program("runtime_instance_probe"), {"classes"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_exit(pid), 0) << "4: \"tbpic\" or \"ZNLOptionList\" was not registered";
}

TEST_F(ProgramStart, TheGenericRuntimeWithoutAnApplicationShowsItsMainWindowUntilExit)
{
    const struct {
        const char* how;
        UINT message;
        WPARAM wparam;
    } endings[] = {
        {"File Exit", WM_COMMAND, IDM_FILE_EXIT},
        {"ending the session", WM_EXIT_WINDOWS, 0},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.how);
        pid_t pid = start_program(program("zendrel"), {"missing", "/d"});
        ASSERT_GT(pid, 0);
        HWND main = wait_window(pid, "ZendrelRT", true);
        ASSERT_NE(main, 0);
        EXPECT_EQ(registered_title(main), "Zendrel");
        EXPECT_FALSE(wait_exit(pid, std::chrono::milliseconds(200))) << "the idle main window waits for the user";
        PostMessage(main, e.message, e.wparam, 0);
        EXPECT_EQ(wait_exit(pid), 0);
    }
}

TEST_F(ProgramStart, TheGenericRuntimeOpensTheFormFileItIsGivenAndEndsWithItsLastForm)
{
    ASSERT_TRUE(write_orders_form());
    pid_t pid = start_program(program("zendrel"), {"orders"});
    ASSERT_GT(pid, 0);
    HWND form = wait_window(pid, "ZneTst", true);
    ASSERT_NE(form, 0);
    EXPECT_EQ(registered_title(form), "Orders");
    EXPECT_NE(wait_window(pid, "ZendrelRT", false), 0) << "the main window stays hidden";
    PostMessage(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(wait_exit(pid), 0);
}

TEST_F(ProgramStart, OnAScreenTheGenericRuntimeEndsOnSigtermAndSigint)
{
    testing_support::VirtualScreen screen;
    if (screen.display().empty())
        GTEST_SKIP() << "no X server can be started here: " << screen.failure();
    ASSERT_TRUE(write_orders_form());
    for (int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        pid_t pid = start_program(program("zendrel"), {"orders"}, screen.environment());
        ASSERT_GT(pid, 0);
        HWND form = wait_window(pid, "ZneTst", true);
        ASSERT_NE(form, 0);
        // Answered once the runtime waits in its message loop, its start done.
        SendMessage(form, WM_NULL, 0, 0);
        kill(pid, number);
        // Well above what it takes (a tenth of a second or so, sanitized,
        // under load): a runtime that ignores the signal never ends.
        EXPECT_EQ(wait_exit(pid, std::chrono::seconds(2)), 0);
        EXPECT_FALSE(has_window(pid)) << "its windows left the desktop with it";
    }
}

// A script busy in a loop that waits for no message hears the first signal
// all the same: the session ends and the runtime with it, also when the
// loop waits now and then (the wait takes the signal) or calls procedures.
TEST_F(ProgramStart, ABusyScriptEndsWithTheSessionAtTheFirstSignal)
{
    std::ofstream(m_dir.file("BUSY.FRM")) << "caption \"Busy\"\nsize 200 100\nwindow-style 0x80CC0000\n"
                                             "object MenuItem 1 \"Main\"\nevents 1\naction \"SCRIPT\" \"\" \"\"\n";
    pid_t compiler = start_program(FORM_SOURCE_COMPILER, {"compile", m_dir.file("BUSY.FRM"), m_dir.file("BUSY.ZNL")});
    ASSERT_EQ(wait_exit(compiler, std::chrono::seconds(60)), 0);
    const struct {
        const char* name;
        const char* loop;
    } loops[] = {
        {"a loop of sums", " x = x + 1\n"},
        {"a loop of calls", " Work()\n"},
        {"a loop that waits", " DELAY(1)\n"},
    };
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.name);
        script_test::compile_script(m_dir, "BUSY",
                                    std::string("DECLARE SUB Main(e)\nDECLARE SUB Work()\nSUB Work()\n y = y + 1\nEND SUB\n"
                                                "SUB Main(e)\n SETTITLE(\"looping\")\n WHILE 1 = 1\n") +
                                        loop.loop + " WEND\nEND SUB\n");
        pid_t pid = start_program(program("zendrel"), {"busy"});
        ASSERT_GT(pid, 0);
        HWND form = wait_window(pid, "ZneTst", true);
        ASSERT_NE(form, 0);
        for (auto end = Clock::now() + std::chrono::seconds(10);
             registered_title(form) != "looping" && Clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(registered_title(form), "looping");
        kill(pid, SIGTERM);
        std::optional<int> status = wait_exit(pid, std::chrono::seconds(2));
        if (!status) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        EXPECT_EQ(status, 0);
    }
}

TEST(MainWindow, ItsClassCarriesTheFileMenu)
{
    HINSTANCE instance = GetModuleHandle(nullptr);
    ASSERT_EQ(register_main_window_class(instance, "ZendrelRT", "Zendrel"), 1);
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(instance, "ZendrelRT", &wc));
    EXPECT_STREQ(wc.lpszMenuName, "Zendrel");
    HRSRC found = FindResource(instance, wc.lpszMenuName, RT_MENU);
    ASSERT_NE(found, 0);
    HGLOBAL menu = LoadResource(instance, found);
    const auto* bytes = static_cast<const BYTE*>(LockResource(menu));
    std::vector<MenuItem> expected{
        {0x0090, 0, "&File"}, {0x0000, IDM_FILE_OPEN, "&Open..."}, {0x0000, 0, ""}, {0x0080, IDM_FILE_EXIT, "E&xit"}};
    EXPECT_EQ(menu_items(bytes, SizeofResource(instance, found)), expected);
    UnlockResource(menu);
    FreeResource(menu);
}

TEST_F(ProgramStart, ASecondInstanceThatIsNotAllowedBringsTheFirstStartFormUpAndEnds)
{
    pid_t first = start_program(program("runtime_instance_probe"), {"first"});
    ASSERT_GT(first, 0);
    HWND form = wait_window(first, "ProbeForm", false);
    ASSERT_NE(form, 0);
    pid_t second = start_program(program("runtime_instance_probe"), {"single"});
    ASSERT_GT(second, 0);
    EXPECT_EQ(wait_exit(second), 0);
    EXPECT_FALSE(has_window(second));
    EXPECT_EQ(wait_window(first, "ProbeForm", true), form);
    PostMessage(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(wait_exit(first), 0);
}

TEST_F(ProgramStart, ASecondInstanceThatIsAllowedRunsOnItsOwn)
{
    pid_t first = start_program(program("runtime_instance_probe"), {"first"});
    ASSERT_GT(first, 0);
    HWND form = wait_window(first, "ProbeForm", false);
    ASSERT_NE(form, 0);
    pid_t second = start_program(program("runtime_instance_probe"), {"multiple", "missing"});
    ASSERT_GT(second, 0);
    HWND main = wait_window(second, "ZendrelRT", true);
    ASSERT_NE(main, 0) << "the second instance registers its own classes";
    EXPECT_NE(wait_window(first, "ProbeForm", false), 0) << "the first start form stays as it was";
    PostMessage(main, WM_COMMAND, IDM_FILE_EXIT, 0);
    EXPECT_EQ(wait_exit(second), 0);
    PostMessage(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(wait_exit(first), 0);
}

// An application that cannot be opened is told, naming the file and what
// is wrong (with no screen, on standard error), and the runtime ends with 1:
// a file that is no run file, a run file whose start form is missing (a
// run file renamed: no member has its new base name), a damaged start
// form, and a name too long to open.
TEST_F(ProgramStart, AnApplicationThatDoesNotOpenIsToldAndEndsWithOne)
{
    std::ofstream(m_dir.file("NOTRUN.ZNR")) << "just some text";
    RunFileHeader header{};
    header.header_size = RUN_FILE_HEADER_SIZE;
    std::memcpy(header.signature, RUN_FILE_SIGNATURE, sizeof RUN_FILE_SIGNATURE);
    header.format = RUN_FILE_FORMAT_MEMBERS;
    header.extra_offset = -1;
    std::ofstream(m_dir.file("RENAMED.ZNR"), std::ios::binary).write(reinterpret_cast<const char*>(&header), sizeof header);
    std::ofstream(m_dir.file("DAMAGED.ZNL")) << "x";
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"notrun", m_dir.dos_file("NOTRUN.ZNR") + ": it is not a run file\n"},
        {"renamed", m_dir.dos_file("RENAMED.ZNR") + ": its start form RENAMED.ZNL cannot be opened\n"},
        // Without a screen no one would answer the box of the reason.
        {"damaged.znl", m_dir.dos_file("DAMAGED.ZNL") + ": the header is cut short (1 of 184 bytes)\n" +
                            m_dir.dos_file("DAMAGED.ZNL") + ": the form cannot be opened\n"},
        {std::string(100, 'L'), "The application file name is longer than 79 characters: it cannot be opened.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int errors = -1;
        pid_t pid = start_program(program("zendrel"), {c.name}, {}, nullptr, &errors);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(wait_exit(pid), 1);
        std::string text;
        char chunk[256];
        for (ssize_t n; (n = read(errors, chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<size_t>(n));
        close(errors);
        EXPECT_EQ(upper(text), upper(c.message));
    }
}
