// Object actions: reading action records, the keyword table, the busy
// guard and its released sections.
#include "action_fixture.h"

#include "user/message_box_answers.h"
#include "win/controls.h"
#include "win/dialogs.h"

namespace {

// The lookup ignores case and compares whole words: "CHAINS" does not match "CHAIN". A text that
// is no keyword is taken for a procedure name, and only the empty one gives None.
TEST(ActionKeywords, CodesComeFromTheCommandTable)
{
    const struct {
        const char* keyword;
        ActionCode expected;
    } cases[] = {
        {"CHAIN", ActionCode::Chain},          {"ChAiN", ActionCode::Chain},
        {"mdiarrange", ActionCode::MdiArrange}, {"SQLCONNECT2", ActionCode::SqlConnect2},
        {"script", ActionCode::Script},        {"CScript", ActionCode::CScript},
        {"$EOT$", ActionCode::ProcedureName},  {"Button1_Click", ActionCode::ProcedureName},
        {"CHAINS", ActionCode::ProcedureName}, {"", ActionCode::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(lookup_action_keyword(c.keyword), code_of(c.expected));
    }
}

TEST_F(ActionTest, RunsTheCommandWithTrimmedTexts)
{
    // Both the keyword and the argument carry trailing blanks; the keyword must still be found and
    // the title must come out without them.
    int index = add_action(ObjectKind::Button, "B", "SETTITLE   ", "", "New title   ");
    run_object_action(m_form, index, 1);
    EXPECT_EQ(title(), "New title");
}

TEST_F(ActionTest, RunsNothingWithoutMaskKeywordOrObject)
{
    // A mask of 0 contains no event, so event 1 does not run this action.
    int no_mask = add_action(ObjectKind::Button, "A", "SETTITLE", "", "masked", 0);
    // A keyword of blanks only is trimmed to nothing and names no command.
    int blank = add_action(ObjectKind::Button, "B", "            ", "", "blank");
    run_object_action(m_form, no_mask, 1);
    run_object_action(m_form, blank, 1);
    // Indexes before and behind the object array are ignored.
    run_object_action(m_form, -1, 1);
    run_object_action(m_form, 99, 1);
    EXPECT_EQ(title(), "Form");
}

TEST_F(ActionTest, ShortAndUnterminatedRecordsAreReadAsFarAsTheyGo)
{
    int index = add_action(ObjectKind::Button, "B", "SETTITLE", "", "x");
    FormObject button = object(index);
    // The old block is freed before its handle is replaced. The object here is a copy, so
    // set_object must store the new handle, or the form would keep the freed one.
    GlobalFree(button.action);
    // Nine bytes: the keyword without its NUL; no target or argument.
    button.action = block_of("SETTITLEX", 9);
    set_object(m_record, index, button);
    // A title of its own for this step, so that an empty or changed one would show that something
    // ran.
    SetWindowText(m_form, "unchanged");
    run_object_action(m_form, index, 1);
    EXPECT_EQ(title(), "unchanged");

    GlobalFree(button.action);
    // Now the eight bytes are exactly the keyword. It is found without a NUL, and the missing
    // argument counts as empty, which clears the title.
    button.action = block_of("SETTITLE", 8);
    set_object(m_record, index, button);
    run_object_action(m_form, index, 1);
    EXPECT_EQ(title(), "");
}

TEST_F(ActionTest, TextVariantWritesTheStoredRecord)
{
    // The mask 2 admits event 2 but not event 1, so the first call answers 0 and leaves the record
    // alone.
    int titled = add_action(ObjectKind::Button, "Btn", "SETTITLE", "old", "old", 2);
    EXPECT_EQ(run_object_action_with_text(m_form, titled, 1, "ignored"), 0);
    EXPECT_EQ(run_object_action_with_text(m_form, titled, 2, "from the caller"), 1);
    EXPECT_EQ(title(), "from the caller");
    {
        // The block scope ends this lock before the next call writes the record again.
        LockedBlock<ActionRecord> record(object(titled).action);
        EXPECT_STREQ(record->target, "from the caller");
    }
    // Without a text the target takes the object's own text, "Btn", while the argument keeps what
    // the previous call wrote.
    EXPECT_EQ(run_object_action_with_text(m_form, titled, 2, nullptr), 1);
    LockedBlock<ActionRecord> record(object(titled).action);
    EXPECT_STREQ(record->target, "Btn");
    // The argument is found by its byte offset, hence the cast to a char pointer before adding.
    EXPECT_STREQ(reinterpret_cast<const char*>(record.get()) + ACTION_ARGUMENT_OFFSET, "from the caller");
}

TEST_F(ActionTest, SelectionVariantsPassTheSelectedItem)
{
    HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, m_form, 5, 0, nullptr);
    HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 100, 100, m_form, 6,
                              0, nullptr);
    // The mask 16 admits the event 16 used below; event 1 shares no bit with it.
    int list_index = add_action(ObjectKind::ListBox, "L", "SETTITLE", "", "", 16);
    int combo_index = add_action(ObjectKind::ComboBox, "C", "SETTITLE", "", "", 16);
    // One character more than the longest item that is passed on.
    std::string long_item(121, 'x');
    for (const char* item : {"first", "second", long_item.c_str()}) {
        SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam(item));
        SendMessage(combo, CB_ADDSTRING, 0, pointer_to_lparam(item));
    }
    EXPECT_EQ(run_list_selection_action(list, list_index, 16), 0);  // nothing selected

    // Selections count from 0, so 1 selects "second".
    SendMessage(list, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(run_list_selection_action(list, list_index, 1), 0);  // not in the mask
    EXPECT_EQ(run_list_selection_action(list, list_index, 16), 1);
    EXPECT_EQ(title(), "second");

    SendMessage(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(run_combo_selection_action(combo, combo_index, 16), 1);
    EXPECT_EQ(title(), "first");

    // The long item is refused as a whole, not cut: the call answers 0 and the title keeps the
    // earlier item.
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(run_combo_selection_action(combo, combo_index, 16), 0);  // longer than 120
    EXPECT_EQ(title(), "first");
}

TEST_F(ActionTest, BusyExecutorDropsCommands)
{
    // The first entry takes the flag and answers 1; a second one answers 0 until the flag is
    // cleared.
    ASSERT_EQ(enter_action_guard(m_form), 1);
    EXPECT_EQ(enter_action_guard(m_form), 0);
    EXPECT_EQ(execute(code_of(ActionCode::SetTitle), "", "dropped"), 0);
    EXPECT_EQ(title(), "Form");
    // Without this the next command would be dropped like the one before.
    leave_action_guard();
    EXPECT_EQ(execute(code_of(ActionCode::SetTitle), "", "run"), 1);
    EXPECT_EQ(title(), "run");
    // Every command clears the flag when it ends, an unknown code included.
    EXPECT_EQ(execute(1999, ""), 1);
    EXPECT_EQ(enter_action_guard(m_form), 1);
}

// An action posted before a command starts arrives through the nested loop
// of the command: a command that holds the flag drops it (MESSAGE waits
// 200 ms first when its form is not active), a released one (DELAY) runs it.
TEST_F(ActionTest, NestedActionsRunOnlyInReleasedSections)
{
    int retitle = add_action(ObjectKind::Button, "Retitle", "SETTITLE", "", "nested");
    HWND other = CreateWindow("ActionTestForm", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0,
                              nullptr);
    // Another window is made active so that MESSAGE goes through its wait, during which the posted
    // action can arrive.
    SetActiveWindow(other);
    ASSERT_NE(GetActiveWindow(), m_form);

    // Queued beforehand, because the command does not return until its box has been answered.
    platform::queue_message_box_answer(IDOK);
    // Posted, not sent: it stays in the queue until the command's own loop fetches it. The
    // object's index travels in wParam and the event in lParam.
    PostMessage(m_form, WM_RUN_OBJECT_ACTION, retitle, 1);
    execute(code_of(ActionCode::Message), "Caption", "Text");
    ASSERT_EQ(action_test_log().size(), 1u);  // it arrived, and was dropped
    EXPECT_EQ(title(), "Form");
    ASSERT_EQ(platform::shown_message_boxes().size(), 1u);

    PostMessage(m_form, WM_RUN_OBJECT_ACTION, retitle, 1);
    // The same posted action now finds the flag released while DELAY waits, so it changes the
    // title before execute returns.
    execute(code_of(ActionCode::Delay), "", "20");
    EXPECT_EQ(title(), "nested");
    EXPECT_EQ(enter_action_guard(m_form), 1);  // the flag is clear after the released section
    DestroyWindow(other);
}

} // namespace
