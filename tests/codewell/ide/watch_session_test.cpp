// Watches, Quick Watch and Modify Variable while the real runtime, a second
// program, stands at the statements of a debugged script: the watch window
// follows the steps, and a modified variable is what the script computes
// with at the next step.
#include "watching_session.h"

#include "support/module_debug_section.h"
#include "watch_values.h"

namespace {

const char* const watched_program = "CONST LIMIT = 3\n"            // 1
                                    "TYPE Inner\n"                 // 2
                                    " Code AS INTEGER\n"           // 3
                                    " Label AS STRING * 10\n"      // 4
                                    "END TYPE\n"                   // 5
                                    "DIM before AS LONG\n"         // 6
                                    "DIM tag AS STRING * 10\n"     // 7
                                    "DIM after AS LONG\n"          // 8
                                    "DIM item AS Inner\n"          // 9
                                    "DIM grid(1 TO 3) AS LONG\n"   // 10
                                    "DIM i AS LONG\n"              // 11
                                    "DIM total AS LONG\n"          // 12
                                    "DIM shown$\n"                 // 13
                                    "DIM picked AS LONG\n"         // 14
                                    "DECLARE SUB Start(e)\n"       // 15
                                    "DECLARE SUB Again(e)\n"       // 16
                                    "SUB Start(e)\n"               // 17
                                    " before = 11\n"               // 18
                                    " after = 22\n"                // 19
                                    " i = 2\n"                     // 20
                                    " grid(2) = 5\n"               // 21
                                    " total = 1\n"                 // 22
                                    " total = total * 10\n"        // 23
                                    " picked = grid(i)\n"          // 24
                                    " total = total + picked\n"    // 25
                                    " shown$ = tag\n"              // 26
                                    " item.Code = total\n"         // 27
                                    "END SUB\n"                    // 28
                                    "SUB Again(e)\n"               // 29
                                    " b = 5\n"                     // 30
                                    "END SUB\n";                   // 31

class WatchSession : public WatchingSession {
protected:
    WatchSession() { m_program = watched_program; }

    // The caption of the dialog that the command opens, "" when none opens.
    std::string dialog_opened_by(UINT id)
    {
        std::string opened;
        in_dialog(id, [&](HWND window) {
            if (window != m_frame)
                opened = text_of(window);
        });
        return opened;
    }
    int offset_of(const char* name) const
    {
        return testing_support::symbol_offset(read_bytes("PROG.ZNX"), name);
    }
    std::vector<uint8_t> read_bytes(const std::string& name) const
    {
        std::string text = read(name);
        return {text.begin(), text.end()};
    }
};

} // namespace

TEST_F(WatchSession, WatchesFollowTheStepsAndModifiedValuesAreComputedWith)
{
    step_to(18);
    answer({IDOK});
    add_watches({"total", "item.Code", "grid(i)", "e", "shown$", "nothing"});
    EXPECT_TRUE(has_box("nothing is not a variable !"));
    ASSERT_TRUE(watch_window()) << "OK opens the watch window";
    EXPECT_TRUE(wait_watch_line("total = 0"));
    EXPECT_TRUE(wait_watch_line("grid(i) = Not in Context !!")) << "i is 0, outside the bounds";
    EXPECT_EQ(watch_lines().find("e = Not in Context"), std::string::npos) << "a local of the procedure stopped in";

    for (int line : {19, 20, 21, 22})
        step_to(line);
    EXPECT_TRUE(wait_watch_line("grid(i) = 5")) << watch_lines();
    step_to(23);
    EXPECT_TRUE(wait_watch_line("total = 1")) << watch_lines();

    // Quick Watch shows the word at the caret: line 25's "total".
    LRESULT line_25 = SendMessage(g_editor.source, EM_LINEINDEX, 24, 0);
    SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(line_25 + 3, line_25 + 3));
    in_dialog(IDM_QUICK_WATCH, [&](HWND dialog) {
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_QUICK_NAME)), "total");
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_QUICK_VALUE)), "1");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });

    // A long, an array element and a string; the string of 100 characters
    // is cut to its STRING * 10 and leaves every other byte as it was.
    EXPECT_EQ(modify("total", "7"), "1");
    EXPECT_TRUE(wait_watch_line("total = 7")) << "the open window refreshes";
    EXPECT_EQ(modify("grid(i)", "40"), "5");
    std::vector<uint8_t> before = variable_bytes();
    EXPECT_EQ(modify("tag", std::string(100, 'x')), "\"\"");
    std::vector<uint8_t> after = variable_bytes();
    int tag = offset_of("TAG");
    ASSERT_GT(tag, 0);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::string(after.begin() + tag, after.begin() + tag + 10), std::string(9, 'x') + '\0');
    std::copy(before.begin() + tag, before.begin() + tag + 10, after.begin() + tag);
    EXPECT_EQ(after, before) << "the variables around the string unchanged";

    for (const char* refused : {"grid(4)", "LIMIT", "item"})
        EXPECT_EQ(modify(refused, "1"), "This Variable can't be modified!") << refused;

    // The script goes on with the new values, one statement at a time.
    step_to(24);
    EXPECT_TRUE(wait_watch_line("total = 70")) << watch_lines();
    step_to(25);
    step_to(26);
    EXPECT_TRUE(wait_watch_line("total = 110")) << watch_lines();
    step_to(27);
    EXPECT_TRUE(wait_watch_line("shown$ = \"xxxxxxxxx\"")) << watch_lines();
    step_to(28);

    // Closed, the window opens again with the Watch dialog's OK.
    SendMessage(watch_window(), WM_CLOSE, 0, 0);
    pump();
    EXPECT_FALSE(watch_window());
    add_watches({});
    ASSERT_TRUE(watch_window());
    EXPECT_TRUE(wait_watch_line("total = 110"));

    answer({IDOK});
    debug_command(IDM_GO);
    ASSERT_TRUE(wait_script_end());
}

namespace {

const char* const doubling_program = "DIM total AS LONG\n"      // 1
                                     "DIM i AS LONG\n"          // 2
                                     "DECLARE SUB Start(e)\n"   // 3
                                     "DECLARE SUB Again(e)\n"   // 4
                                     "SUB Start(e)\n"           // 5
                                     " total = 1\n"             // 6
                                     " FOR i = 1 TO 3\n"        // 7
                                     "  total = total * 2\n"    // 8
                                     " NEXT i\n"                // 9
                                     "END SUB\n"                // 10
                                     "SUB Again(e)\n"           // 11
                                     " b = 5\n"                 // 12
                                     "END SUB\n";               // 13

class DoublingSession : public WatchingSession {
protected:
    DoublingSession() { m_program = doubling_program; }
};

} // namespace

// Go runs over the statements that change the watched variables without
// stopping; each stop at the breakpoint in the loop shows their values as
// the stop is marked, though the loop's test, not a store, came before it.
TEST_F(DoublingSession, EachStopAfterGoShowsTheValuesTheRunChanged)
{
    step_to(6);
    add_watches({"total", "i"});
    ASSERT_TRUE(wait_watch_line("total = 0")) << watch_lines();
    in_dialog(IDM_BREAKPOINT, [](HWND dialog) {
        for (const char* line : {"8", "9"}) {
            SetDlgItemText(dialog, IDC_BREAK_LOCATION, line);
            SendMessage(dialog, WM_COMMAND, IDC_BREAK_ADD, 0);
        }
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    const struct {
        int line;
        const char* watched;
    } stops[] = {{8, "total = 1\r\ni = 1\r\n"}, {9, "total = 2\r\ni = 1\r\n"}, {8, "total = 2\r\ni = 2\r\n"}};
    for (const auto& stop : stops) {
        debug_command(IDM_GO);
        ASSERT_TRUE(wait_stop(stop.line));
        EXPECT_EQ(watch_lines(), stop.watched) << "at line " << stop.line;
    }
    answer({IDOK});
    in_dialog(IDM_BREAKPOINT, [](HWND dialog) {
        SendMessage(dialog, WM_COMMAND, IDC_BREAK_CLEAR_ALL, 0);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    debug_command(IDM_GO);
    ASSERT_TRUE(wait_script_end());
}

// A runtime that dies while it holds a script leaves nothing to watch: no
// value of its variables block is shown or written, and the next debugger
// command ends the session as the script's end would, telling the user once.
TEST_F(WatchSession, RuntimeGoneEndsTheSessionAndItsWatches)
{
    step_to(18);
    add_watches({"total"});
    for (int line : {19, 20, 21, 22, 23})
        step_to(line);
    ASSERT_TRUE(wait_watch_line("total = 1")) << watch_lines();
    ValuePlace total{};
    char shown[value_text_size] = "";
    ASSERT_GT(read_variable_for_change(current_watch_scope(), "total", &total, shown), 0);

    kill_runtime(g_editor.debug.runtime_instance);
    WatchScope scope = current_watch_scope();
    char value[value_text_size] = "";
    evaluate_quick_watch(scope, "total", value);
    EXPECT_STREQ(value, "Not in Context !!") << "the dead runtime's block is not read";
    EXPECT_FALSE(store_variable_value(scope, "99", total)) << "nor written";

    size_t boxes = box_texts().size();
    answer({IDOK});
    EXPECT_EQ(dialog_opened_by(IDM_QUICK_WATCH), "");
    std::vector<std::string> told = box_texts();
    ASSERT_EQ(told.size(), boxes + 1);
    EXPECT_EQ(told.back(), "Script Terminated Normally !");
    EXPECT_FALSE(g_editor.debug.is_debugging);
    EXPECT_FALSE(watch_window()) << "its values go with the session";

    for (UINT id : {IDM_MODIFY_VARIABLE, IDM_QUICK_WATCH})
        EXPECT_EQ(dialog_opened_by(id), "") << "out of a session";
    EXPECT_EQ(box_texts().size(), boxes + 1) << "told once";

    debug_command(IDM_TRACE_STEP);
    ASSERT_TRUE(wait_stop(18)) << "a new session, on a new runtime";

    // Gone again, the user who comes back to the watch window is told at
    // once, without a command.
    add_watches({"total"});
    ASSERT_TRUE(wait_watch_line("total = 0")) << watch_lines();
    kill_runtime(g_editor.debug.runtime_instance);
    answer({IDOK});
    SendMessage(watch_window(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(wait_until([] { return !g_editor.debug.is_debugging && !watch_window(); }));
    EXPECT_EQ(box_texts().size(), boxes + 2);
}
