// Scripts of form windows: the form's own module, loaded at the first event
// and kept in the window's state, and the module image compiled into the
// form file.
#include "script/global_vars.h"
#include "script/script_invocation.h"
#include "controls/controls.h"
#include "forms/forms.h"
#include "native_api.h"
#include "script/script.h"
#include "shell/shell.h"

#include "runtime/forms/form_fixture.h"
#include "script_fixture.h"
#include "user/message_box_answers.h"
#include "windows.h"

#include <fstream>

using namespace script_test;
using testing_support::TempDir;

namespace {

// While the script waits for its popup: whether it was held, and the popup
// closed.
bool s_held_while_open = false;

// Runs from the message loop of the waiting script. Until the popup is there the timer stays on
// and the next tick tries again; then it is killed first, so the close is asked for once.
void CALLBACK close_the_popup(HWND, UINT, UINT id, DWORD) noexcept
{
    HWND popup = FindWindow(nullptr, "The popup");
    if (!popup)
        return;
    KillTimer(0, id);
    // A start of -1 keeps a missing After apart from the 0 that the script stores before
    // MODALPOPUP. The script stores 1 behind it, so 0 means it is still held.
    double after = -1;
    get_global_number("After", &after);
    s_held_while_open = after == 0;
    PostMessage(popup, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The form whose script waits for its popup, closed while the popup is open;
// and whether the wait had to be ended from outside.
HWND s_waiting_form = 0;
bool s_wait_ended_from_outside = false;

// Unlike the popup's close, this one is sent: the form and the popup it owns are destroyed while
// the script's wait is still on the stack, which is the case under test. The timer is killed
// first, so that no further tick sends to a destroyed form.
void CALLBACK close_the_waiting_form(HWND, UINT, UINT id, DWORD) noexcept
{
    if (!FindWindow(nullptr, "The popup"))
        return;
    KillTimer(0, id);
    SendMessage(s_waiting_form, WM_CLOSE, 0, 0);
}

// A guard for a wait that does not end: WM_QUIT makes GetMessage return 0, which lets a message
// loop finish, and the flag tells the test that the end was forced.
void CALLBACK end_the_wait(HWND, UINT, UINT id, DWORD) noexcept
{
    KillTimer(0, id);
    s_wait_ended_from_outside = true;
    PostQuitMessage(0);
}

// A form ORDERS.ZNL with its script ORDERS.ZNX beside it and a second script, FIELDS, stored
// inside the form file. The scripts report through global variables, which outlive the run and
// even the form's window.
class FormScripts : public ::testing::Test {
protected:
    TempDir dir;
    HWND form = 0;
    // Index of the object Order No.1 in the form; order + 1 is the object Without, which has no
    // procedure.
    int order = -1;
    int field_id = -1;

    void SetUp() override
    {
        create_runtime_heaps();
        screen_dpi_x = screen_dpi_y = 96;
        main_window = open_stand_in_main_window();

        // A procedure belongs to an object when the name matches with blanks and dots turned into
        // underscores: Order No.1 runs Order_No_1. Several procedures set a global directly after
        // the command under test, so its absence later shows that the run stopped at that command.
        compile_script(dir, "ORDERS",
                       "DECLARE SUB Order_No_1(e)\nDECLARE SUB Total()\nDECLARE SUB Modal(e, a$)\n"
                       "SUB Order_No_1(e)\n x = SetVal(\"Order\", e)\nEND SUB\n"
                       "SUB Total()\n x = SetVal(\"Total\", 1)\nEND SUB\n"
                       "DECLARE SUB Sum_Up(e, a$, b$)\nSUB Sum_Up(e, a$, b$)\n x = SetVal(\"Sum\", e)\n"
                       " y = SetString(\"Sum$\", a$ + \"|\" + b$)\nEND SUB\n"
                       "DECLARE SUB KeyBEvent(e)\nSUB KeyBEvent(e)\n x = SetVal(\"Key\", e)\nEND SUB\n"
                       "DECLARE SUB TimerEvent(e)\nSUB TimerEvent(e)\n x = SetVal(\"Timer\", e)\nEND SUB\n"
                       "DECLARE SUB Move_On(e, a$)\nSUB Move_On(e, a$)\n CHAIN(a$)\n x = SetVal(\"After chain\", 1)\nEND SUB\n"
                       "DECLARE SUB Linger()\nSUB Linger()\n DELAY(50)\n x = SetVal(\"Lingered\", 1)\nEND SUB\n"
                       "DECLARE SUB Shut()\nSUB Shut()\n r = SendMessage(WinGetHandle(\"\"), 16, 0, 0)\n"
                       " x = SetVal(\"Shut\", 1)\nEND SUB\n"
                       "DECLARE SUB Ask()\nSUB Ask()\n r = MsgBox(\"Go on?\", \"Ask\", 0)\n x = SetVal(\"Asked\", 1)\nEND SUB\n"
                       "SUB Modal(e, a$)\n x = SetVal(\"After\", 0)\n MODALPOPUP(a$)\n"
                       " x = SetVal(\"After\", 1)\nEND SUB\n");
        compile_script(dir, "FIELDS", "DECLARE SUB Check_Field()\nSUB Check_Field()\n x = SetVal(\"Field\", 1)\nEND SUB\n");
        std::vector<uint8_t> image = read_bytes(dir.file("FIELDS.ZNX"));

        HGLOBAL record = new_form_record();
        ASSERT_NE(record, 0);
        order = append_form_object(&record, static_cast<WORD>(ObjectKind::Rectangle), "Order No.1");
        append_form_object(&record, static_cast<WORD>(ObjectKind::Rectangle), "Without");
        field_id = object_id_at(record, append_form_object(&record, static_cast<WORD>(ObjectKind::EditBox), "Field"));
        {
            LockedBlock<FormRecord> record_of(record);
            record_of->procedures_handle = GlobalAlloc(GHND, static_cast<DWORD>(image.size()));
            std::memcpy(GlobalLock(record_of->procedures_handle), image.data(), image.size());
            GlobalUnlock(record_of->procedures_handle);
        }
        write_form(record, "ORDERS.ZNL");
        HGLOBAL popup = new_form_record();
        ASSERT_NE(popup, 0);
        std::strcpy(LockedBlock<FormRecord>(popup)->caption, "The popup");
        save_form(popup, "POPUP.ZNL");
        form = create_form_window(main_window, dir.dos_file("ORDERS.ZNL").c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
    }

    // Tests may have destroyed the form already, hence the check. The window goes before the
    // script modules and the heaps go last, so that the form does not outlive what it was built
    // on.
    void TearDown() override
    {
        if (IsWindow(form))
            DestroyWindow(form);
        free_script_modules();
        free_global_vars();
        destroy_runtime_heaps();
    }

    void save_form(HGLOBAL record, const std::string& file)
    {
        char name[128];
        std::strcpy(name, dir.dos_file(file).c_str());
        EXPECT_EQ(save_form_file(record, name), 1);
        free_form_record(record);
    }

    // The image as it stands, compiled block and all: a save would make the
    // block anew from the form's field procedures, and these objects have none.
    void write_form(HGLOBAL record, const std::string& file)
    {
        ByteWriter image;
        std::string error;
        EXPECT_TRUE(write_form_image(record, image, &error)) << error;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a window is opened from it.
        std::ofstream(dir.file(file), std::ios::binary)
            .write(reinterpret_cast<const char*>(image.bytes().data()), static_cast<std::streamsize>(image.bytes().size()));
        free_form_record(record);
    }

    // A popup of the form whose own script is `source`, compiled as NAME.ZNX
    // beside its form file NAME.ZNL.
    HWND open_scripted_popup(const std::string& name, const std::string& source)
    {
        compile_script(dir, name, source);
        save_form(new_form_record(), name + ".ZNL");
        return create_form_window(form, dir.dos_file(name + ".ZNL").c_str(), FORM_OPEN_POPUP);
    }

    // Returns a copy, so the lock is over when a test compares handles. The handles stay the
    // window's: they are to be compared, not freed. Without a state block all fields are zero.
    FormWindowState state() const
    {
        LockedBlock<FormWindowState> block(form_state_block(form));
        return block ? *block : FormWindowState{};
    }
};

} // namespace

TEST_F(FormScripts, TheFirstEventLoadsTheOwnScriptAndLaterEventsReuseIt)
{
    EXPECT_EQ(state().own_module[0], 0);
    EXPECT_EQ(run_script_procedure(form, order, 1, "", "", nullptr, 1, nullptr, nullptr), 1);
    EXPECT_EQ(global_number("Order"), 1);
    HGLOBAL code = state().own_module[0];
    EXPECT_NE(code, 0);
    // Deleting the file proves the reuse: a second load would now fail.
    ASSERT_EQ(std::remove(dir.file("ORDERS.ZNX").c_str()), 0);
    EXPECT_EQ(run_script_procedure(form, order, 2, "", "", nullptr, 1, nullptr, nullptr), 1)
        << "the kept module runs without its file";
    EXPECT_EQ(global_number("Order"), 2);
    EXPECT_EQ(run_script_procedure(form, -1, 0, "", "", "Total", 1, nullptr, nullptr), 1);
    EXPECT_EQ(global_number("Total"), 1);
    EXPECT_EQ(state().own_module[0], code);
    EXPECT_EQ(run_script_procedure(form, order + 1, 1, "", "", nullptr, 1, nullptr, nullptr), 0)
        << "an object without an event procedure runs nothing";
}

TEST_F(FormScripts, ScriptAndProcedureNameActionsRunTheFormsProcedures)
{
    // The fourth argument is the event number and arrives as e in the procedure. Action 2069 runs
    // the procedure of the object, 2071 the one named in the text, where sum up finds Sum_Up
    // whatever the case of the letters.
    EXPECT_EQ(execute_system_action(form, order, 2069, 16, "target", "argument"), 1);
    EXPECT_EQ(global_number("Order"), 16);
    EXPECT_EQ(execute_system_action(form, order, 2071, 4, "sum up", "argument"), 1);
    EXPECT_EQ(global_number("Sum"), 4);
    char text[256] = "";
    get_global_string("Sum$", text);
    EXPECT_STREQ(text, "Order No.1|argument") << "the object's name and the action's argument";
}

TEST_F(FormScripts, TimerTicksAndKeysReachTimerEventAndKeyBEvent)
{
    SendMessage(form, WM_TIMER, 3, 0);
    EXPECT_EQ(global_number("Timer"), 3);
    HWND field = GetDlgItem(form, field_id);
    ASSERT_NE(field, 0);
    set_global_number("Key", 0);
    key_events_enabled = 0;
    SendMessage(form, WM_KEYDOWN, VK_F3, 0);
    SendMessage(field, WM_KEYDOWN, VK_F2, 0);
    EXPECT_EQ(global_number("Key"), 0) << "key events are off";
    key_events_enabled = 1;
    // A key down arrives as 1024 plus the key code, here 1024 + 114 = 1138, and a character as its
    // bare code, 97 for the letter a, so the procedure can tell the two apart.
    SendMessage(form, WM_KEYDOWN, VK_F3, 0);
    EXPECT_EQ(global_number("Key"), 1024 + VK_F3) << "a key down in the form";
    SendMessage(field, WM_KEYDOWN, VK_F2, 0);
    EXPECT_EQ(global_number("Key"), 1024 + VK_F2) << "a key down in an Edit Box";
    SendMessage(field, WM_CHAR, 'a', 0);
    EXPECT_EQ(global_number("Key"), 'a');
    // The flag is a global, not part of the fixture, so it is switched off again for the tests
    // that follow.
    key_events_enabled = 0;
}

// A TimerEvent that sends its own form a tick runs itself again from
// within itself: the runs nest 100 deep, then the next one is not made, and
// every run that began ends.
TEST_F(FormScripts, ATimerEventThatTicksItsOwnFormStopsNesting)
{
    // Message 275 is WM_TIMER. Echo is counted before the nested send and Echoed after it, so 100
    // in both means that all 100 runs that began also came to their end.
    HWND echo = open_scripted_popup(
        "ECHO", "DECLARE SUB TimerEvent(e)\nSUB TimerEvent(e)\n x = SetVal(\"Echo\", GetVal(\"Echo\") + 1)\n"
                " r = SendMessage(WinGetHandle(\"\"), 275, e, 0)\n"
                " y = SetVal(\"Echoed\", GetVal(\"Echoed\") + 1)\nEND SUB\n");
    ASSERT_NE(echo, 0);
    size_t shown = platform::shown_message_boxes().size();
    SendMessage(echo, WM_TIMER, 1, 0);
    EXPECT_EQ(global_number("Echo"), 100);
    EXPECT_EQ(global_number("Echoed"), 100);
    EXPECT_EQ(platform::shown_message_boxes().size(), shown);
    DestroyWindow(echo);
}

// An event procedure that runs while an assignment to an element waits in
// a built-in (a key sent to the form) reaches elements of its own without
// moving the element the assignment stores into.
TEST_F(FormScripts, AnEventDuringAnAssignmentLeavesItsElementInPlace)
{
    // Message 256 is WM_KEYDOWN and 114 is VK_F3. The assignment has t(1) as its target while
    // SendMessage runs KeyBEvent, which stores 1024 + 114 = 1138 in u(2). Stored is 5 because the
    // send gives 0; had the target moved with the inner index, the 5 would have gone to u(2).
    HWND keys = open_scripted_popup(
        "KEYS", "DIM t(3)\nDIM u(3)\nDECLARE SUB TimerEvent(e)\nDECLARE SUB KeyBEvent(e)\n"
                "SUB TimerEvent(e)\n t(1) = SendMessage(WinGetHandle(\"\"), 256, 114, 0) + 5\n"
                " x = SetVal(\"Stored\", t(1))\n y = SetVal(\"Keyed\", u(2))\nEND SUB\n"
                "SUB KeyBEvent(e)\n u(2) = e\nEND SUB\n");
    ASSERT_NE(keys, 0);
    key_events_enabled = 1;
    SendMessage(keys, WM_TIMER, 1, 0);
    key_events_enabled = 0;
    EXPECT_EQ(global_number("Stored"), 5);
    EXPECT_EQ(global_number("Keyed"), 1024 + 114);
    DestroyWindow(keys);
}

// A native handler's timer ticks into the form's TimerEvent until the
// handler stops it; its id is free again afterwards.
TEST_F(FormScripts, TimersOfTheCApiReachTimerEventUntilStopped)
{
    set_global_number("Timer", 0);
    int16_t id = api_start_timer(form, 1);
    ASSERT_GT(id, 0);
    MSG msg;
    // The global is checked before GetMessage, so the loop does not block for another message once
    // the tick has come; the count of 1000 bounds it if the messages do not bring the tick.
    for (int i = 0; i < 1000 && global_number("Timer") != id && GetMessage(&msg, 0, 0, 0); ++i)
        DispatchMessage(&msg);
    EXPECT_EQ(global_number("Timer"), id);
    EXPECT_NE(api_stop_timer(form, id), 0);
    EXPECT_EQ(api_stop_timer(form, id), 0) << "already stopped";
    set_global_number("Timer", 0);
    // The delay dispatches messages, so a tick still in the queue after the stop would show up
    // here.
    delay(form, 30);
    EXPECT_EQ(global_number("Timer"), 0) << "no tick after the stop";
    EXPECT_EQ(api_start_timer(form, 1000), id);
    EXPECT_NE(api_stop_timer(form, id), 0);
}

TEST_F(FormScripts, TheImageCompiledIntoTheFormRunsItsNamedProcedures)
{
    // Passing 0 where the calls for the own script pass 1 selects the image in the form.
    EXPECT_EQ(run_script_procedure(form, order, 0xFFFF, "", "", "Check Field", 0, nullptr, nullptr), 1);
    EXPECT_EQ(global_number("Field"), 1);
    EXPECT_NE(state().embedded_module[0], 0);
    EXPECT_EQ(state().own_module[0], 0) << "the own script is not loaded for the image";
    // Total exists in ORDERS alone, so the 0 shows that a name missing in the image is not looked
    // up in the own script.
    EXPECT_EQ(run_script_procedure(form, order, 0xFFFF, "", "", "Total", 0, nullptr, nullptr), 0);
}

TEST_F(FormScripts, NothingRunsWithoutAFormWindowOrItsModule)
{
    EXPECT_EQ(run_script_procedure(main_window, 0, 1, "", "", "Total", 1, nullptr, nullptr), 0);
    ASSERT_EQ(std::remove(dir.file("ORDERS.ZNX").c_str()), 0);
    EXPECT_EQ(run_script_procedure(form, order, 1, "", "", nullptr, 1, nullptr, nullptr), 0);
    EXPECT_EQ(state().own_module[0], 0);
}

TEST_F(FormScripts, AModalPopupHoldsTheScriptUntilItCloses)
{
    // The timer has to be started before the run, since the call below does not return until the
    // popup is closed.
    SetTimer(0, 0, 10, close_the_popup);
    std::string popup = dir.dos_file("POPUP.ZNL");
    EXPECT_EQ(run_script_procedure(form, order, 3, popup.c_str(), "", "Modal", 1, nullptr, nullptr), 1);
    EXPECT_TRUE(s_held_while_open);
    EXPECT_EQ(global_number("After"), 1) << "the script goes on after the popup closed";
    EXPECT_EQ(FindWindow(nullptr, "The popup"), HWND{0});
    EXPECT_TRUE(IsWindowEnabled(form));

    std::string missing = dir.dos_file("MISSING.ZNL");
    // Modal sets After to 0 again before it opens the popup, so this 1 comes from the second run
    // and not from the first.
    EXPECT_EQ(run_script_procedure(form, order, 3, missing.c_str(), "", "Modal", 1, nullptr, nullptr), 1);
    EXPECT_EQ(global_number("After"), 1) << "a popup that cannot be opened ends the wait at once";
}

// The popup goes with the form that owns it and can no longer tell it that
// it closed: the wait ends with the form.
TEST_F(FormScripts, AModalWaitEndsWhenItsFormWindowIsDestroyed)
{
    HWND other = create_form_window(main_window, dir.dos_file("ORDERS.ZNL").c_str(), FORM_OPEN_POPUP);
    ASSERT_NE(other, 0) << "a form that keeps the program running";
    s_waiting_form = form;
    s_wait_ended_from_outside = false;
    SetTimer(0, 0, 10, close_the_waiting_form);
    // The id is kept because the guard must be killed when the wait ends by itself; left running,
    // it would post WM_QUIT into a later test.
    UINT guard = SetTimer(0, 0, 10000, end_the_wait);
    std::string popup = dir.dos_file("POPUP.ZNL");
    EXPECT_EQ(run_script_procedure(form, order, 3, popup.c_str(), "", "Modal", 1, nullptr, nullptr), 1);
    KillTimer(0, guard);
    EXPECT_FALSE(s_wait_ended_from_outside) << "the wait went on after its form was gone";
    EXPECT_FALSE(IsWindow(form));
    EXPECT_EQ(FindWindow(nullptr, "The popup"), HWND{0});
    EXPECT_EQ(global_number("After"), 0) << "the run did not go on with the freed script";
    MSG msg;
    // Removes a WM_QUIT that the guard or the closing of windows may have left, which would
    // otherwise end the next message loop at once.
    while (PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    DestroyWindow(other);
}

TEST_F(FormScripts, ARunEndsWhenItsFormWindowIsDestroyedDuringACommand)
{
    // Posted, so the close waits in the queue until the script's DELAY dispatches it in the middle
    // of the run.
    PostMessage(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(run_script_procedure(form, order, 0, "", "", "Linger", 1, nullptr, nullptr), 1);
    EXPECT_FALSE(IsWindow(form)) << "the delay dispatched the close";
    // A negative index means the global was not made: the SetVal behind DELAY did not run.
    EXPECT_LT(find_global_var("Lingered"), 0) << "the run did not go on with the freed script";
}

// A built-in that sends its form a close, or waits in a loop that
// dispatches one, leaves the run without its script as well.
TEST_F(FormScripts, ARunEndsWhenItsFormWindowIsDestroyedDuringABuiltIn)
{
    EXPECT_EQ(run_script_procedure(form, order, 0, "", "", "Shut", 1, nullptr, nullptr), 1);
    EXPECT_FALSE(IsWindow(form)) << "the built-in sent the close";
    EXPECT_LT(find_global_var("Shut"), 0) << "the run did not go on with the freed script";

    form = create_form_window(main_window, dir.dos_file("ORDERS.ZNL").c_str(), FORM_OPEN_START);
    ASSERT_NE(form, 0);
    PostMessage(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(run_script_procedure(form, order, 0, "", "", "Ask", 1, nullptr, nullptr), 1);
    EXPECT_FALSE(IsWindow(form)) << "the message box's wait dispatched the close";
    EXPECT_LT(find_global_var("Asked"), 0);
}

TEST_F(FormScripts, ChainEndsTheRunAndTheWindowThenShowsTheOtherForm)
{
    std::string popup = dir.dos_file("POPUP.ZNL");
    EXPECT_EQ(run_script_procedure(form, order, 0, popup.c_str(), "", "Move On", 1, nullptr, nullptr), 1);
    EXPECT_LT(find_global_var("After chain"), 0);
    // CHAIN does not replace the form during the run: the old module is still there, and the
    // change comes with the messages dispatched below.
    EXPECT_NE(state().own_module[0], 0);
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&message);
    char title[64] = "";
    GetWindowText(form, title, sizeof title);
    EXPECT_STREQ(title, "The popup");
    EXPECT_EQ(state().own_module[0], 0) << "the new form's script is loaded at its first event";
}

// A form the script made its context and then closed leaves the context to
// the run's own form: the dead handle would later name another window.
TEST_F(FormScripts, ClosingTheFormMadeCurrentGivesTheContextBackToTheOwnForm)
{
    HWND own = open_scripted_popup(
        "SWITCH", "DECLARE SUB Switch()\nSUB Switch()\n h = SetCurrentForm(GetVal(\"Other\"))\n"
                  " x = SetVal(\"Switched\", WinGetHandle(\"\"))\n r = SendMessage(h, 16, 0, 0)\n"
                  " y = SetVal(\"After close\", WinGetHandle(\"\"))\nEND SUB\n");
    HWND other = create_form_window(form, dir.dos_file("POPUP.ZNL").c_str(), FORM_OPEN_POPUP);
    ASSERT_NE(own, 0);
    ASSERT_NE(other, 0);
    set_global_number("Other", static_cast<WORD>(other));
    EXPECT_EQ(run_script_procedure(own, -1, 0, "", "", "Switch", 1, nullptr, nullptr), 1);
    // Switched is read with the other form as context, After close when that form is gone, so the
    // pair shows the change to it and back.
    EXPECT_EQ(global_number("Switched"), static_cast<WORD>(other));
    EXPECT_FALSE(IsWindow(other));
    EXPECT_EQ(global_number("After close"), static_cast<WORD>(own));
    DestroyWindow(own);
}

// A procedure of another module, run in the form made current, that closes
// the caller's own form has freed the caller's script: the caller's run
// ends with it.
TEST_F(FormScripts, ACallOfAnotherModuleThatClosesTheCallersFormEndsTheCaller)
{
    // CloseOwn lives in its own module and not in the popup's script, so its code outlasts the
    // form it closes. When it returns, the caller's code is gone, and the run has to notice that
    // before it takes another instruction from it.
    compile_script(dir, "CLOSER", "DECLARE SUB CloseOwn()\nSUB CloseOwn()\n r = SendMessage(GetVal(\"Own\"), 16, 0, 0)\nEND SUB\n");
    HWND own = open_scripted_popup(
        "CALLER", "EXTERN DECLARE SUB CloseOwn() \"" + dir.dos_file("CLOSER") + "\"\n"
                  "DECLARE SUB Begin()\nSUB Begin()\n h = SetCurrentForm(GetVal(\"Other\"))\n CloseOwn()\n"
                  " x = SetVal(\"After the call\", 1)\nEND SUB\n");
    HWND other = create_form_window(form, dir.dos_file("POPUP.ZNL").c_str(), FORM_OPEN_POPUP);
    ASSERT_NE(own, 0);
    ASSERT_NE(other, 0);
    set_global_number("Own", static_cast<WORD>(own));
    set_global_number("Other", static_cast<WORD>(other));
    EXPECT_EQ(run_script_procedure(own, -1, 0, "", "", "Begin", 1, nullptr, nullptr), 1);
    EXPECT_FALSE(IsWindow(own));
    EXPECT_LT(find_global_var("After the call"), 0) << "the run did not go on with the freed script";
    DestroyWindow(other);
}
