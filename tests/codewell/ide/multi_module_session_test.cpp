// A debug session over two modules: PROG.ZNS calls a procedure of LIB.ZNS,
// both debug builds, LIB listed with Load ZNX File before the session. The
// stops in LIB show LIB's source, its records and arrays are watched and
// modified there, and back in PROG the editor shows PROG's source again.
#include "watching_session.h"

#include "module_list.h"

namespace {

const char* const library_source = "TYPE Pair\n"                 // 1
                                   " Left AS LONG\n"             // 2
                                   " Right AS LONG\n"            // 3
                                   "END TYPE\n"                  // 4
                                   "DIM kept AS Pair\n"          // 5
                                   "DIM cells(1 TO 3) AS LONG\n" // 6
                                   "DECLARE SUB Twice(n)\n"      // 7
                                   "SUB Twice(n)\n"              // 8
                                   " kept.Left = n\n"            // 9
                                   " cells(2) = n * 2\n"         // 10
                                   " n = cells(2)\n"             // 11
                                   "END SUB\n";                  // 12

// Built at run time because the EXTERN declaration holds the full path of the library, which lies
// in the test's temporary directory. Start is the procedure the first run enters and Again the one
// a later run enters; both call Twice.
std::string caller_source(const std::string& library)
{
    return "EXTERN DECLARE SUB Twice(n) \"" + library + "\"\n" // 1
           "DIM a AS LONG\n"                                    // 2
           "DECLARE SUB Start(e)\n"                             // 3
           "DECLARE SUB Again(e)\n"                             // 4
           "SUB Start(e)\n"                                     // 5
           " a = 4\n"                                           // 6
           " CALL Twice(a)\n"                                   // 7
           " a = a + 1\n"                                       // 8
           "END SUB\n"                                          // 9
           "SUB Again(e)\n"                                     // 10
           " CALL Twice(a)\n"                                   // 11
           "END SUB\n";                                         // 12
}

// Fixture with the two modules compiled and listed, PROG first. A test drives the session with
// debug commands and recognises a stop by the marked line together with the source named in the
// caption.
class MultiModuleSession : public WatchingSession {
protected:
    void SetUp() override
    {
        m_caller = caller_source(m_dir.dos_file("LIB.ZNX"));
        // The text must be in place before the base SetUp runs. It comes from a member, so it
        // lasts as long as the fixture.
        m_program = m_caller.c_str();
        WatchingSession::SetUp();
        write("LIB.ZNS", dos_lines(library_source));
        ASSERT_EQ(compile_source_file(m_dir.dos_file("LIB.ZNS").c_str(), m_dir.dos_file("ERR.TMP").c_str()), 0);
        ASSERT_TRUE(create_module_list(m_frame));
        ASSERT_TRUE(add_module_list_entry(m_frame, m_dir.dos_file("PROG.ZNX").c_str()));
        ASSERT_TRUE(add_module_list_entry(m_frame, m_dir.dos_file("LIB.ZNX").c_str()));
    }
    bool is_stopped_in(const char* file, int line)
    {
        return marked('>') == std::vector<int>{line} && caption() == titled_caption(file);
    }
    bool wait_stop_in(const char* file, int line)
    {
        return wait_until([&] { return is_stopped_in(file, line); });
    }
    // Trace Steps until the stop at the line of the file, at most `steps`.
    bool step_until(const char* file, int line, int steps = 4)
    {
        for (int i = 0; i < steps; ++i) {
            // Remembered so that the wait can tell a new stop from the old one. Each step is
            // waited for until the wanted line or a different instruction is reached, before the
            // next step is sent.
            WORD before = g_editor.debug.stopped_instruction;
            debug_command(IDM_TRACE_STEP);
            wait_until([&] {
                return is_stopped_in(file, line) ||
                       (g_editor.debug.stopped_line != 0 && g_editor.debug.stopped_instruction != before);
            });
            if (is_stopped_in(file, line))
                return true;
        }
        return false;
    }
    std::string m_caller;
};

} // namespace

TEST_F(MultiModuleSession, StepsIntoTheOtherModuleAndBackToTheCallersSource)
{
    // With no session running yet, the first step starts one and stops at the first statement of
    // Start.
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop_in("PROG.ZNS", 6));
    ASSERT_TRUE(step_until("PROG.ZNS", 7));
    // Stepping on the CALL enters the procedure: the next stop is the first statement of Twice, in
    // the other source.
    ASSERT_TRUE(step_until("LIB.ZNS", 9)) << caption() << testing::PrintToString(marked('>'));

    // Added while stopped in LIB, whose variables these are.
    add_watches({"kept.Left", "cells(2)"});
    ASSERT_TRUE(step_until("LIB.ZNS", 11));
    EXPECT_TRUE(wait_watch_line("kept.Left = 4")) << watch_lines();
    EXPECT_TRUE(wait_watch_line("cells(2) = 8")) << watch_lines();
    // modify hands back the value shown before the change, here 4 * 2.
    EXPECT_EQ(modify("cells(2)", "30"), "8");
    EXPECT_TRUE(wait_watch_line("cells(2) = 30"));

    // Back in PROG its source is shown, with the stop after the call; the
    // call was part of the held run, with no box about it.
    ASSERT_TRUE(step_until("PROG.ZNS", 8, 6)) << caption() << testing::PrintToString(marked('>'));
    ASSERT_TRUE(step_until("PROG.ZNS", 9));
    EXPECT_EQ(modify("a", "0"), "5") << "LIB's parameter was a copy";
    EXPECT_TRUE(box_texts().empty()) << testing::PrintToString(box_texts());
}

TEST_F(MultiModuleSession, ABreakpointOfTheOtherModuleStopsGo)
{
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop_in("PROG.ZNS", 6));
    ASSERT_TRUE(step_until("LIB.ZNS", 9, 6));
    testing_support::while_dialog_runs(
        [&] {
            command(IDM_BREAKPOINT);
            return 0;
        },
        [](HWND dialog) {
            // A bare line number refers to the source being shown, which is LIB's.
            SetDlgItemText(dialog, IDC_BREAK_LOCATION, "11");
            SendMessage(dialog, WM_COMMAND, IDC_BREAK_ADD, 0);
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
    // '@' marks a breakpoint as '>' marks the stop.
    EXPECT_EQ(marked('@'), std::vector<int>{11});
    debug_command(IDM_GO);
    ASSERT_TRUE(wait_stop_in("LIB.ZNS", 11));
    // Go in LIB holds on back in PROG: the script runs to its end.
    answer({IDOK});
    debug_command(IDM_GO);
    ASSERT_TRUE(wait_script_end()) << caption() << testing::PrintToString(marked('>'));
    // The last code run belongs to PROG, so its source is shown and LIB's breakpoint mark is out
    // of sight, though the breakpoint still holds.
    EXPECT_EQ(caption(), titled_caption("PROG.ZNS"));
    EXPECT_TRUE(marked('@').empty()) << "PROG has no breakpoint";

    // The next run, from PROG's button, stops at LIB's breakpoint again.
    ASSERT_TRUE(PostMessage(g_editor.debug.runtime_form, WM_RUN_OBJECT_ACTION, again_button, 1));
    ASSERT_TRUE(wait_stop_in("PROG.ZNS", 11));
    debug_command(IDM_GO);
    ASSERT_TRUE(wait_stop_in("LIB.ZNS", 11));
}

TEST_F(MultiModuleSession, StopDebuggingInTheOtherModuleRunsTheScriptToItsEnd)
{
    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop_in("PROG.ZNS", 6));
    ASSERT_TRUE(step_until("LIB.ZNS", 10, 6));
    // Kept now because the debug state may no longer hold it once debugging has ended, and the
    // last check needs it.
    HINSTANCE runtime = g_editor.debug.runtime_instance;
    // Queued ahead for the boxes that come up while the script runs out; only the text of the last
    // one is checked.
    answer({IDOK, IDOK, IDOK});
    command(IDM_STOP_DEBUGGING);
    ASSERT_TRUE(wait_until([] { return !g_editor.debug.is_debugging; })) << testing::PrintToString(box_texts());
    EXPECT_EQ(box_texts().back(), "Script Terminated Normally !");
    // A usage count of 0 means that no instance of the runtime is left.
    EXPECT_TRUE(wait_until([&] { return GetModuleUsage(runtime) == 0; })) << "the runtime's form closed and it ended";
}
