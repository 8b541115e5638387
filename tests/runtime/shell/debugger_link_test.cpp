// A form's script compiled for debugging, run on a form window under a
// stand-in debugger: a window of the debugger's class that records what the
// runtime tells it, answers the run starts with the module's line table and
// answers stops and "Continue" requests through the main window's procedure.
#include "form_events_fixture.h"

#include "controls/controls.h"
#include "runtime/script/run_fixture.h"
#include "runtime/script/script_fixture.h"
#include "script/debugger_link.h"
#include "script/global_vars.h"
#include "script/script_module.h"
#include "shell/main_window.h"
#include "shell/runtime_state.h"
#include "support/module_debug_section.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs compiled scripts on a form window in debug mode and checks what passes between the runtime
// and a debugger window. A key sent to the form starts KeyBEvent; the notifications reach
// stand_in_debugger_proc, which logs them through g_debugger and answers by its return value or by
// calling MainWndProc. Tests then compare the log with the global variables the script set. A test
// whose script can stop must set at_stop before the key, because calling an empty std::function
// throws, and the procedure is noexcept. The last test works on the queue directly, with no script
// run.
struct Heard {
    WPARAM id;
    LPARAM lparam;
};

// Holds what was heard and the answers to give. It does not free its table handles: TearDown does,
// so a test that replaces line_table has to free the old one first.
struct StandInDebugger {
    std::vector<Heard> heard;
    std::vector<std::string> module_names;
    HGLOBAL line_table = 0;
    std::string only_for;  // the module that has the line table (empty: every module)
    // A second module with a line table of its own.
    HGLOBAL other_table = 0;
    std::string other_for;
    // What the debugger answers at each stop: the lParam of WM_DEBUG_STEP.
    std::function<LPARAM()> at_stop;
};

// A window procedure gets no pointer to the fixture, so it finds the current test's record here.
// It is set in SetUp and cleared in TearDown.
StandInDebugger* g_debugger = nullptr;

LRESULT CALLBACK stand_in_debugger_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message != WM_COMMAND)
        return DefWindowProc(hwnd, message, wparam, lparam);
    // Logged before it is answered, so that at_stop can read the stop it is called for from
    // heard.back().
    g_debugger->heard.push_back({wparam, lparam});
    switch (wparam) {
    case debugger_run_starts:
    case debugger_module_resumes: {
        // The low word of lParam is the handle of the block with the module's name. The name is
        // copied into a string before the unlock, as the pointer must not be used after it.
        auto* name = static_cast<const char*>(GlobalLock(LOWORD(lparam)));
        std::string module = name ? name : "";
        GlobalUnlock(LOWORD(lparam));
        g_debugger->module_names.push_back(module);
        // Tested before only_for, which would otherwise refuse the second module and answer 0,
        // meaning no line table.
        if (g_debugger->other_table && module == g_debugger->other_for)
            return g_debugger->other_table;
        bool loaded = g_debugger->only_for.empty() || module == g_debugger->only_for;
        return loaded ? g_debugger->line_table : 0;
    }
    // at_stop runs while the arguments are evaluated, so whatever it does happens with the script
    // still held. The WM_DEBUG_STEP that follows lets the script go on.
    case debugger_stopped_at: MainWndProc(main_window, WM_DEBUG_STEP, 0, g_debugger->at_stop()); return 0;
    case debugger_leaves_debugged_code: MainWndProc(main_window, WM_DEBUG_CONTINUE, 0, 0); return 0;
    }
    return 0;
}

// The line table a debugger builds from the debug section of a module file.
HGLOBAL line_table_of(const std::string& module_file)
{
    std::vector<uint8_t> lines = testing_support::debug_table(script_test::read_bytes(module_file), DebugTable::Lines);
    // Without line data the result is 0, the same value that tells the runtime there is no table;
    // SetUp asserts against it so that a bad build is noticed early.
    if (lines.empty())
        return 0;
    // The caller owns the returned handle. The memory is moveable, so it has to be locked for the
    // copy.
    HGLOBAL table = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(lines.size()));
    std::memcpy(GlobalLock(table), lines.data(), lines.size());
    GlobalUnlock(table);
    return table;
}

class DebuggerLink : public FormEventsTest {
protected:
    // The debugger window, the name block, the queue and the line table are made before the form
    // opens, and key events are enabled last, so a key finds everything a debugged run needs.
    void SetUp() override
    {
        FormEventsTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = stand_in_debugger_proc;
        wc.lpszClassName = "CODEWELL";
        RegisterClass(&wc);
        g_debugger = &m_debugger;
        debug_mode = 1;
        reset_debugger_link();
        debugger_window = CreateWindow("CODEWELL", "Debugger", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
        ASSERT_NE(debugger_window, 0);
        module_name_block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, 128);
        ASSERT_EQ(create_debug_queue(), 1);

        std::string module = script_test::compile_script(m_dir, "ORDERS",
                                                         "DECLARE SUB KeyBEvent(e)\n"
                                                         "SUB KeyBEvent(e)\n"
                                                         " x = SetVal(\"Runs\", GetVal(\"Runs\") + 1)\n"
                                                         " x = SetVal(\"B\", 2)\n"
                                                         " x = SetVal(\"C\", 3)\n"
                                                         "END SUB\n",
                                                         true);
        m_debugger.line_table = line_table_of(module);
        ASSERT_NE(m_debugger.line_table, 0);
        add_main(0);
        open_form();
        // The form's file shares its base name with the compiled script: the form is ORDERS.ZNL,
        // and the module reported to the debugger is ORDERS.ZNX.
        set_form_file_name(m_form, m_dir.dos_file("ORDERS.ZNL").c_str());
        key_events_enabled = 1;
    }
    void TearDown() override
    {
        key_events_enabled = 0;
        for (HWND window : m_windows) {
            if (IsWindow(window))
                DestroyWindow(window);
        }
        free_debug_queue();
        reset_debugger_link();
        debug_mode = 0;
        DestroyWindow(debugger_window);
        debugger_window = 0;
        GlobalFree(module_name_block);
        module_name_block = 0;
        GlobalFree(m_debugger.line_table);
        if (m_debugger.other_table)
            GlobalFree(m_debugger.other_table);
        // Cleared after the debugger window is destroyed, since its procedure uses the pointer
        // without testing it.
        g_debugger = nullptr;
        free_script_modules();
        free_global_vars();
        FormEventsTest::TearDown();
    }
    static double global(const char* name)
    {
        // A variable that no script has stored yet reads as 0, which the tests use to tell that a
        // statement has not run.
        double value = 0;
        get_global_number(name, &value);
        return value;
    }
    // A key for KeyBEvent; then what the runtime posted to the debugger.
    void press_key()
    {
        // SendMessage returns once the form has handled the key, but notifications posted to the
        // debugger window may still be waiting. The log is complete after the pump.
        SendMessage(m_form, WM_KEYDOWN, VK_F2, 0);
        pump_all();
    }
    std::vector<WPARAM> ids() const
    {
        std::vector<WPARAM> out;
        for (const Heard& h : m_debugger.heard) {
            // Notifications of stored variables are left out, so the expected sequences do not
            // depend on how many assignments a script makes.
            if (h.id != debugger_variable_stored)
                out.push_back(h.id);
        }
        return out;
    }

    StandInDebugger m_debugger;
    testing_support::TempDir m_dir;
};

TEST_F(DebuggerLink, StepStopsAtEveryStatementAndHoldsTheScriptUntilTheGoAhead)
{
    std::vector<std::pair<int, double>> stops;  // (source line, C when stopped)
    m_debugger.at_stop = [&] {
        stops.push_back({LOWORD(m_debugger.heard.back().lparam), global("C")});
        EXPECT_TRUE(script_running());
        EXPECT_EQ(interpreter_waiting_window(), m_form);
        // The high word is the step mode. A low word of 0 keeps the line table in use, which is
        // why the run's end later reports 0 in its own low word.
        return MAKELPARAM(0, debug_step_every_statement);
    };
    press_key();

    ASSERT_GE(m_debugger.heard.size(), 2u);
    EXPECT_EQ(m_debugger.heard[0].id, debugger_run_starts);
    EXPECT_EQ(LOWORD(m_debugger.heard[0].lparam), module_name_block);
    EXPECT_NE(HIWORD(m_debugger.heard[0].lparam), 0) << "the module's variables area";
    ASSERT_EQ(m_debugger.module_names.size(), 1u);
    EXPECT_EQ(m_debugger.module_names[0], m_dir.dos_file("ORDERS.ZNX"));
    ASSERT_GE(stops.size(), 4u) << "a stop at each of the four statements";
    EXPECT_EQ(stops.front().first, 3);
    EXPECT_EQ(stops.back(), std::make_pair(6, 3.0));
    for (size_t i = 1; i < stops.size(); ++i)
        EXPECT_LE(stops[i - 1].first, stops[i].first) << "the stops follow the source";
    // Held at each stop: C is set by the statement before END SUB, so only
    // the stops at END SUB see it.
    for (const auto& [line, c] : stops)
        EXPECT_EQ(c, line < 6 ? 0.0 : 3.0) << "at a stop before line " << line;
    EXPECT_EQ(std::count_if(stops.begin(), stops.end(), [](const auto& s) { return s.first == 5; }), 1)
        << "the statement that sets C has a stop of its own";
    const Heard& last = m_debugger.heard.back();
    EXPECT_EQ(last.id, debugger_run_ended);
    EXPECT_EQ(LOWORD(last.lparam), 0) << "a line table was in use";
    EXPECT_NE(HIWORD(last.lparam), 0) << "the outermost run reports its last instruction";
    EXPECT_FALSE(script_running());
    EXPECT_EQ(global("Runs"), 1);
}

TEST_F(DebuggerLink, DropRunsToTheEndWithoutStopsThenWaitsForContinue)
{
    // A low word of 1 gives up the line table at the first stop. The run then has no further
    // stops, asks for Continue at its end and reports 1 there.
    m_debugger.at_stop = [] { return MAKELPARAM(1, debug_step_to_breakpoint); };
    press_key();

    EXPECT_EQ(ids(), (std::vector<WPARAM>{debugger_run_starts, debugger_stopped_at, debugger_leaves_debugged_code,
                                          debugger_run_ended}));
    EXPECT_EQ(LOWORD(m_debugger.heard.back().lparam), 1) << "no line table at the end";
    EXPECT_EQ(global("C"), 3);
}

TEST_F(DebuggerLink, AnEventWhileTheScriptIsHeldRunsAfterTheHeldScriptEnds)
{
    bool first_stop = true;
    m_debugger.at_stop = [&] {
        // Guards against pressing another key at a later stop, which would queue one more call.
        if (first_stop) {
            first_stop = false;
            press_key();
            EXPECT_EQ(global("Runs"), 0) << "the second key waits in the queue";
            EXPECT_EQ(debug_queue_count(), 1);
        }
        return MAKELPARAM(0, debug_step_to_breakpoint);
    };
    press_key();

    EXPECT_EQ(global("Runs"), 2);
    // The queued call starts and ends before the held run reports its own end, so the two ends
    // come together, the replayed one first.
    EXPECT_EQ(ids(), (std::vector<WPARAM>{debugger_run_starts, debugger_stopped_at, debugger_run_starts,
                                          debugger_run_ended, debugger_run_ended}));
    ASSERT_EQ(ids().size(), 5u);
    EXPECT_EQ(HIWORD(m_debugger.heard.end()[-2].lparam), 0) << "the replayed run is not the outermost";
    EXPECT_NE(HIWORD(m_debugger.heard.back().lparam), 0);
    EXPECT_FALSE(script_running());

    m_debugger.heard.clear();
    press_key();
    EXPECT_EQ(global("Runs"), 3) << "the depth fell back: the next event runs at once";
}

TEST_F(DebuggerLink, AQueuedCallKeepsItsTextsWhole)
{
    // Replaces the ORDERS module from SetUp before any key is pressed, so the first run already
    // uses this script.
    script_test::compile_script(m_dir, "ORDERS",
                                "DECLARE SUB KeyBEvent(e)\nDECLARE SUB Takes(e, first$, second$)\n"
                                "SUB KeyBEvent(e)\n x = 1\n x = 2\nEND SUB\n"
                                "SUB Takes(e, first$, second$)\n"
                                " x = SetString(\"FIRST\", first$)\n x = SetString(\"SECOND\", second$)\nEND SUB\n",
                                true);
    // The old table describes the replaced script. It is freed here because TearDown frees just
    // the handle that is current at that time.
    GlobalFree(m_debugger.line_table);
    m_debugger.line_table = line_table_of(m_dir.file("ORDERS.ZNX"));
    // 200 and 153 characters; the "end" at the tail of the second makes a cut text show up in the
    // comparison.
    const std::string first(200, 'a'), second = std::string(150, 'b') + "end";
    bool first_stop = true;
    m_debugger.at_stop = [&] {
        if (first_stop) {
            first_stop = false;
            // Called while a script is held, so the call is queued and not run, yet it still
            // returns 1. The texts are checked through globals after the replay.
            EXPECT_EQ(run_script_procedure(m_form, 0, 1, first.c_str(), second.c_str(), "Takes", 1, nullptr, nullptr),
                      1);
            EXPECT_EQ(debug_queue_count(), 1);
        }
        return MAKELPARAM(0, debug_step_to_breakpoint);
    };
    press_key();

    EXPECT_EQ(script_test::global_text("FIRST"), first);
    EXPECT_EQ(script_test::global_text("SECOND"), second);
}

// A call of another module runs inside the held run: the callee is entered
// (253) without leaving debugged code, its end is a nested one (258, high
// word 0), and the caller takes its line table back (260). A callee
// without a line table runs through and waits for Continue (262) at its
// end; one with a line table stops at its statements.
TEST_F(DebuggerLink, ACallOfAnotherModuleRunsInsideTheHeldRunAndResumesTheCaller)
{
    std::string painter = script_test::compile_script(m_dir, "PAINTER",
                                                      "DECLARE SUB Paint(k)\n"
                                                      "SUB Paint(k)\n x = SetVal(\"K\", k)\nEND SUB\n",
                                                      true);
    std::string orders = script_test::compile_script(m_dir, "ORDERS",
                                                     "EXTERN DECLARE SUB Paint(k) \"" + m_dir.dos_file("PAINTER") +
                                                         "\"\n"
                                                         "DECLARE SUB KeyBEvent(e)\n"
                                                         "SUB KeyBEvent(e)\n Paint(3)\n x = SetVal(\"C\", 3)\nEND SUB\n",
                                                     true);
    GlobalFree(m_debugger.line_table);
    m_debugger.line_table = line_table_of(orders);
    // Limits the first table to ORDERS, so PAINTER is answered with 0 until the second pass sets
    // other_table.
    m_debugger.only_for = m_dir.dos_file("ORDERS.ZNX");
    m_debugger.at_stop = [] { return MAKELPARAM(0, debug_step_every_statement); };
    // The order matters: other_table stays set once the second pass has filled it, and TearDown
    // frees it.
    for (bool is_callee_debugged : {false, true}) {
        SCOPED_TRACE(is_callee_debugged ? "the callee has a line table" : "the callee has none");
        m_debugger.heard.clear();
        m_debugger.module_names.clear();
        if (is_callee_debugged) {
            m_debugger.other_table = line_table_of(painter);
            m_debugger.other_for = m_dir.dos_file("PAINTER.ZNX");
        }
        // Reset so that K being 3 shows that Paint ran in this pass and is not left over from the
        // one before.
        set_global_number("K", 0);
        press_key();

        EXPECT_EQ(global("K"), 3);
        EXPECT_EQ(global("C"), 3);
        ASSERT_EQ(m_debugger.module_names, (std::vector<std::string>{m_dir.dos_file("ORDERS.ZNX"),
                                                                     m_dir.dos_file("PAINTER.ZNX"),
                                                                     m_dir.dos_file("ORDERS.ZNX")}))
            << "the caller, the callee, the caller again";
        // The sequence is cut at the callee's start and at the caller's resumption, so
        // notifications can be counted separately for the part before the call and the part inside
        // it.
        std::vector<WPARAM> heard = ids();
        auto entered = std::find(heard.begin(), heard.end(), debugger_run_starts);
        auto callee = std::find(std::next(entered), heard.end(), debugger_run_starts);
        ASSERT_NE(callee, heard.end());
        EXPECT_EQ(std::count(heard.begin(), callee, debugger_leaves_debugged_code), 0) << "nothing before the call";
        auto resumed = std::find(callee, heard.end(), debugger_module_resumes);
        ASSERT_NE(resumed, heard.end());
        // A callee without a table asks for Continue once, at its end; one with a table returns to
        // the caller without asking.
        EXPECT_EQ(std::count(callee, resumed, debugger_leaves_debugged_code), is_callee_debugged ? 0 : 1);
        EXPECT_EQ(std::count(callee, resumed, debugger_stopped_at) > 0, is_callee_debugged)
            << "a debugged callee stops at its statements";
        // The high word is reduced to 0 or 1, because the position reported by an outermost run
        // varies with the compiled code and just its being nonzero matters.
        std::vector<WORD> ends;
        for (const Heard& h : m_debugger.heard)
            if (h.id == debugger_run_ended)
                ends.push_back(HIWORD(h.lparam) != 0);
        EXPECT_EQ(ends, (std::vector<WORD>{0, 1})) << "the callee's end is nested, the caller's the outermost";
    }
}

TEST_F(DebuggerLink, TheQueueHoldsTwoHundredCallsAndRefusesTheNextWithAnErrorBox)
{
    for (int i = 0; i < debug_queue_capacity; ++i) {
        // The loop index goes into both the object index and the text, so the order and the
        // contents of the entries can be checked when they are taken out.
        std::string text = "call " + std::to_string(i);
        ASSERT_EQ(queue_debug_event(make_debug_queue_entry(m_form, i, 7, text.c_str(), "second text is long",
                                                           "Procedure", 1)),
                  1);
    }
    // The answer is queued ahead of the refused call, so the error box it raises is closed without
    // a user.
    platform::queue_message_box_answer(IDOK);
    EXPECT_EQ(queue_debug_event(make_debug_queue_entry(m_form, 200, 7, "", "", nullptr, 1)), 0);
    ASSERT_EQ(platform::shown_message_boxes().size(), 1u);
    EXPECT_EQ(platform::shown_message_boxes()[0].text, "Debugging Script Queue is Fulled!");

    DebugQueueEntry call;
    // Entries come out in the order they went in, and the refused call with index 200 is not among
    // them.
    for (int i = 0; i < debug_queue_capacity; ++i) {
        ASSERT_EQ(take_debug_event(&call), 1);
        EXPECT_EQ(call.object_index, i);
        EXPECT_EQ(call.form_window, m_form);
        EXPECT_STREQ(call.text1, ("call " + std::to_string(i)).c_str());
        EXPECT_STREQ(call.text2, "second text is long") << "kept whole";
    }
    EXPECT_EQ(take_debug_event(&call), 0);
    // After 200 entries in and 200 out the queue is empty again, and the next entry has to reuse a
    // slot from the start of the ring.
    EXPECT_EQ(queue_debug_event(make_debug_queue_entry(m_form, 1, 7, "", "", nullptr, 1)), 1) << "the ring wraps";
    ASSERT_EQ(take_debug_event(&call), 1);
    EXPECT_EQ(call.object_index, 1);
}

} // namespace
