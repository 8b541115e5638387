// Object actions that run the form's script: SCRIPT runs the object's own
// event procedure, any other word names the procedure. The executor is
// released while the script runs, so the script's own commands, and the
// actions they run in turn, are executed.
#include "script/global_vars.h"
#include "script/script_invocation.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "runtime/shell/action_fixture.h"
#include "runtime/shell/form_window_fixture.h"
#include "script_fixture.h"
#include "windows.h"

using namespace script_test;

namespace {

class ActionScripts : public FormWindowTest {
protected:
    HWND form = 0;

    void SetUp() override
    {
        // The base fixture goes first, because the steps below already use its m_dir and
        // main_window.
        FormWindowTest::SetUp();
        compile_script(m_dir, "ACTS",
                       "DECLARE SUB Runner(e, a$, b$)\nDECLARE SUB Do_The_Long_Work(e, a$, b$)\n"
                       "SUB Runner(e, a$, b$)\n x = SetVal(\"Event\", e)\n"
                       " y = SetString(\"Texts\", a$ + \"|\" + b$)\n SENDCLICK(\"Inner\")\nEND SUB\n"
                       "SUB Do_The_Long_Work(e, a$, b$)\n x = SetVal(\"Event\", e)\n"
                       " y = SetString(\"Texts\", a$ + \"|\" + b$)\nEND SUB\n"
                       "DECLARE SUB Again(e)\nSUB Again(e)\n x = SetVal(\"Depth\", GetVal(\"Depth\") + 1)\n"
                       " SENDCLICK(\"Again\")\n y = SetVal(\"Back\", GetVal(\"Back\") + 1)\nEND SUB\n");

        std::string file = write_form("ACTS.ZNL", {0, 0, 300, 200}, [](HGLOBAL* record) {
            // The word is in small letters here and in capitals for Again, so the two objects
            // together show that its case does not matter.
            add("Runner", record, action_block("script", "first", "second"));
            // Gives the nested click an effect outside the script: the window title changes only
            // if this action really runs.
            add("Inner", record, action_block("SETTITLE", "", "set by the nested action"));
            add("Named", record, action_block("Do_The_Long_Work", "", "the argument"));
            add("Again", record, action_block("SCRIPT", "", ""));
        });
        form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
        // Releases the guard once the form is up, so that the actions run by the tests, and the
        // enter_action_guard probes after them, start from a clear flag.
        leave_action_guard();
    }

    void TearDown() override
    {
        // SetUp can stop before the form exists, and form is then still 0, so the handle is tested
        // before it is destroyed.
        if (IsWindow(form))
            DestroyWindow(form);
        // The window goes before the script modules its objects run. Freeing the globals matters
        // between tests as well: Depth and Back are counted up from what they hold, so left-over
        // values would change the totals.
        free_script_modules();
        free_global_vars();
        FormWindowTest::TearDown();
    }

    // Static, because the lambda that builds the form captures nothing and has no fixture object
    // to call it on. A failed ASSERT here leaves only this helper, not SetUp.
    static void add(const char* name, HGLOBAL* record, HGLOBAL action)
    {
        int index = append_form_object(record, static_cast<WORD>(ObjectKind::Button), name);
        ASSERT_GE(index, 0);
        // Locked only after the append, which receives the handle by pointer and so may change it.
        // The index from the append then picks the new object.
        LockedBlock<FormRecord> form(*record);
        FormObject& object = form_objects(form.get())[index];
        object.event_mask = 0xFFFF;
        object.action = action;
    }

    int index_of(const char* name) { return find_object_by_name(form, name, nullptr, nullptr); }
    std::string title()
    {
        char text[64] = "";
        GetWindowText(form, text, sizeof text);
        return text;
    }
};

} // namespace

TEST_F(ActionScripts, ScriptRunsTheObjectsProcedureAndItsNestedActions)
{
    run_object_action(form, index_of("Runner"), 16);
    EXPECT_EQ(global_number("Event"), 16);
    EXPECT_EQ(global_text("Texts"), "first|second");
    EXPECT_EQ(title(), "set by the nested action") << "the script's SENDCLICK ran while SCRIPT was running";
    EXPECT_EQ(enter_action_guard(form), 1) << "the flag is clear once the action ends";
    leave_action_guard();
}

TEST_F(ActionScripts, AnyOtherWordNamesTheProcedure)
{
    run_object_action(form, index_of("Named"), 4);
    EXPECT_EQ(global_number("Event"), 4);
    EXPECT_EQ(global_text("Texts"), "Named|the argument") << "the object's name, then the argument";

    // Clears the 4 left by the first action; otherwise a procedure that ran with event 5 could not
    // be told from one that never ran.
    set_global_number("Event", 0);
    execute_system_action(form, -1, static_cast<WORD>(ActionCode::ProcedureName), 5, "Do_The_Long_Work", "");
    EXPECT_EQ(global_number("Event"), 0) << "no object, no procedure";
}

// A script that clicks its own object nests a command and a run a level:
// the nesting stops at 100 commands, and every run that began ends.
TEST_F(ActionScripts, AScriptThatClicksItsOwnObjectStopsNesting)
{
    run_object_action(form, index_of("Again"), 1);
    // Depth is raised before the nested click and Back after it, so equal counts prove that the
    // runs unwound to their ends. Fifty levels use up the limit of 100, two for a level.
    EXPECT_EQ(global_number("Depth"), 50);
    EXPECT_EQ(global_number("Back"), 50);
    // The probe takes the guard itself when it gives 1, so it has to be released again on the next
    // line.
    EXPECT_EQ(enter_action_guard(form), 1);
    leave_action_guard();
}
