// Debugging sessions as the debugger sees them: the generic runtime opens a
// form compiled by the form-source compiler, whose script CODEWELL's command
// line compiled as a debug build, with "/D", beside fake_debugger, a
// debugger program that answers as its command line scripts and writes down
// what the runtime tells it. Both are real programs on the test's desktop;
// the test drives the runtime by posting object actions to its form window
// and reads the results in the form's title.
//
// Every wait has a deadline, and every program started is killed and
// reaped at the end, so a fault fails the test instead of hanging it.
#include <windows.h>

#include "desktop/window_registry.h"
#include "runtime_messages.h"
#include "shell/shell_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/child_process.h"
#include "support/host_directory.h"
#include "support/orphan_watch.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The form every session opens: "Main" (index 0), the Edit Box "Result"
// (1), then one button per procedure of the script (2 to 6).
const char* const orders_form = R"(caption "Orders"
position 100 100
size 400 300
extent 400 300
window-style 0x00CF0000

object MenuItem 1 "Main"

object EditBox 2 "Result"
rect 10 10 200 30
style 105
style.window_style 0x40810080
)";

const char* const orders_buttons[] = {"Compute", "Mark", "ModalPart", "GoNext", "Popups"};
enum OrdersObject { result_box = 1, compute = 2, mark, modal_part, go_next, popups };

// The lines are numbered: the stops name them.
const char* const orders_script = "DECLARE SUB Compute(e)\n"                            // 1
                                  "DECLARE SUB Mark(e)\n"                               // 2
                                  "DECLARE SUB ModalPart(e)\n"                          // 3
                                  "DECLARE SUB GoNext(e)\n"                             // 4
                                  "DECLARE SUB Popups(e)\n"                             // 5
                                  "SUB Compute(e)\n"                                    // 6
                                  " v = 1\n"                                            // 7
                                  " v = v + 40\n"                                       // 8
                                  " x = SetText(\"Result\", STR$(v))\n"                 // 9
                                  " SETTITLE(\"Result \" + GetText$(\"Result\", 1, 1))\n"  // 10
                                  "END SUB\n"                                           // 11
                                  "SUB Mark(e)\n"                                       // 12
                                  " SETTITLE(\"Marked \" + GetText$(\"Result\", 1, 1))\n"  // 13
                                  "END SUB\n"                                           // 14
                                  "SUB ModalPart(e)\n"                                  // 15
                                  " a = 1\n"                                            // 16
                                  " MODALPOPUP(\"POP\")\n"                              // 17
                                  " b = 2\n"                                            // 18
                                  "END SUB\n"                                           // 19
                                  "SUB GoNext(e)\n"                                     // 20
                                  " CHAIN(\"NEXT\")\n"                                  // 21
                                  "END SUB\n"                                           // 22
                                  "SUB Popups(e)\n"                                     // 23
                                  " POPUP(\"PIN\")\n"                                   // 24
                                  " POPIN(\"Result\", \"PIN\")\n"                       // 25
                                  " x = PopupAtObject(\"PIN\")\n"                       // 26
                                  " x = PopupAtNamedObject(\"PIN\", \"Result\")\n"      // 27
                                  "END SUB\n";                                          // 28

std::string button(int id, const char* name, int top)
{
    return "\nobject Button " + std::to_string(id) + " \"" + name + "\"\nrect 10 " + std::to_string(top) +
           " 100 " + std::to_string(top + 20) + "\nevents 1\nflags 0x2\nstyle 105\nstyle.window_style 0x40010000\n" +
           "action \"" + name + "\" \"\" \"\"\ndata \"" + name + "\"\n";
}

// A form of one caption whose "Main" runs `on_open` when it opens (none: no
// action) and whose one button (index 1) runs `on_click`.
std::string small_form(const std::string& caption, const char* on_open, const char* on_click)
{
    std::string text = "caption \"" + caption + "\"\nposition 150 150\nsize 200 150\nextent 200 150\n"
                       "window-style 0x00CF0000\n\nobject MenuItem 1 \"Main\"\n";
    if (on_open)
        text += std::string("events 1\naction \"") + on_open + "\" \"\" \"\"\n";
    if (on_click)
        text += button(2, on_click, 10);
    return text;
}

std::string program(const char* name) { return std::string(ZENDREL_BINARY_DIR) + "/bin/" + name; }

// The exit status, or nothing when the program still runs after `limit`.
std::optional<int> wait_exit(pid_t pid, Clock::duration limit)
{
    auto end = Clock::now() + limit;
    int status = 0;
    do {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(5ms);
    } while (Clock::now() < end);
    return std::nullopt;
}

class DebuggerSession : public testing::Test {
protected:
    void SetUp() override
    {
        // The programs find the forms the scripts name in their current
        // directory.
        ASSERT_EQ(chdir(m_dir.path().c_str()), 0);
        // A window of the test's own joins it to the desktop.
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "DebuggerSessionTest";
        RegisterClass(&wc);
        ASSERT_NE(CreateWindow("DebuggerSessionTest", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
        std::string source = orders_form;
        for (int i = 0; i < static_cast<int>(std::size(orders_buttons)); ++i)
            source += button(3 + i, orders_buttons[i], 40 + 25 * i);
        form("ORDERS", source);
        script("ORDERS", orders_script, true);
    }
    void TearDown() override
    {
        m_orphans.dismiss();
        for (pid_t pid : m_children) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Runs a program to its end; its exit status (-1 when it did not end).
    int run_to_end(const std::string& path, const std::vector<std::string>& arguments)
    {
        pid_t pid = testing_support::start_program(path, arguments);
        if (pid < 0)
            return -1;
        std::optional<int> status = wait_exit(pid, 60s);
        if (!status) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        return status.value_or(-1);
    }
    void form(const std::string& name, const std::string& source)
    {
        std::ofstream(m_dir.file(name + ".FRM"), std::ios::binary) << source;
        ASSERT_EQ(run_to_end(FORM_SOURCE_COMPILER, {"compile", m_dir.file(name + ".FRM"), m_dir.file(name + ".ZNL")}), 0);
    }
    // Compiles NAME.ZNS with CODEWELL's command line, as a debug build ("/D")
    // or a release build ("/C").
    void script(const std::string& name, const std::string& source, bool debug)
    {
        std::ofstream(m_dir.file(name + ".ZNS"), std::ios::binary) << source;
        ASSERT_EQ(run_to_end(program("codewell"), {m_dir.dos_file(name + ".ZNS"), debug ? "/D" : "/C"}), 0);
    }

    pid_t start(const std::string& path, const std::vector<std::string>& arguments)
    {
        pid_t pid = testing_support::start_program(path, arguments);
        if (pid > 0) {
            m_children.push_back(pid);
            m_orphans.watch(pid);
        }
        return pid;
    }
    // The program's top-level window of the class, once it is registered
    // (and visible when asked); 0 after the deadline.
    static HWND wait_window(pid_t pid, const char* class_name, bool must_be_visible = false)
    {
        auto end = Clock::now() + 10s;
        do {
            for (const auto& w : platform::desktop::top_level_windows()) {
                if (w.pid == pid && w.class_name == class_name && (w.is_visible || !must_be_visible))
                    return w.hwnd;
            }
            std::this_thread::sleep_for(5ms);
        } while (Clock::now() < end);
        return 0;
    }
    void start_debugger(const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments{m_dir.file("DEBUGGER.LOG")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        m_debugger = start(FAKE_DEBUGGER, arguments);
        ASSERT_NE(wait_window(m_debugger, "CODEWELL"), 0);
    }
    // The runtime on ORDERS.ZNL (or another form); its start form window.
    HWND start_runtime(bool debug = true, const std::string& form_name = "ORDERS")
    {
        std::vector<std::string> arguments{m_dir.dos_file(form_name + ".ZNL")};
        if (debug)
            arguments.push_back("/D");
        m_runtime = start(program("zendrel"), arguments);
        return wait_window(m_runtime, "ZneTst", true);
    }
    // The exit status of a program the test started, which is then reaped.
    std::optional<int> wait_child_exit(pid_t pid, Clock::duration limit)
    {
        std::optional<int> status = wait_exit(pid, limit);
        if (status)
            m_children.erase(std::remove(m_children.begin(), m_children.end(), pid), m_children.end());
        return status;
    }
    void run_action(HWND form_window, int object_index)
    {
        ASSERT_TRUE(PostMessage(form_window, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(object_index), 1));
    }

    std::vector<std::string> log() const
    {
        std::ifstream in(m_dir.file("DEBUGGER.LOG"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The log once it holds `count` lines that begin with `start`; what it
    // holds at the deadline otherwise.
    std::vector<std::string> wait_log(const std::string& start, int count = 1) const
    {
        auto end = Clock::now() + 10s;
        std::vector<std::string> lines;
        do {
            lines = log();
            if (std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }) >=
                count)
                return lines;
            std::this_thread::sleep_for(5ms);
        } while (Clock::now() < end);
        ADD_FAILURE() << "the debugger never heard \"" << start << "\" " << count << " times: "
                      << testing::PrintToString(lines);
        return lines;
    }
    static std::string title(HWND hwnd)
    {
        for (const auto& w : platform::desktop::top_level_windows()) {
            if (w.hwnd == hwnd)
                return w.title;
        }
        return "";
    }
    // True once the window's title is `text`, before the limit.
    static bool wait_title(HWND hwnd, const std::string& text, Clock::duration limit = 10s)
    {
        auto end = Clock::now() + limit;
        do {
            if (title(hwnd) == text)
                return true;
            std::this_thread::sleep_for(5ms);
        } while (Clock::now() < end);
        return false;
    }

    testing_support::KeptHostDirectory m_kept_directory;
    testing_support::TempDir m_dir;
    testing_support::OrphanWatch m_orphans;
    std::vector<pid_t> m_children;
    pid_t m_runtime = -1;
    pid_t m_debugger = -1;
};

// The stops of a log: (source line, instruction index), and whether the
// debugger heard of a store just before each.
struct Stop {
    int line;
    int index;
    bool after_store;
};

// What the debugger wrote down of its own doing: a watched value or an
// action it posted.
bool is_annotation(const std::string& line)
{
    return line.rfind("value ", 0) == 0 || line.rfind("event ", 0) == 0;
}

std::vector<Stop> stops_of(const std::vector<std::string>& lines)
{
    std::vector<Stop> stops;
    std::string before;  // the notification before, annotations aside
    for (const std::string& l : lines) {
        if (is_annotation(l))
            continue;
        int line = 0, index = 0;
        if (std::sscanf(l.c_str(), "252 %d %d", &line, &index) == 2)
            stops.push_back({line, index, before == "254"});
        before = l;
    }
    return stops;
}

// True when every 254 is followed by a stop, annotations aside.
bool stores_come_before_stops(const std::vector<std::string>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "254")
            continue;
        size_t next = i + 1;
        while (next < lines.size() && is_annotation(lines[next]))
            ++next;
        if (next == lines.size() || lines[next].rfind("252 ", 0) != 0)
            return false;
    }
    return true;
}

// The position of the first line from `from` on that begins with `start`,
// or the size of the log.
size_t find_line(const std::vector<std::string>& lines, const std::string& start, size_t from = 0)
{
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].rfind(start, 0) == 0)
            return i;
    }
    return lines.size();
}

} // namespace

TEST_F(DebuggerSession, SteppingStopsInSourceOrderAndAChangedVariableIsUsedAfterwards)
{
    start_debugger({"stops=S", "watch=V", "poke=3:V=100"});
    HWND orders = start_runtime();
    ASSERT_NE(orders, 0);
    run_action(orders, compute);
    std::vector<std::string> lines = wait_log("258");
    SCOPED_TRACE(testing::PrintToString(lines));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "253 ORDERS.ZNX table");
    // A stop shows the statement that runs next.
    std::vector<Stop> stops = stops_of(lines);
    ASSERT_GE(stops.size(), 4u);
    const int expected_lines[] = {7, 8, 9, 10};
    for (size_t i = 0; i < std::size(expected_lines); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stops[i].line, expected_lines[i]);
        if (i > 0) {
            EXPECT_GT(stops[i].index, stops[i - 1].index);
        }
    }
    EXPECT_TRUE(stops[1].after_store && stops[2].after_store) << "the stops after v = 1 and v = v + 40";
    EXPECT_TRUE(stores_come_before_stops(lines));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "value V 1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "value V 41"), lines.end()) << "read while held, before the change";
    EXPECT_EQ(lines.back().rfind("258 0 ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back(), "258 0 0") << "the outermost run reports its last instruction";
    EXPECT_TRUE(wait_title(orders, "Result 100")) << "\"" << title(orders) << "\"";
}

TEST_F(DebuggerSession, GoStopsOnlyAtABreakpointSetWhileTheScriptWasHeld)
{
    start_debugger({"stops=G,G", "break=9"});
    HWND orders = start_runtime();
    ASSERT_NE(orders, 0);
    run_action(orders, compute);
    std::vector<std::string> lines = wait_log("258");
    std::vector<Stop> stops = stops_of(lines);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].line, 7) << "the session's first run steps";
    EXPECT_EQ(stops[1].line, 9) << "then Go stops at the breakpoint only, though it was set after the run began";
    EXPECT_TRUE(wait_title(orders, "Result 41"));
}

TEST_F(DebuggerSession, StopRunsTheScriptToItsEndWithoutFurtherStops)
{
    start_debugger({"stops=X"});
    HWND orders = start_runtime();
    ASSERT_NE(orders, 0);
    run_action(orders, compute);
    std::vector<std::string> lines = wait_log("258");
    EXPECT_EQ(stops_of(lines).size(), 1u);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "262") << "without its line table the run waits for Continue at its end";
    EXPECT_EQ(lines.back().rfind("258 1 ", 0), 0u) << lines.back();
    EXPECT_TRUE(wait_title(orders, "Result 41"));
}

TEST_F(DebuggerSession, AModuleWithoutDebugInformationRunsThroughAndWaitsForContinueAtItsEnd)
{
    start_debugger({"stops=S", "absent=ORDERS.ZNX"});
    HWND orders = start_runtime();
    ASSERT_NE(orders, 0);
    run_action(orders, compute);
    std::vector<std::string> lines = wait_log("258");
    EXPECT_EQ(lines, (std::vector<std::string>{"253 ORDERS.ZNX none", "262", lines.back()}));
    EXPECT_EQ(lines.back().rfind("258 1 ", 0), 0u) << lines.back();
    EXPECT_TRUE(wait_title(orders, "Result 41"));
}

TEST_F(DebuggerSession, ModalPopupHandsTheQueueOverAndTakesTheCallerBack)
{
    form("POP", small_form("Pop", "PopOpen", nullptr));
    script("POP", "DECLARE SUB PopOpen(e)\nSUB PopOpen(e)\n x = SetVal(\"Opened\", 1)\nEND SUB\n", false);
    // At the first stop the debugger posts Mark's action, which waits in the
    // queue.
    start_debugger({"stops=E3+S,S"});
    HWND orders = start_runtime();
    ASSERT_NE(orders, 0);
    run_action(orders, modal_part);
    std::vector<std::string> lines = wait_log("258 2 ");
    HWND pop = wait_window(m_runtime, "ZneTst", true);
    for (const auto& w : platform::desktop::top_level_windows()) {
        if (w.pid == m_runtime && w.title == "Pop")
            pop = w.hwnd;
    }
    ASSERT_NE(pop, orders);
    EXPECT_EQ(title(orders), "Marked ") << "the queued call ran before the popup opened";
    PostMessage(pop, WM_SYSCOMMAND, SC_CLOSE, 0);
    lines = wait_log("258 0 ", 2);

    // Posted notifications keep their order; a sent one (253, 260) may pass
    // posted ones that still wait in the debugger's queue. A stop shows the
    // statement that runs next, MODALPOPUP's own line being no statement of
    // its own.
    SCOPED_TRACE(testing::PrintToString(lines));
    size_t first_stop = find_line(lines, "252 16 ");
    size_t leaves = find_line(lines, "262", first_stop);
    size_t replay_stop = find_line(lines, "252 14 ", leaves);
    size_t replay_end = find_line(lines, "258 0 0", replay_stop);
    size_t popup_start = find_line(lines, "253 POP.ZNX none");
    size_t popup_leaves = find_line(lines, "262", std::max(replay_end, popup_start));
    size_t popup_end = find_line(lines, "258 2 ", popup_leaves);
    size_t closed = find_line(lines, "261", popup_end);
    size_t resumed = find_line(lines, "260 ORDERS.ZNX table", popup_end);
    size_t next_stop = find_line(lines, "252 19 ", std::max(closed, resumed));
    size_t end = find_line(lines, "258 0 ", next_stop);
    ASSERT_LT(end, lines.size()) << "the queued call ran at the hand-over, the popup's run ended with status 2, "
                                    "and the caller went on stepping after the popup closed";
    EXPECT_LT(popup_start, popup_leaves) << "the popup's own run has no line table";
    EXPECT_NE(lines[end], "258 0 0") << "the caller's run is the outermost";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "253 ORDERS.ZNX table"), 2) << "the caller and the replay";
}

TEST_F(DebuggerSession, ChainHandsOverAndTheChainedFormRunsItsEventsAtOnce)
{
    form("NEXT", small_form("Next", nullptr, "Hello"));
    script("NEXT", "DECLARE SUB Hello(e)\nSUB Hello(e)\n SETTITLE(\"Hello\")\nEND SUB\n", true);
    start_debugger({"stops=S"});
    HWND orders = start_runtime();
    ASSERT_NE(orders, 0);
    run_action(orders, go_next);
    ASSERT_TRUE(wait_title(orders, "Next"));
    std::vector<std::string> lines = wait_log("258");
    ASSERT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "253 ORDERS.ZNX table");
    EXPECT_EQ(lines[2].rfind("252 ", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), (std::vector<std::string>{"262", "258 0 0"}))
        << "CHAIN leaves the debugged code first and ends the run at depth 0";

    run_action(orders, 1);
    EXPECT_TRUE(wait_title(orders, "Hello"));
    lines = wait_log("258", 2);
    EXPECT_EQ(find_line(lines, "253 NEXT.ZNX table"), 5u) << testing::PrintToString(lines);
    EXPECT_NE(lines.back(), "258 0 0") << "a run of its own, not one that waited in the queue";
}

TEST_F(DebuggerSession, PopupsLeaveTheDebuggedCodeAfterTheyOpen)
{
    form("PIN", small_form("Pin", nullptr, nullptr));
    start_debugger({"stops=X"});
    HWND orders = start_runtime();
    ASSERT_NE(orders, 0);
    run_action(orders, popups);
    std::vector<std::string> lines = wait_log("258");
    SCOPED_TRACE(testing::PrintToString(lines));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "253 ORDERS.ZNX table");
    size_t stop = find_line(lines, "252 ");
    ASSERT_LT(stop, lines.size());
    EXPECT_EQ(std::count(lines.begin(), lines.begin() + stop, "262"), 0) << "dropped at the first stop";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + stop + 1, lines.end() - 1), std::vector<std::string>(5, "262"))
        << "POPUP, POPIN, the two built-ins, and the end without a line table";
    EXPECT_EQ(lines.back().rfind("258 1 ", 0), 0u);
}

TEST_F(DebuggerSession, ADebuggerThatDiesLetsTheHeldScriptFinishAndLaterEventsRunAtOnce)
{
    // At the first stop the debugger posts Mark's action, which waits in the
    // queue, and never answers.
    start_debugger({"stops=E3+H"});
    HWND orders = start_runtime();
    ASSERT_NE(orders, 0);
    run_action(orders, compute);
    wait_log("event 3");
    kill(m_debugger, SIGKILL);
    ASSERT_TRUE(wait_child_exit(m_debugger, 5s).has_value());
    auto killed = Clock::now();
    EXPECT_TRUE(wait_title(orders, "Marked 41", 1s))
        << "the held script and then the queued call ran within a second: " << title(orders);
    EXPECT_LT(Clock::now() - killed, 1s);
    run_action(orders, compute);
    EXPECT_TRUE(wait_title(orders, "Result 4141", 1s)) << title(orders);
}

TEST_F(DebuggerSession, WithoutADebuggerTheRuntimeRunsAsWithoutDebuggingAndEndsNormally)
{
    HWND orders = start_runtime();
    ASSERT_NE(orders, 0);
    run_action(orders, compute);
    EXPECT_TRUE(wait_title(orders, "Result 41"));
    PostMessage(orders, WM_CLOSE, 0, 0);
    EXPECT_EQ(wait_child_exit(m_runtime, 10s), std::optional<int>(0));
}

TEST_F(DebuggerSession, DebuggingEndsAndASecondSessionAttachesAndSteps)
{
    start_debugger({"stops=S"});
    HWND orders = start_runtime();
    ASSERT_NE(orders, 0);
    HWND runtime = wait_window(m_runtime, "ZendrelRT");
    run_action(orders, compute);
    size_t first_session = wait_log("258").size();

    PostMessage(runtime, WM_COMMAND, IDM_DEBUG_ENDS, 0);
    run_action(orders, mark);
    ASSERT_TRUE(wait_title(orders, "Marked 41"));
    EXPECT_EQ(log().size(), first_session) << "outside debug mode the debugger hears nothing";

    PostMessage(runtime, WM_COMMAND, IDM_DEBUG_BEGINS, 0);
    run_action(orders, compute);
    std::vector<std::string> lines = wait_log("258", 2);
    ASSERT_GT(lines.size(), first_session);
    EXPECT_EQ(lines[first_session], "253 ORDERS.ZNX table");
    EXPECT_GE(stops_of(lines).size(), 8u) << "the second session steps too: " << testing::PrintToString(lines);
    // SetText inserts at the caret: the second result follows the first.
    EXPECT_TRUE(wait_title(orders, "Result 4141")) << title(orders);
}
