// The Watch Variables, Quick Watch and Modify Variable dialogs and the
// watch window, driven in the editor on the headless display while the
// debug state stands as the runtime's stop leaves it: a module's tables
// current, a variables block that the test fills, a stopped instruction.
#include "editor_fixture.h"
#include "watch_fixture.h"

#include "caret_word.h"
#include "module_table.h"
#include "user/message_box_answers.h"
#include "watch_dialogs.h"
#include "watch_values.h"
#include "watch_window.h"

#include <functional>

using namespace testing_support;

// Pure text cases, needing no editor window or debug state: word_in_line picks the word, and
// is_name_delimiter decides where a name stops.
TEST(CaretWord, TakesTheSelectionOrTheNameAroundTheCaret)
{
    // Equal start and end mean a bare caret, which finds the whole name from its first letter (4),
    // its inside (6) or just past its last letter (9). A real selection is taken as it stands, so
    // 4 to 7 gives "tot". An end beyond the line, such as 99 in a line of nine characters, stops
    // at the line's end.
    const struct {
        const char* line;
        int start, end;
        const char* word;
    } cases[] = {
        {"x = total + 1", 6, 6, "total"},
        {"x = total + 1", 4, 4, "total"},
        {"x = total + 1", 9, 9, "total"},
        {"x = total + 1", 4, 7, "tot"},
        {"y = item.Part.Code * 2", 10, 10, "item.Part.Code"},
        {"y = a$+b%", 5, 5, "a$"},
        {"p!@#_x = 1", 2, 2, "p!@#_x"},
        {"grid(i, 2)", 2, 2, "grid"},
        {"x = total", 4, 99, "total"},
        {"   ", 1, 1, ""},
        {"", 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(word_in_line(c.line, c.start, c.end), c.word);
    }
    // The terminating zero counts as a delimiter too. The failure message prints the code as a
    // number because a tab or zero would not be readable.
    for (char c : {' ', '(', ')', ',', '+', '=', '"', '\t', '\0'})
        EXPECT_TRUE(is_name_delimiter(c)) << int{c};
    // The dot must stay part of a name, or item.Part.Code would break into three words; so must
    // type suffixes such as $ and %.
    for (char c : {'a', 'Z', '0', '!', '#', '$', '%', '.', '@', '_'})
        EXPECT_FALSE(is_name_delimiter(c)) << c;
}

namespace {

// Joins the editor fixture with a built module, so that menu commands run against variables whose
// bytes each test writes with put() at offsets from offset_of().
class WatchDialogs : public EditorTest, protected WatchedModule {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        start();
        build(m_dir);
        create_module_table();
        // The tables are moved out of the fixture here; from then on the tests reach them through
        // current_debug_tables() or the current watch scope.
        restore_module_tables(add_debugged_module(m_dir.dos_file("MAIN.ZNX"), std::move(tables)));
        g_editor.debug.is_debugging = true;
        g_editor.debug.is_runtime_in_script = true;
        g_editor.debug.variables_block = variables;
        // The stopped instruction selects the procedure whose locals can be seen. Starting in MAIN
        // makes its local "e" readable until a test moves the stop elsewhere.
        g_editor.debug.stopped_instruction = procedure_entry("MAIN");
    }
    void TearDown() override
    {
        // Taken down in the reverse of SetUp: the window goes before the tables its watches are
        // kept in, and the debug state is reset before release() ends what it was pointed at.
        destroy_watch_window();
        free_all_debug_tables();
        g_editor.debug = DebugState{};
        release();
        free_compile_state();
        EditorTest::TearDown();
    }

    // Runs the command's dialog with `steps` done in it; a dialog the steps
    // leave open is cancelled.
    void in_dialog(UINT id, const std::function<void(HWND)>& steps)
    {
        // The command does not return while its dialog is up, so the steps have to run from the
        // second callback, in the midst of the SendMessage.
        while_dialog_runs([&] { SendMessage(m_frame, WM_COMMAND, id, 0); return 0; },
                          [&](HWND dialog) {
                              pump();  // what the dialog posted itself
                              steps(dialog);
                              // The dialog may still be open because it refused OK or because a
                              // failed ASSERT left the steps early. The cancel is posted, not
                              // sent, so the dialog handles it after this callback has returned.
                              if (IsWindow(dialog))
                                  PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                          });
        pump();
    }
    // Sends the command straight to the dialog, so it arrives even when the button is disabled;
    // the refusal test relies on this to try a greyed OK.
    static void press(HWND dialog, int button) { SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0); }
    static void add(HWND dialog, const char* text)
    {
        SetDlgItemText(dialog, IDC_WATCH_NAME, text);
        press(dialog, IDC_WATCH_ADD);
    }
    static std::string item(HWND dialog, int control) { return text_of(GetDlgItem(dialog, control)); }
    static std::string watch_lines() { return text_of(GetWindow(watch_window(), GW_CHILD)); }
    // Both ends travel in lParam, start in the low word and end in the high word, so each must fit
    // in 16 bits.
    void caret_at(const char* text, int start, int end)
    {
        SetWindowText(g_editor.source, text);
        SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(start, end));
    }
};

} // namespace

TEST_F(WatchDialogs, TheWatchDialogKeepsVariablesAndOpensTheWindow)
{
    put(offset_of("TOTAL"), int32_t{5});
    put(offset_of("ITEM") + 4, int16_t{42});
    put(offset_of("I"), int32_t{3});
    put(offset_of("GRID") + ((3 - 1) * 5 + 1) * 4, int32_t{17});
    caret_at("x = total + 1", 6, 6);
    // "e" is a local of MAIN, so its offset is looked up through the scope at the stopped
    // instruction, not by offset_of().
    int e = -1;
    {
        WatchScope scope = current_watch_scope();
        ValuePlace place;
        ASSERT_TRUE(local_place(*scope.tables, find_current_local(scope, "E"), &place));
        e = place.offset;
    }
    put(e, int32_t{77});
    // Queued before the dialog runs, since the box about "nothing" comes up while in_dialog is
    // still busy.
    answer({IDOK});
    in_dialog(IDM_WATCH, [&](HWND dialog) {
        EXPECT_EQ(text_of(dialog), "Watch Variables");
        EXPECT_EQ(item(dialog, IDC_WATCH_NAME), "total") << "the word at the caret";
        std::vector<std::string> offered = list_box_items(dialog, IDC_VARIABLE_LIST);
        EXPECT_NE(std::find(offered.begin(), offered.end(), "TITLE"), offered.end());
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_WATCH_CLEAR_ALL)));
        // Adds the prefilled "total" untouched, which makes the later "TOTAL" a duplicate: six
        // adds leave five entries.
        press(dialog, IDC_WATCH_ADD);
        for (const char* text : {"item.Part.Code", "grid(i, 2)", "e", "nothing", "TOTAL"})
            add(dialog, text);
        EXPECT_EQ(list_box_items(dialog, IDC_WATCH_LIST),
                  (std::vector<std::string>{"total", "item.Part.Code", "grid(i, 2)", "e", "nothing"}))
            << "a text the list holds in any case is not added again";
        shoot(dialog, "watch_dialog.png");
        SetDlgItemText(dialog, IDC_WATCH_NAME, "");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_WATCH_ADD)));
        press(dialog, IDOK);
    });
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, "nothing is not a variable !");
    EXPECT_EQ(boxes().back().caption, "Zendrel Debugger");
    ASSERT_TRUE(watch_window());
    EXPECT_TRUE(is_watch_window_asked());
    EXPECT_EQ(text_of(watch_window()), "ZNL Compiler - Watch Variables");
    EXPECT_EQ(watch_lines(), "total = 5\r\nitem.Part.Code = 42\r\ngrid(i, 2) = 17\r\ne = 77\r\n");
    shoot(watch_window(), "watch_window.png");

    // The runtime moved on into another procedure.
    put(offset_of("TOTAL"), int32_t{6});
    // "e" belongs to MAIN and loses its value here, while the other three watches still resolve
    // and TOTAL is read afresh as 6.
    g_editor.debug.stopped_instruction = procedure_entry("KEEP");
    refresh_watch_window();
    EXPECT_EQ(watch_lines(),
              "total = 6\r\nitem.Part.Code = 42\r\ngrid(i, 2) = 17\r\ne = Not in Context !!\r\n");

    // Closed, then asked for again: the dialog's OK opens it once more.
    SendMessage(watch_window(), WM_CLOSE, 0, 0);
    pump();
    EXPECT_FALSE(watch_window());
    EXPECT_FALSE(is_watch_window_asked());
    g_editor.debug.stopped_instruction = procedure_entry("MAIN");
    in_dialog(IDM_WATCH, [&](HWND dialog) {
        // Five texts were listed, but "nothing" was dropped when it proved to be no variable. "e"
        // stayed, although it was out of context for a while.
        EXPECT_EQ(list_box_items(dialog, IDC_WATCH_LIST).size(), 4u);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_WATCH_CLEAR_ALL)));
        press(dialog, IDOK);
    });
    ASSERT_TRUE(watch_window());
    EXPECT_EQ(watch_lines().substr(0, 11), "total = 6\r\n");
}

TEST_F(WatchDialogs, DeleteAndClearAllEmptyTheWatches)
{
    in_dialog(IDM_WATCH, [&](HWND dialog) {
        for (const char* text : {"total", "flag", "ratio"})
            add(dialog, text);
        // Setting the selection by message sends no LBN_SELCHANGE, so the next line delivers it by
        // hand; the dialog enables Delete in answer to it.
        SendDlgItemMessage(dialog, IDC_WATCH_LIST, LB_SETCURSEL, 1, 0);
        SendMessage(dialog, WM_COMMAND, IDC_WATCH_LIST, MAKELONG(GetDlgItem(dialog, IDC_WATCH_LIST), LBN_SELCHANGE));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_WATCH_DELETE)));
        press(dialog, IDC_WATCH_DELETE);
        EXPECT_EQ(list_box_items(dialog, IDC_WATCH_LIST), (std::vector<std::string>{"total", "ratio"}));
        press(dialog, IDOK);
    });
    EXPECT_EQ(current_debug_tables()->watch_count, 2);
    // No test value was put, so both remaining variables show zero, the floating one with six
    // decimals.
    EXPECT_EQ(watch_lines(), "total = 0\r\nratio = 0.000000\r\n");
    in_dialog(IDM_WATCH, [&](HWND dialog) {
        press(dialog, IDC_WATCH_CLEAR_ALL);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_WATCH_CLEAR_ALL)));
        press(dialog, IDOK);
    });
    EXPECT_EQ(current_debug_tables()->watch_count, 0);
    EXPECT_EQ(watch_lines(), "");
}

TEST_F(WatchDialogs, QuickWatchShowsTheWordAtTheCaret)
{
    put(offset_of("ITEM") + 4, int16_t{42});
    const struct {
        const char* line;
        int start, end;
        const char* name;
        const char* value;
    } cases[] = {
        {"y = item.Part.Code * 2", 10, 10, "item.Part.Code", "42"},
        {"y = LIMIT + total", 4, 9, "LIMIT", "5"},
        {"y = nothing", 6, 6, "nothing", "Not in Context !!"},
    };
    // The three cases cover a dotted member under a bare caret, a selected constant, and a name
    // that resolves to nothing, which shows the out of context text in place of a value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        caret_at(c.line, c.start, c.end);
        in_dialog(IDM_QUICK_WATCH, [&](HWND dialog) {
            EXPECT_EQ(text_of(dialog), "Quick Watch Variables");
            EXPECT_EQ(item(dialog, IDC_QUICK_NAME), c.name);
            EXPECT_EQ(item(dialog, IDC_QUICK_VALUE), c.value);
            shoot(dialog, "quick_watch.png");
            press(dialog, IDOK);
        });
    }
}

TEST_F(WatchDialogs, ModifyVariableWritesOnlyInsideTheVariableAndRefreshesTheWindow)
{
    in_dialog(IDM_WATCH, [&](HWND dialog) {
        add(dialog, "title");
        add(dialog, "after");
        press(dialog, IDOK);
    });
    // Written after the window was filled, so the -1 expected at the end can only come from a
    // refresh. With all its bits set, AFTER would also reveal a stray zero or letter.
    put(offset_of("AFTER"), int32_t{-1});
    std::vector<uint8_t> before = variable_bytes();
    caret_at("title = \"\"", 2, 2);
    in_dialog(IDM_MODIFY_VARIABLE, [&](HWND dialog) {
        EXPECT_EQ(text_of(dialog), "Modify Variable");
        EXPECT_EQ(item(dialog, IDC_MODIFY_NAME), "title");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        // Entering a value is what looks the name up: the current value appears and OK becomes
        // enabled only after this.
        SetDlgItemText(dialog, IDC_MODIFY_VALUE, std::string(100, 'x').c_str());
        EXPECT_EQ(item(dialog, IDC_MODIFY_CURRENT), "\"\"");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        shoot(dialog, "modify_variable.png");
        press(dialog, IDOK);
    });
    std::vector<uint8_t> after = variable_bytes();
    int title = offset_of("TITLE");
    // A STRING * 10 keeps nine characters and a closing zero, so 100 letters are cut to nine.
    EXPECT_EQ(std::string(after.begin() + title, after.begin() + title + 10), std::string(9, 'x') + '\0');
    // Puts the ten old bytes back into the copy, so that the comparison below covers everything
    // except the string itself.
    std::copy(before.begin() + title, before.begin() + title + 10, after.begin() + title);
    EXPECT_EQ(after, before) << "every byte around the STRING * 10 unchanged";
    EXPECT_EQ(watch_lines(), "title = \"xxxxxxxxx\"\r\nafter = -1\r\n") << "the open window refreshed";
}

TEST_F(WatchDialogs, ModifyVariableRefusesWhatCannotBeModified)
{
    // LIMIT can be read, as Quick Watch shows 5 for it, yet it cannot be written; "item" names a
    // whole record rather than one value.
    for (const char* name : {"grid(5, 1)", "LIMIT", "item", "nothing.Id"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> before = variable_bytes();
        // Beeps add up over the loop, so each name is judged by the increase from its own starting
        // count.
        size_t beeps = platform::message_beeps().size();
        in_dialog(IDM_MODIFY_VARIABLE, [&](HWND dialog) {
            SetDlgItemText(dialog, IDC_MODIFY_NAME, name);
            SetDlgItemText(dialog, IDC_MODIFY_VALUE, "1");
            EXPECT_EQ(item(dialog, IDC_MODIFY_CURRENT), "This Variable can't be modified!");
            EXPECT_EQ(item(dialog, IDC_MODIFY_NAME), "") << "the name is emptied";
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
            press(dialog, IDOK);
            EXPECT_TRUE(IsWindow(dialog)) << "OK with no variable ends nothing";
        });
        EXPECT_GT(platform::message_beeps().size(), beeps);
        EXPECT_EQ(variable_bytes(), before);
    }
}

TEST_F(WatchDialogs, ModifyVariableTakesTheChosenVariable)
{
    in_dialog(IDM_MODIFY_VARIABLE, [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_VARIABLE_LIST);
        // A start of -1 searches the list from its top. The ASSERT after it leaves only this
        // lambda, and in_dialog then cancels the dialog.
        auto index = SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), pointer_to_lparam("SMALL"));
        ASSERT_NE(index, CB_ERR);
        SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand to have
        // the name copied into the edit field.
        SendMessage(dialog, WM_COMMAND, IDC_VARIABLE_LIST, MAKELONG(list, CBN_SELCHANGE));
        EXPECT_EQ(item(dialog, IDC_MODIFY_NAME), "SMALL");
        SetDlgItemText(dialog, IDC_MODIFY_VALUE, "-300");
        press(dialog, IDOK);
    });
    char value[value_text_size];
    // Reads the stored value back through the evaluator, with the name in lower case, instead of
    // trusting the dialog's own text.
    evaluate_quick_watch(current_watch_scope(), "small", value);
    EXPECT_STREQ(value, "-300");
}
