// Debug sessions of the editor in this process with the generic runtime as
// a second program that the editor starts: PROG.ZNS with an include file,
// compiled as a debug build, under the form PROG.ZNL, whose Main runs Start
// when the form opens and whose button runs Again. The two programs speak
// only through the test's desktop; every wait has a deadline, and a runtime
// left over is killed and reaped.
#include "debug_session_fixture.h"

#include <cstdio>

TEST_F(DebugSession, TraceStepStartsTheRuntimeAndMovesFromStatementToStatement)
{
    WriteProfileString("Codewell", "Zendrel", "");
    // The path dialog, which an empty setting opens, is answered with the
    // runtime beside the program.
    UINT timer = SetTimer(0, 0, 5, [](HWND, UINT, UINT, DWORD) {
        HWND box = GetActiveWindow();
        if (!GetDlgItem(box, IDC_PATH_EDIT))
            return;
        SetDlgItemText(box, IDC_PATH_EDIT, "ZENDREL.EXE");
        SendMessage(box, WM_COMMAND, IDOK, 0);
    });
    debug_command(IDM_TRACE_STEP);
    KillTimer(0, timer);
    char setting[64] = "";
    GetProfileString("Codewell", "Zendrel", "", setting, sizeof setting);
    EXPECT_STREQ(setting, "ZENDREL.EXE") << "the confirmed path is kept";
    ASSERT_TRUE(wait_stop(5)) << margin();
    EXPECT_TRUE(g_editor.debug.is_runtime_in_script);

    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(6));
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(8)) << "the comment line holds no statement";
    debug_command(IDM_TRACE_STEP);
    // The first stop in the include file, at its SUB line, shows that file
    // and steps on to the statement that follows.
    ASSERT_TRUE(wait_stop(3, true)) << testing::PrintToString(marked('>'));
    EXPECT_EQ(source_text().substr(0, 21), "DECLARE SUB Helper(n)");

    answer({IDOK});
    debug_command(IDM_GO);
    ASSERT_TRUE(wait_script_end());
    EXPECT_EQ(caption(), titled_caption("PROG.ZNS")) << "the main source is shown again";

    size_t boxes_before = boxes().size();
    debug_command(IDM_TRACE_STEP);
    pump();
    EXPECT_EQ(boxes().size(), boxes_before);
    EXPECT_TRUE(marked('>').empty()) << "outside a script a step does nothing";

    ASSERT_TRUE(PostMessage(g_editor.debug.runtime_form, WM_RUN_OBJECT_ACTION, again_button, 1));
    ASSERT_TRUE(wait_stop(12)) << "a second run stops again";

    // Stop drops the line table: the runtime asks to go on after the code it
    // can no longer hold, and then ends the script.
    HINSTANCE runtime = g_editor.debug.runtime_instance;
    answer({IDOK, IDOK});
    command(IDM_STOP_DEBUGGING);
    ASSERT_TRUE(wait_until([] { return !g_editor.debug.is_debugging; })) << "the script ran to its end";
    EXPECT_EQ(box_texts().back(), "Script Terminated Normally !");
    EXPECT_TRUE(wait_until([&] { return GetModuleUsage(runtime) == 0; })) << "the runtime's form closed and it ended";
    EXPECT_TRUE(marked('>').empty());
}

namespace {

// Runs the command whose dialog comes up, does `in` in it and ends it with
// `button`.
void in_dialog(const std::function<void()>& command, const std::function<void(HWND)>& in, int button)
{
    testing_support::while_dialog_runs(
        [&] {
            command();
            return 0;
        },
        [&](HWND dialog) {
            in(dialog);
            SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
}

void add_breakpoint(HWND dialog, const char* line)
{
    SetDlgItemText(dialog, IDC_BREAK_LOCATION, line);
    SendMessage(dialog, WM_COMMAND, IDC_BREAK_ADD, 0);
}

void choose_module_file(HWND dialog, const char* name)
{
    HWND files = GetDlgItem(dialog, IDC_MODULE_FILES);
    LRESULT index = SendMessage(files, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), pointer_to_lparam(name));
    SendMessage(files, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(dialog, WM_COMMAND, IDC_MODULE_FILES, MAKELPARAM(files, CBN_SELCHANGE));
}

} // namespace

// Without a runtime path the user is asked for one: a path that starts
// nothing ends the attempt with the reason and is not kept; one that starts
// the runtime is written back to WIN.INI.
TEST_F(DebugSession, AMissingRuntimePathIsAskedForAndKeptOnceTheRuntimeStarts)
{
    auto kept_path = [] {
        char path[256] = "";
        GetProfileString("Codewell", "Zendrel", "?", path, sizeof path);
        return std::string(path);
    };
    auto answer_path = [&](const char* typed) {
        in_dialog([&] { debug_command(IDM_TRACE_STEP); },
                  [&](HWND dialog) {
                      EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_PATH_CURRENT)), kept_path());
                      SetDlgItemText(dialog, IDC_PATH_EDIT, typed);
                  },
                  IDOK);
    };
    WriteProfileString("Codewell", "Zendrel", "");
    answer({IDOK});
    answer_path("NOPE.EXE");
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Can't find ZENDREL.EXE"});
    EXPECT_FALSE(g_editor.debug.is_debugging);
    EXPECT_EQ(kept_path(), "");

    answer_path("ZENDREL.EXE");
    ASSERT_TRUE(wait_stop(5));
    EXPECT_EQ(kept_path(), "ZENDREL.EXE");
    answer({IDOK, IDOK});
    command(IDM_STOP_DEBUGGING);
    EXPECT_TRUE(wait_until([] { return !g_editor.debug.is_debugging; }));
}

TEST_F(DebugSession, BreakpointsSetOneBitPerLineAndGoStopsAtThem)
{
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(5));

    answer({IDOK});
    in_dialog([&] { command(IDM_BREAKPOINT); },
              [](HWND dialog) {
                  char preset[8] = "";
                  GetDlgItemText(dialog, IDC_BREAK_LOCATION, preset, sizeof preset);
                  EXPECT_STREQ(preset, "1") << "the caret's line";
                  for (const char* line : {"9", "9", "7"})
                      add_breakpoint(dialog, line);
                  EXPECT_EQ(testing_support::list_box_items(dialog, IDC_BREAK_LIST),
                            (std::vector<std::string>{"9 @PROG.ZNS", "9 @PROG.ZNS", "7 @PROG.ZNS"}));
              },
              IDOK);
    EXPECT_TRUE(has_box("7 is a invalid break point")) << "a comment holds no statement";
    std::vector<LineEntry> set = breakpoint_entries();
    ASSERT_EQ(set.size(), 1u) << "two entries of one line set one bit";
    EXPECT_EQ(set[0].line, 9);
    EXPECT_EQ(set[0].source_file, 0);
    EXPECT_EQ(marked('@'), std::vector<int>{9});
    EXPECT_EQ(marked('>'), std::vector<int>{5}) << "the stop stays marked";

    in_dialog([&] { command(IDM_OPEN_INC); }, [](HWND dialog) { choose_module_file(dialog, "HELP.INC"); }, IDOK);
    ASSERT_EQ(caption(), titled_caption("HELP.INC"));
    in_dialog([&] { command(IDM_BREAKPOINT); },
              [](HWND dialog) {
                  EXPECT_EQ(testing_support::list_box_items(dialog, IDC_BREAK_LIST),
                            (std::vector<std::string>{"9 @PROG.ZNS", "9 @PROG.ZNS"}));
                  add_breakpoint(dialog, "3");
              },
              IDOK);
    EXPECT_EQ(marked('@'), std::vector<int>{3}) << "the include file's own breakpoint";
    EXPECT_EQ(breakpoint_entries().size(), 2u);
    in_dialog([&] { command(IDM_OPEN_INC); }, [](HWND dialog) { choose_module_file(dialog, "PROG.ZNS"); }, IDOK);
    ASSERT_EQ(caption(), titled_caption("PROG.ZNS"));

    debug_command(IDM_GO);
    ASSERT_TRUE(wait_stop(3, true)) << "the breakpoint at the include file's line 3 stops before it runs";

    in_dialog([&] { command(IDM_BREAKPOINT); },
              [](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDC_BREAK_CLEAR_ALL, 0); }, IDOK);
    EXPECT_TRUE(breakpoint_entries().empty()) << "OK with an empty list clears every bit";
    EXPECT_TRUE(marked('@').empty());
    answer({IDOK});
    debug_command(IDM_GO);
    EXPECT_TRUE(wait_script_end()) << "nothing stops the script any more";
}

// A stop in an include file that can no longer be opened says so and marks
// no line of the source shown in its place.
TEST_F(DebugSession, AStopInAnIncludeFileThatIsGoneMarksNoLineOfTheSourceShown)
{
    ASSERT_EQ(std::remove(m_dir.file("HELP.INC").c_str()), 0);
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(5));
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(6));
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(8));
    size_t boxes_before = boxes().size();
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_until([&] { return boxes().size() > boxes_before; }));
    EXPECT_EQ(box_texts()[boxes_before].rfind("Cannot open ", 0), 0u) << box_texts()[boxes_before];
    EXPECT_TRUE(marked('>').empty()) << testing::PrintToString(marked('>'));
    EXPECT_EQ(caption(), titled_caption("PROG.ZNS"));

    answer({IDOK});
    debug_command(IDM_GO);
    EXPECT_TRUE(wait_script_end());
}

// A script that ends while the main source is shown leaves no stop mark
// behind; its breakpoints stay marked.
TEST_F(DebugSession, TheEndOfAScriptTakesItsStopMarkAway)
{
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(5));
    in_dialog([&] { command(IDM_BREAKPOINT); }, [](HWND dialog) { add_breakpoint(dialog, "13"); }, IDOK);
    answer({IDOK});
    debug_command(IDM_GO);
    ASSERT_TRUE(wait_script_end());
    EXPECT_TRUE(marked('>').empty()) << margin();
    EXPECT_EQ(marked('@'), std::vector<int>{13});

    ASSERT_TRUE(PostMessage(g_editor.debug.runtime_form, WM_RUN_OBJECT_ACTION, again_button, 1));
    ASSERT_TRUE(wait_stop(12));
    answer({IDOK});
    debug_command(IDM_GO);
    ASSERT_TRUE(wait_stop(13)) << "the next run stops at the breakpoint";
}

TEST_F(DebugSession, ClosingWaitsForTheSessionAndAnotherRuntimeIsLeftAlone)
{
    pid_t other = testing_support::start_program(std::string(ZENDREL_BINARY_DIR) + "/bin/zendrel",
                                                 {m_dir.dos_file("PROG.ZNL")});
    ASSERT_GT(other, 0);
    m_orphans.watch(other);
    HWND other_main = 0;
    ASSERT_TRUE(wait_until([&] {
        for (const auto& w : platform::desktop::top_level_windows())
            if (w.pid == other && w.class_name == "ZendrelRT")
                other_main = w.hwnd;
        return other_main != 0;
    }));

    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(5));
    EXPECT_NE(g_editor.debug.runtime_main, other_main) << "the runtime just started is driven";
    EXPECT_NE(pid_of(g_editor.debug.runtime_main), other);

    HINSTANCE first = g_editor.debug.runtime_instance;
    answer({IDNO});
    PostMessage(g_editor.debug.runtime_form, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wait_until([&] { return has_box("Do you want to stop debugging ?"); }));
    pump();
    EXPECT_TRUE(IsWindow(g_editor.debug.runtime_form)) << "No keeps the runtime's form";
    EXPECT_TRUE(g_editor.debug.is_debugging);

    answer({IDOK});
    SendMessage(m_frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(box_texts().back(), "Please Stop Debugging First !");
    EXPECT_TRUE(IsWindow(m_frame));

    // A runtime killed while it holds a script: Stop ends the session at
    // once, and the next Trace Step starts a new runtime.
    kill_runtime(first);
    command(IDM_STOP_DEBUGGING);
    ASSERT_TRUE(wait_until([] { return !g_editor.debug.is_debugging; }));
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(5));
    EXPECT_NE(g_editor.debug.runtime_instance, first);

    // Killed again, the editor closes.
    kill_runtime(g_editor.debug.runtime_instance);
    SendMessage(m_frame, WM_CLOSE, 0, 0);
    pump();
    EXPECT_FALSE(IsWindow(m_frame));

    EXPECT_TRUE(IsWindow(other_main)) << "the other runtime was never closed";
    kill(other, SIGKILL);
    testing_support::wait_for_exit(other);
}

TEST_F(DebugSession, NotificationsWithBadValuesAreIgnored)
{
    command(IDM_BEGIN_DEBUGGING);
    ASSERT_TRUE(g_editor.debug.is_debugging);
    auto name_block = [](DWORD size, const std::string& text) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size);
        auto* at = static_cast<char*>(GlobalLock(block));
        std::memcpy(at, text.data(), std::min<size_t>(size, text.size()));
        GlobalUnlock(block);
        return block;
    };
    auto enter = [&](HGLOBAL block) {
        return SendMessage(m_frame, WM_COMMAND, static_cast<WPARAM>(DebugNotification::module_entered),
                           MAKELPARAM(block, 0));
    };
    std::string module = g_editor.debug.module_file;
    HGLOBAL unterminated = name_block(128, std::string(128, 'A'));
    HGLOBAL small = name_block(16, module.substr(0, 15));
    HGLOBAL good = name_block(128, module);
    EXPECT_EQ(enter(0x7777), 0) << "no such block";
    EXPECT_EQ(enter(unterminated), 0) << "no NUL within 128 bytes";
    EXPECT_EQ(enter(small), 0) << "a block smaller than a name block";
    EXPECT_FALSE(g_editor.debug.is_runtime_in_script) << "ignored, so no script runs";
    HGLOBAL table = debugged_module(0)->tables.line_table;
    EXPECT_EQ(enter(good), static_cast<LRESULT>(table)) << "a good name gets the module's line table";

    int count = debugged_module(0)->tables.instruction_count;
    auto stop_at = [&](int instruction) {
        SendMessage(m_frame, WM_COMMAND, static_cast<WPARAM>(DebugNotification::stopped),
                    MAKELPARAM(1, static_cast<WORD>(instruction)));
        return g_editor.debug.stopped_line;
    };
    EXPECT_EQ(stop_at(count), 0) << "an instruction beyond the line table";
    auto* entries = static_cast<LineEntry*>(GlobalLock(table));
    int first_statement = 0;  // of the main source, which is shown
    while (!(entries[first_statement].flags & line_statement_mark) || entries[first_statement].source_file != 0)
        ++first_statement;
    uint8_t file = entries[first_statement].source_file;
    entries[first_statement].source_file = 200;
    GlobalUnlock(table);
    EXPECT_EQ(stop_at(first_statement), 0) << "a file beyond the file table";
    static_cast<LineEntry*>(GlobalLock(table))[first_statement].source_file = file;
    GlobalUnlock(table);
    EXPECT_GT(stop_at(first_statement), 0) << "a good stop is shown";
    for (HGLOBAL block : {unterminated, small, good})
        GlobalFree(block);
}

TEST_F(DebugSession, ACommandLineTooLongIsRefusedNotCut)
{
    std::string path = "C:\\" + std::string(170, 'D') + "\\ZENDREL.EXE";
    EXPECT_EQ(launch_program(path.c_str(), "", SW_SHOWNORMAL), -2);
    WriteProfileString("Codewell", "Zendrel", path.c_str());
    answer({IDOK});
    command(IDM_TRACE_STEP);
    EXPECT_EQ(box_texts().back(), "Can't execute ZENDREL.EXE");
    EXPECT_FALSE(g_editor.debug.is_debugging);
    EXPECT_TRUE(g_editor.debug.is_runtime_to_start);
}

namespace {

// A loop that ends only when a debugger changes its variable.
const char* const looping_program = "$INCLUDE: \"HELP.INC\"\n" // 1
                                    "DECLARE SUB Start(e)\n"   // 2
                                    "DECLARE SUB Again(e)\n"   // 3
                                    "SUB Start(e)\n"           // 4
                                    " running = 1\n"           // 5
                                    " a = 1\n"                 // 6
                                    " WHILE running = 1\n"     // 7
                                    "  a = 1 - a\n"            // 8
                                    " WEND\n"                  // 9
                                    "END SUB\n"                // 10
                                    "SUB Again(e)\n"           // 11
                                    "END SUB\n";               // 12

class LoopingSession : public DebugSession {
protected:
    void SetUp() override
    {
        m_program = looping_program;
        DebugSession::SetUp();
    }
};

} // namespace

// Go without breakpoints lets the script run at full speed; a breakpoint
// set while it loops stops it there all the same.
TEST_F(LoopingSession, ABreakpointSetWhileGoRunsStopsTheLoop)
{
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(5));
    answer({IDOK});  // a script that ended instead fails the test, not hangs it
    debug_command(IDM_GO);
    wait_until([] { return false; }, 300ms);
    EXPECT_EQ(marked('>'), std::vector<int>{5}) << "no stop while it runs";

    in_dialog([&] { command(IDM_BREAKPOINT); }, [](HWND dialog) { add_breakpoint(dialog, "9"); }, IDOK);
    ASSERT_TRUE(wait_stop(9)) << margin();

    in_dialog([&] { command(IDM_MODIFY_VARIABLE); },
              [](HWND dialog) {
                  SetDlgItemText(dialog, IDC_MODIFY_NAME, "running");
                  SetDlgItemText(dialog, IDC_MODIFY_VALUE, "0");
              },
              IDOK);
    in_dialog([&] { command(IDM_BREAKPOINT); },
              [](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDC_BREAK_CLEAR_ALL, 0); }, IDOK);
    answer({IDOK});
    debug_command(IDM_GO);
    EXPECT_TRUE(wait_script_end()) << "the changed variable ends the loop";
}

// While Go runs the loop without stopping, the runtime still answers what
// the editor sends it: Trace Step holds the loop at its next statement, and
// Stop Debugging lets it run on until a changed variable ends it.
TEST_F(LoopingSession, TheRuntimeAnswersStepAndStopWhileGoRuns)
{
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(5));
    debug_command(IDM_GO);
    wait_until([] { return false; }, 300ms);
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_until([&] {
        std::vector<int> at = marked('>');
        return at == std::vector<int>{7} || at == std::vector<int>{9};
    })) << margin();

    HINSTANCE runtime = g_editor.debug.runtime_instance;
    debug_command(IDM_GO);
    wait_until([] { return false; }, 300ms);
    answer({IDOK, IDOK});
    command(IDM_STOP_DEBUGGING);
    EXPECT_TRUE(g_editor.debug.is_debugging) << "the loop still runs";
    in_dialog([&] { command(IDM_MODIFY_VARIABLE); },
              [](HWND dialog) {
                  SetDlgItemText(dialog, IDC_MODIFY_NAME, "running");
                  SetDlgItemText(dialog, IDC_MODIFY_VALUE, "0");
              },
              IDOK);
    ASSERT_TRUE(wait_until([] { return !g_editor.debug.is_debugging; })) << "the script ran to its end";
    EXPECT_EQ(box_texts().back(), "Script Terminated Normally !");
    EXPECT_TRUE(wait_until([&] { return GetModuleUsage(runtime) == 0; })) << "the runtime's form closed and it ended";
}

namespace {

// A script longer than the source window: lines 4 to 120 hold statements.
std::string long_program()
{
    std::string text = "DECLARE SUB Start(e)\nDECLARE SUB Again(e)\nSUB Start(e)\n";
    for (int line = 4; line <= 120; ++line)
        text += " a = a + 1\n";
    return text + "END SUB\nSUB Again(e)\nEND SUB\n";
}
const std::string s_long_program = long_program();

class LongSession : public DebugSession {
protected:
    void SetUp() override
    {
        m_program = s_long_program.c_str();
        DebugSession::SetUp();
    }
    static int first_visible(HWND edit) { return static_cast<int>(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); }
};

} // namespace

// The margin's lines stand beside the source's however the source scrolled:
// to show a stop, not at all for a stop already in view, or by a key.
TEST_F(LongSession, TheMarginScrollsWithTheSource)
{
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(4));
    in_dialog([&] { command(IDM_BREAKPOINT); }, [](HWND dialog) { add_breakpoint(dialog, "100"); }, IDOK);
    debug_command(IDM_GO);
    ASSERT_TRUE(wait_stop(100));
    ASSERT_GT(first_visible(g_editor.source), 0) << "the stop was scrolled into view";
    EXPECT_EQ(first_visible(g_editor.margin), first_visible(g_editor.source));

    int shown_from = first_visible(g_editor.source);
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(101));
    EXPECT_EQ(first_visible(g_editor.source), shown_from) << "a stop in view scrolls nothing";
    EXPECT_EQ(first_visible(g_editor.margin), shown_from);

    SetFocus(g_editor.source);
    platform::inject_key(VK_NEXT, true);
    platform::inject_key(VK_NEXT, false);
    pump();
    EXPECT_NE(first_visible(g_editor.source), shown_from) << "the caret's page came into view";
    EXPECT_EQ(first_visible(g_editor.margin), first_visible(g_editor.source));

    in_dialog([&] { command(IDM_BREAKPOINT); },
              [](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDC_BREAK_CLEAR_ALL, 0); }, IDOK);
    answer({IDOK});
    debug_command(IDM_GO);
    EXPECT_TRUE(wait_script_end());
}

// The accelerators follow the menu's state however long ago a popup last
// dropped down: while debugging F4 opens no Replace box over the read-only
// source and F7 compiles nothing.
TEST_F(DebugSession, TheKeysOfGrayedCommandsDoNothing)
{
    auto press = [&](BYTE key) {
        SetFocus(g_editor.source);
        platform::inject_key(key, true);
        platform::inject_key(key, false);
        pump();
    };
    press(VK_F4);
    ASSERT_NE(g_editor.search_box, 0) << "Replace outside a session";
    SendMessage(g_editor.search_box, WM_COMMAND, IDCANCEL, 0);
    pump();
    ASSERT_EQ(g_editor.search_box, 0);

    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(5));
    std::string source = source_text();
    std::string module = read("PROG.ZNX");
    size_t boxes_before = boxes().size();
    press(VK_F4);
    EXPECT_EQ(g_editor.search_box, 0);
    press(VK_F7);
    EXPECT_EQ(read("PROG.ZNX"), module);
    EXPECT_EQ(boxes().size(), boxes_before);
    EXPECT_EQ(source_text(), source);
    EXPECT_FALSE(g_editor.is_modified);

    answer({IDOK});
    debug_command(IDM_GO);
    EXPECT_TRUE(wait_script_end());
}

namespace {

const char* const tour_program = "DECLARE FUNCTION Twice%(v%)\n" // 1
                                 "DECLARE SUB Start(e)\n"        // 2
                                 "DECLARE SUB Again(e)\n"        // 3
                                 "FUNCTION Twice%(v%)\n"         // 4
                                 " Twice% = v% * 2\n"            // 5
                                 "END FUNCTION\n"                // 6
                                 "SUB Start(e)\n"                // 7
                                 " i = 0\n"                      // 8
                                 " WHILE i < 2\n"                // 9
                                 "  i = i + 1\n"                 // 10
                                 "  j = i\n"                     // 11
                                 " WEND\n"                       // 12
                                 " IF i = 2 THEN\n"              // 13
                                 "  k = 5\n"                     // 14
                                 "  k = 6\n"                     // 15
                                 " END IF\n"                     // 16
                                 " FOR n = 1 TO 2\n"             // 17
                                 "  m = n\n"                     // 18
                                 " NEXT n\n"                     // 19
                                 " e% = Twice%(3)\n"             // 20
                                 " z = LEN(\"abc\")\n"           // 21
                                 " z = 9\n"                      // 22
                                 "END SUB\n"                     // 23
                                 "SUB Again(e)\n"                // 24
                                 "END SUB\n";                    // 25

class TourSession : public DebugSession {
protected:
    void SetUp() override
    {
        m_program = tour_program;
        DebugSession::SetUp();
    }
};

} // namespace

// Trace Step from the first statement to the end shows each stop the line
// table holds, where each stop shows the statement that runs next: the
// stop before a test (WHILE, IF, FOR) shows the test's line, and a body
// that the test enters stops before its first statement; a closing line
// (WEND, END IF) has its stop, NEXT two (after the body and after the
// increment), and the jump back shows the FOR line; END SUB and END
// FUNCTION stop twice; a function called in a statement shows that
// statement before the call and after it.
TEST_F(TourSession, TraceStepShowsEveryStopOfLoopsConditionsAndCalls)
{
    debug_command(IDM_TRACE_STEP);
    std::vector<int> shown;
    int last_instruction = -1;
    for (int step = 0; step < 60; ++step) {
        ASSERT_TRUE(wait_until([&] {
            return (g_editor.debug.stopped_line && g_editor.debug.stopped_instruction != last_instruction) ||
                   has_box("Script Terminated Normally !");
        })) << testing::PrintToString(shown);
        if (has_box("Script Terminated Normally !"))
            break;
        last_instruction = g_editor.debug.stopped_instruction;
        shown.push_back(g_editor.debug.stopped_line);
        answer({IDOK});
        debug_command(IDM_TRACE_STEP);
    }
    EXPECT_EQ(shown, (std::vector<int>{8,  9,  10, 11, 12, 9,  10, 11, 12, 9, 13, 14, 15, 16, 17, 18, 19,
                                       19, 17, 18, 19, 19, 17, 20, 5,  6,  6, 20, 21, 22, 23, 23}));
}

namespace {

const char* const counting_include = "DECLARE FUNCTION Dbl%(v%)\n" // 1
                                     "DECLARE SUB Bump(n%)\n"      // 2
                                     "FUNCTION Dbl%(v%)\n"         // 3
                                     " w% = v% + 1\n"              // 4
                                     " Dbl% = w% * 2\n"            // 5
                                     "END FUNCTION\n"              // 6
                                     "SUB Bump(n%)\n"              // 7
                                     " n% = n% + 1\n"              // 8
                                     "END SUB\n";                  // 9
const char* const calling_program = "$INCLUDE: \"HELP.INC\"\n"     // 1
                                    "DECLARE SUB Start(e)\n"       // 2
                                    "DECLARE SUB Again(e)\n"       // 3
                                    "SUB Start(e)\n"               // 4
                                    " a% = 1\n"                    // 5
                                    " b% = 1 + Dbl%(a%)\n"         // 6
                                    " CALL Bump(a%)\n"             // 7
                                    " z = 9\n"                     // 8
                                    "END SUB\n"                    // 9
                                    "SUB Again(e)\n"               // 10
                                    "END SUB\n";                   // 11

class IncludeCallSession : public DebugSession {
protected:
    void SetUp() override
    {
        m_program = calling_program;
        m_include = counting_include;
        DebugSession::SetUp();
    }
};

} // namespace

// Stepping into the include file shows each of its statements: a function
// called inside an expression stops first at its first statement, a SUB
// called by CALL at its SUB line, from which the editor steps on by itself;
// back in the main source the stop shows the caller's line, and after a
// CALL the statement that follows, before they run.
TEST_F(IncludeCallSession, TraceStepShowsEveryStatementOfTheIncludeFileAndBack)
{
    debug_command(IDM_TRACE_STEP);
    const std::string main_source = titled_caption("PROG.ZNS");
    const std::string include = titled_caption("HELP.INC");
    auto is_head = [&] { return caption() == include && g_editor.debug.stopped_line == 7; };
    std::vector<std::string> shown;
    int last_instruction = -1;
    for (int step = 0; step < 30; ++step) {
        ASSERT_TRUE(wait_until([&] {
            return (g_editor.debug.stopped_line && g_editor.debug.stopped_instruction != last_instruction && !is_head()) ||
                   has_box("Script Terminated Normally !");
        })) << testing::PrintToString(shown);
        if (has_box("Script Terminated Normally !"))
            break;
        last_instruction = g_editor.debug.stopped_instruction;
        ASSERT_EQ(marked('>'), std::vector<int>{g_editor.debug.stopped_line});
        shown.push_back((caption() == main_source ? "" : caption() == include ? "INC " : "? ") +
                        std::to_string(g_editor.debug.stopped_line));
        answer({IDOK});
        debug_command(IDM_TRACE_STEP);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "6", "INC 4", "INC 5", "INC 6", "INC 6", "6", "7", "INC 8",
                                               "INC 9", "INC 9", "8", "9", "9"}));
}

namespace {

// 30,005 lines, most of them empty: three bytes of margin a line would
// not fit the 64 KB the margin's control holds.
std::string tall_program()
{
    std::string text = "DECLARE SUB Start(e)\nDECLARE SUB Again(e)\nSUB Start(e)\n a = 1\n";
    text += std::string(29995, '\n');
    return text + " a = a + 1\n a = a + 2\nEND SUB\nSUB Again(e)\nEND SUB\n";
}
const std::string s_tall_program = tall_program();

class TallSession : public DebugSession {
protected:
    void SetUp() override
    {
        m_program = s_tall_program.c_str();
        DebugSession::SetUp();
    }
};

} // namespace

// The margin of a source of more lines than it holds at three bytes a line
// still marks the stops and breakpoints beside their lines, far down too.
TEST_F(TallSession, TheMarginOfASourceOfThirtyThousandLinesMarksItsStops)
{
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(4)) << testing::PrintToString(marked('>'));
    in_dialog([&] { command(IDM_BREAKPOINT); }, [](HWND dialog) { add_breakpoint(dialog, "30001"); }, IDOK);
    EXPECT_EQ(marked('@'), std::vector<int>{30001});
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(30000)) << testing::PrintToString(marked('>'));
    EXPECT_EQ(marked('@'), std::vector<int>{30001});
    std::string shown = margin();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n') + 1, SendMessage(g_editor.source, EM_GETLINECOUNT, 0, 0))
        << "a margin line beside each line of the source";
    in_dialog([&] { command(IDM_BREAKPOINT); },
              [](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDC_BREAK_CLEAR_ALL, 0); }, IDOK);
    answer({IDOK});
    debug_command(IDM_GO);
    EXPECT_TRUE(wait_script_end());
}

namespace {

// A store far past the variables that the runtime refuses, ending the run.
const char* const faulting_program = "DECLARE SUB Start(e)\n" // 1
                                     "DECLARE SUB Again(e)\n" // 2
                                     "DIM t(3)\n"             // 3
                                     "SUB Start(e)\n"         // 4
                                     " k = 3000000\n"         // 5
                                     " t(k) = 1\n"            // 6
                                     " k = 2\n"               // 7
                                     "END SUB\n"              // 8
                                     "SUB Again(e)\n"         // 9
                                     " b = 5\n"               // 10
                                     "END SUB\n";             // 11

class FaultingSession : public DebugSession {
protected:
    void SetUp() override
    {
        m_program = faulting_program;
        DebugSession::SetUp();
    }
};

} // namespace

// A script that the runtime ends with a fault has not terminated normally:
// the runtime tells the fault, the editor says nothing of a normal end, and
// the session goes on for the next script.
TEST_F(FaultingSession, AScriptEndedByAFaultIsNotToldAsEndedNormally)
{
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(5));
    answer({IDOK}); // a box that says otherwise is answered, and fails the test below
    debug_command(IDM_GO);
    ASSERT_TRUE(wait_until([] { return !g_editor.debug.is_runtime_in_script; }));
    wait_until([] { return false; }, 200ms);
    EXPECT_FALSE(has_box("Script Terminated Normally !"));
    EXPECT_TRUE(marked('>').empty()) << margin();
    EXPECT_TRUE(g_editor.debug.is_debugging);

    ASSERT_TRUE(PostMessage(g_editor.debug.runtime_form, WM_RUN_OBJECT_ACTION, again_button, 1));
    ASSERT_TRUE(wait_stop(10)) << "the next script stops at its first statement";
    debug_command(IDM_GO);
    EXPECT_TRUE(wait_script_end()) << "a script that ends well is told so";
}
