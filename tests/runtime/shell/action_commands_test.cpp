// The executor's commands on the headless display.
#include "action_fixture.h"

#include "shell/action_commands.h"
#include "shell/form_view.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"
#include "win/controls.h"
#include "win/dialogs.h"
#include "win/kernel_system.h"
#include "win/menus.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

std::vector<LoggedMessage> logged(UINT message)
{
    std::vector<LoggedMessage> found;
    for (const LoggedMessage& m : action_test_log())
        if (m.message == message)
            found.push_back(m);
    return found;
}

TEST_F(ActionTest, WindowAndProgramCommands)
{
    // The rows run in order on one form, so each undo row follows the row it undoes: enable after
    // disable, show after hide. The beep rows show how the number is read: leading blanks are
    // skipped and trailing words ignored, 65537 keeps only its low 16 bits (65537 - 65536 = 1),
    // and an empty text gives 0.
    const struct {
        ActionCode code;
        const char* second;
        std::function<bool()> done;
    } cases[] = {
        {ActionCode::WinDisable, "", [&] { return !IsWindowEnabled(m_form); }},
        {ActionCode::WinEnable, "", [&] { return IsWindowEnabled(m_form); }},
        {ActionCode::WinHide, "", [&] { return !IsWindowVisible(m_form); }},
        {ActionCode::WinShow, "", [&] { return IsWindowVisible(m_form); }},
        {ActionCode::SetTitle, "Orders", [&] { return title() == "Orders"; }},
        {ActionCode::Beep, " 48 times", [] { return platform::message_beeps().back() == 48; }},
        {ActionCode::Beep, "65537", [] { return platform::message_beeps().back() == 1; }},
        {ActionCode::Beep, "", [] { return platform::message_beeps().back() == 0; }},
        {ActionCode::Close, "",
         [] { return logged(WM_SYSCOMMAND).size() == 1 && logged(WM_SYSCOMMAND)[0].wparam == SC_CLOSE; }},
        {ActionCode::ExitWindows, "", [] { return logged(WM_EXIT_WINDOWS).size() == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << code_of(c.code) << " " << c.second);
        // The last two rows expect exactly one logged message, so entries from earlier rows have
        // to go first.
        action_test_log().clear();
        EXPECT_EQ(execute(code_of(c.code), "", c.second), 1);
        // A posted message reaches the log only when it is dispatched, so the check has to wait
        // for the pump.
        pump();
        EXPECT_TRUE(c.done());
    }
}

TEST_F(ActionTest, MessageShowsATaskModalBoxWithoutOwner)
{
    // The answer is queued before the command runs, because the box is shown and answered inside
    // execute().
    platform::queue_message_box_answer(IDOK);
    // With the form active, an owner of 0 proves that the command does not fall back on the active
    // window.
    SetActiveWindow(m_form);
    execute(code_of(ActionCode::Message), "Caption", "The text");
    ASSERT_EQ(platform::shown_message_boxes().size(), 1u);
    const auto& box = platform::shown_message_boxes()[0];
    EXPECT_EQ(box.owner, HWND{0});
    EXPECT_EQ(box.caption, "Caption");
    EXPECT_EQ(box.text, "The text");
    EXPECT_EQ(box.style, static_cast<UINT>(MB_TASKMODAL | MB_OK));
}

// The name block of a posted CHAIN, copied out and freed as the receiver does.
std::string take_chain_block(HWND form)
{
    MSG msg;
    // Filtering on the one message takes it straight from the queue, so the form procedure never
    // sees or logs it. "(none)" stands for no post at all, which differs from a block with an
    // empty name.
    if (!PeekMessage(&msg, form, WM_CHAIN_FORM, WM_CHAIN_FORM, PM_REMOVE))
        return "(none)";
    std::string name;
    {
        // The inner scope ends the lock before the block is freed below. The block has 120 bytes
        // however short the name is.
        LockedBlock<char> block(msg.wParam);
        EXPECT_EQ(block.size(), 120u);
        name = block.get();
    }
    // The handle travels in wParam and ownership goes with it: whoever removes the message has to
    // free the block.
    GlobalFree(msg.wParam);
    return name;
}

TEST_F(ActionTest, ChainPostsTheFormFileName)
{
    // Only a name without an extension gets .ZNL. In the second row the dot belongs to the
    // directory APP.V2, so NEXT still counts as having none.
    const struct {
        const char* given;
        const char* posted;
    } cases[] = {
        {"NEXT", "NEXT.ZNL"},
        {"C:\\APP.V2\\NEXT", "C:\\APP.V2\\NEXT.ZNL"},
        {"orders.frm", "orders.frm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        execute(code_of(ActionCode::Chain), "", c.given);
        EXPECT_STREQ(application_file_name, c.posted);
        EXPECT_EQ(take_chain_block(m_form), c.posted);
    }
    // 77 letters and the four of ".ZNL" make 81 characters, more than the command accepts. It then
    // posts nothing and leaves application_file_name as the last row set it.
    std::string too_long(77, 'A');
    execute(code_of(ActionCode::Chain), "", too_long.c_str());
    EXPECT_EQ(take_chain_block(m_form), "(none)") << "a name that does not fit opens nothing";
    EXPECT_STREQ(application_file_name, "orders.frm");
}

TEST_F(ActionTest, ChainDroppedDuringDelayFreesItsBlock)
{
    execute(code_of(ActionCode::Chain), "", "NEXT");
    MSG msg;
    // PM_NOREMOVE leaves the message in the queue for the delay to find, while the test learns the
    // handle it has to watch.
    ASSERT_TRUE(PeekMessage(&msg, m_form, WM_CHAIN_FORM, WM_CHAIN_FORM, PM_NOREMOVE));
    ASSERT_NE(GlobalSize(msg.wParam), 0u);
    // The delay handles waiting messages while it runs. The empty log shows that the chain message
    // was not dispatched to the form, and the size of 0 that its block did not leak.
    execute(code_of(ActionCode::Delay), "", "10");
    EXPECT_TRUE(logged(WM_CHAIN_FORM).empty());
    EXPECT_EQ(GlobalSize(msg.wParam), 0u) << "the dropped block is freed";
}

TEST_F(ActionTest, DelayTakesItsMillisecondsFromEitherArgument)
{
    // The second text decides when both are given: the last row waits 120 ms, not 5000. The first
    // text counts when the second is empty, and a negative number means no wait.
    const struct {
        const char* first;
        const char* second;
        DWORD at_least;
    } cases[] = {{"", "-5", 0}, {"300", "", 300}, {"5000", "120", 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "; " << c.second);
        DWORD start = GetTickCount();
        execute(code_of(ActionCode::Delay), c.first, c.second);
        DWORD elapsed = GetTickCount() - start;
        EXPECT_GE(elapsed, c.at_least);
        // The bound lies below the 5000 of the last row, so using the wrong argument fails here.
        // It would also catch -5 being taken as a huge unsigned time.
        EXPECT_LT(elapsed, 4000u);
    }
}

TEST(ActionTexts, LeadingIntegers)
{
    // Blanks and a sign may come before the digits, and reading stops at the first other
    // character. Text without leading digits gives 0, and a number too large stops at INT32_MAX
    // instead of wrapping.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"300", 300}, {"  -5 ms", -5}, {"+7", 7}, {"x1", 0}, {"", 0}, {"99999999999", INT32_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(leading_integer(c.text), c.value);
    }
}

TEST_F(ActionTest, WaitCursorShowsAndRestores)
{
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    // A known cursor has to be set first, since this is the one the command saves and later
    // restores.
    SetCursor(arrow);
    // The steps share the saved cursor, so their order matters. The second show must not save the
    // wait cursor over the arrow, or the third step would restore the wrong one. An empty second
    // argument counts as a show, as the last step proves.
    const struct {
        const char* first;
        const char* second;
        HCURSOR expected;
    } steps[] = {
        {"", "1", wait},    {"", "1", wait},    // shown twice, restored once
        {"", "0", arrow},   // the statement's form: 0 with an empty first argument
        {"1", "0", wait},   {"0", "0", arrow},  // with "0" the first argument decides
        {"", "0", arrow},   // nothing saved: nothing changes
        {"", "", wait},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "'" << s.first << "', '" << s.second << "'");
        execute(code_of(ActionCode::WaitCursor), s.first, s.second);
        EXPECT_EQ(GetCursor(), s.expected);
    }
}

TEST_F(ActionTest, ClickTogglesButtonsAndPostsEachClick)
{
    int a = add_plain(ObjectKind::Button, "A");
    int b = add_plain(ObjectKind::EditBox, "B");
    int c = add_plain(ObjectKind::Button, "C");
    FormObject check = object(c);
    // C gets a real check box, whose state lives in the control and is read with BM_GETCHECK. A
    // has no control, so its state is the 0x1000 bit of its sub_kind.
    check.control = CreateWindow("BUTTON", "C", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 0, 0, 50, 20, m_form, check.id, 0,
                                 nullptr);
    // object() returns a copy, so the new control handle counts only once the record is written
    // back.
    set_object(m_record, c, check);
    int d = add_plain(ObjectKind::Rectangle, "D");

    // Blanks, semicolons and commas all separate names, case does not matter, and an unknown name
    // is skipped without stopping the list. The edit box and the rectangle are clicked too, though
    // they have nothing to toggle.
    execute(code_of(ActionCode::Click), "a B;C,d unknown");
    EXPECT_TRUE(object(a).sub_kind & 0x1000) << "toggled before the click is posted";
    EXPECT_EQ(SendMessage(check.control, BM_GETCHECK, 0, 0), 1);
    action_test_log().clear();
    pump();
    std::vector<LoggedMessage> clicks = logged(WM_RUN_OBJECT_ACTION);
    ASSERT_EQ(clicks.size(), 4u);
    // The clicks arrive in the order of the list, each with the object's index in wParam and event
    // 1 in lParam.
    const int expected[] = {a, b, c, d};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(clicks[i].wparam, expected[i]);
        EXPECT_EQ(clicks[i].lparam, 1);
    }

    execute(code_of(ActionCode::Click), "A C");
    EXPECT_FALSE(object(a).sub_kind & 0x1000);
    EXPECT_EQ(SendMessage(check.control, BM_GETCHECK, 0, 0), 0);
    // A is unchecked here. Two toggles would leave it unchecked again, so finding it checked after
    // two clicks by id proves that each one sets the state.
    execute(code_of(ActionCode::Click), NameOrId::object_id(object(a).id));
    execute(code_of(ActionCode::Click), NameOrId::object_id(object(a).id));
    EXPECT_TRUE(object(a).sub_kind & 0x1000) << "a click by id checks, it does not toggle";
}

// SENDCLICK runs the clicked object's action at once; the executor is
// released meanwhile, so the nested action is not dropped.
TEST_F(ActionTest, SendClickRunsTheActionAtOnce)
{
    // The inner action changes the title, which shows that it ran although it started inside
    // another command. The unknown name before it in the list is skipped.
    add_action(ObjectKind::Button, "Inner", "SETTITLE", "", "clicked");
    execute(code_of(ActionCode::SendClick), "Unknown Inner");
    EXPECT_EQ(title(), "clicked");
    // No pump is needed: the action ran by a direct call, not through a message to the form.
    EXPECT_TRUE(logged(WM_RUN_OBJECT_ACTION).empty());
    // A result of 1 means the guard was free. The test leaves it entered, and the next SetUp
    // releases it.
    EXPECT_EQ(enter_action_guard(m_form), 1);
}

// Objects whose actions click each other would nest without end: the
// nesting stops, the first command comes back and the executor is free.
TEST_F(ActionTest, ObjectsThatClickEachOtherStopNesting)
{
    // Ping and Pong form a cycle of two, and Self is the shortest one possible. Without a limit on
    // the nesting each would recurse until the stack ran out.
    add_action(ObjectKind::Button, "Ping", "SENDCLICK", "Pong");
    add_action(ObjectKind::Button, "Pong", "SENDCLICK", "Ping");
    add_action(ObjectKind::Button, "Self", "SENDCLICK", "Self");
    EXPECT_EQ(execute(code_of(ActionCode::SendClick), "Ping"), 1);
    EXPECT_EQ(execute(code_of(ActionCode::SendClick), "Self"), 1);
    EXPECT_EQ(execute(code_of(ActionCode::SetTitle), "", "after"), 1) << "a command at the top runs again";
    EXPECT_EQ(title(), "after");
    EXPECT_EQ(enter_action_guard(m_form), 1);
}

TEST_F(ActionTest, SetCheckUnchecksTheOthersFirst)
{
    int opt1 = add_plain(ObjectKind::Button, "Opt1");
    int opt2 = add_plain(ObjectKind::Button, "Opt2");
    int opt3 = add_plain(ObjectKind::CustomControl, "Opt3");
    int edit = add_plain(ObjectKind::EditBox, "Edit");
    // All three get the 0x1000 bit by hand. The edit box has it only to show that the command
    // passes over kinds that cannot be checked.
    for (int index : {opt2, opt3, edit}) {
        FormObject o = object(index);
        o.sub_kind |= 0x1000;
        set_object(m_record, index, o);
    }
    // The first argument names the object to check, the second lists those to uncheck, again with
    // mixed separators.
    execute(code_of(ActionCode::SetCheck), "Opt1", "Opt2 Opt3,Edit");
    EXPECT_TRUE(object(opt1).sub_kind & 0x1000);
    EXPECT_FALSE(object(opt2).sub_kind & 0x1000);
    EXPECT_FALSE(object(opt3).sub_kind & 0x1000);
    EXPECT_TRUE(object(edit).sub_kind & 0x1000) << "other kinds have no check state";
    execute(code_of(ActionCode::Uncheck), "opt1");
    EXPECT_FALSE(object(opt1).sub_kind & 0x1000);
}

TEST_F(ActionTest, ShowAndHideObjectsAndMenuItems)
{
    int edit = add_plain(ObjectKind::EditBox, "Edit", true);
    int shape = add_plain(ObjectKind::Rectangle, "Shape");
    int panel = add_plain(ObjectKind::Panel, "Panel");
    int item = add_plain(ObjectKind::MenuItem, "Item");
    HMENU bar = CreateMenu();
    // The menu entry's command id is the object's id, which is how the commands below reach the
    // entry.
    AppendMenu(bar, MF_STRING, object(item).id, "&Item");
    SetMenu(m_form, bar);

    execute(code_of(ActionCode::Hide), "Edit");
    EXPECT_TRUE(object(edit).flags & OBJECT_HIDDEN);
    EXPECT_FALSE(IsWindowVisible(object(edit).control));
    execute(code_of(ActionCode::Show), "EDIT");
    EXPECT_FALSE(object(edit).flags & OBJECT_HIDDEN);
    EXPECT_TRUE(IsWindowVisible(object(edit).control));

    execute(code_of(ActionCode::Hide), NameOrId::object_id(object(shape).id));
    EXPECT_TRUE(object(shape).flags & OBJECT_HIDDEN);
    // Hiding a panel by name leaves its flag alone, unlike the shape before it.
    execute(code_of(ActionCode::Hide), "Panel");
    EXPECT_FALSE(object(panel).flags & OBJECT_HIDDEN);

    // A hidden menu item stays in the menu and is grayed, while its object still carries the
    // hidden flag.
    execute(code_of(ActionCode::Hide), "Item");
    EXPECT_TRUE(object(item).flags & OBJECT_HIDDEN);
    EXPECT_TRUE(GetMenuState(bar, object(item).id, MF_BYCOMMAND) & MF_GRAYED);
    execute(code_of(ActionCode::Show), "Item");
    EXPECT_FALSE(GetMenuState(bar, object(item).id, MF_BYCOMMAND) & MF_GRAYED);
    execute(code_of(ActionCode::SetCheck), "Item");
    EXPECT_TRUE(GetMenuState(bar, object(item).id, MF_BYCOMMAND) & MF_CHECKED);
    execute(code_of(ActionCode::Uncheck), "Item");
    EXPECT_FALSE(GetMenuState(bar, object(item).id, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(ActionTest, EditCommandsReachEditControlsOnly)
{
    int edit = add_plain(ObjectKind::EditBox, "Edit");
    FormObject box = object(edit);
    box.control = CreateWindow("EDIT", "some text", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, m_form, box.id, 0, nullptr);
    set_object(m_record, edit, box);
    add_plain(ObjectKind::InputBox, "Input");
    add_plain(ObjectKind::Button, "Button");

    // The 16-bit form of EM_SETSEL packs start and end into lParam, so 0 and 32767 select the
    // whole text. Cut would do nothing without a selection.
    SendMessage(box.control, EM_SETSEL, 0, MAKELONG(0, 32767));
    EXPECT_EQ(send_edit_command(m_form, "Edit", code_of(ActionCode::EditCut)), 1);
    char text[32];
    GetWindowText(box.control, text, sizeof text);
    EXPECT_STREQ(text, "");
    // The paste puts back what the cut above left on the clipboard, so the two have to run in this
    // order.
    execute(code_of(ActionCode::EditPaste), "Edit");
    GetWindowText(box.control, text, sizeof text);
    EXPECT_STREQ(text, "some text");

    EXPECT_EQ(send_edit_command(m_form, "Input", code_of(ActionCode::EditCopy)), 1) << "no control";
    // The result is 0 for an object of the wrong kind, for an unknown name, and for a code that is
    // no edit command even though the target is an edit box.
    EXPECT_EQ(send_edit_command(m_form, "Button", code_of(ActionCode::EditCopy)), 0);
    EXPECT_EQ(send_edit_command(m_form, "None", code_of(ActionCode::EditCopy)), 0);
    EXPECT_EQ(send_edit_command(m_form, "Edit", code_of(ActionCode::ExitWindows)), 0);
}

TEST_F(ActionTest, SetFocusByNameOrId)
{
    // Both objects need control windows here, because the focus can only go to a window.
    int first = add_plain(ObjectKind::EditBox, "First", true);
    int second = add_plain(ObjectKind::EditBox, "Second", true);
    execute(code_of(ActionCode::SetFocus), "second");
    EXPECT_EQ(GetFocus(), object(second).control);
    execute(code_of(ActionCode::SetFocus), NameOrId::object_id(object(first).id));
    EXPECT_EQ(GetFocus(), object(first).control);
}

TEST_F(ActionTest, ObjectsAreFoundByNameInFormOrderOrById)
{
    // The two names differ only in case and so count as equal; the object added first is found.
    int first = add_plain(ObjectKind::Button, "Twin");
    add_plain(ObjectKind::EditBox, "TWIN");
    int picture = add_plain(ObjectKind::PictureTextBox, "Picture");
    FormObject p = object(picture);
    p.sub_kind = 2;
    set_object(m_record, picture, p);

    // Starting at 99 proves that the function writes both values, also when it fails: an unknown
    // name sets them to 0. Callers that need neither may pass null.
    WORD kind = 99, sub_kind = 99;
    EXPECT_EQ(find_object_by_name(m_form, "twin", &kind, &sub_kind), first);
    EXPECT_EQ(kind, kind_code(ObjectKind::Button));
    EXPECT_EQ(find_object_by_name(m_form, NameOrId::object_id(p.id), &kind, &sub_kind), picture);
    EXPECT_EQ(sub_kind, 2);
    EXPECT_EQ(find_object_by_name(m_form, "nobody", &kind, &sub_kind), -1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(sub_kind, 0);
    EXPECT_EQ(find_object_by_name(m_form, NameOrId::object_id(999), nullptr, nullptr), -1);
    EXPECT_EQ(find_object_by_name(0, "twin", nullptr, nullptr), -1);
}

TEST_F(ActionTest, DeviceRectanglesOfObjects)
{
    int shape = add_plain(ObjectKind::Rectangle, "Shape");
    int item = add_plain(ObjectKind::MenuItem, "Item");
    // Both objects get the same filled rectangle, so the empty result for the menu item comes from
    // its kind and not from missing data.
    for (int index : {shape, item}) {
        FormObject o = object(index);
        SetRect(&o.rect, 10, 20, 110, 70);
        set_object(m_record, index, o);
    }
    RECT rect;
    get_object_device_rect(m_form, shape, &rect);
    RECT expected = form_rect_to_device(m_form, object(shape).rect);
    EXPECT_TRUE(EqualRect(&rect, &expected));
    EXPECT_EQ(rect.right - rect.left, 100);
    get_object_device_rect(m_form, item, &rect);
    EXPECT_TRUE(IsRectEmpty(&rect));
    // -1 is what find_object_by_name returns for an unknown name, so its result can be passed on
    // unchecked and gives an empty rectangle.
    get_object_device_rect(m_form, -1, &rect);
    EXPECT_TRUE(IsRectEmpty(&rect));
}

TEST_F(ActionTest, RunStartsTheProgramWithItsParameterWord)
{
    testing_support::TempDir dir;
    std::string report = dir.file("report");
    // The first word names the report that is read back below. The last three hold characters a
    // shell would act on, and they must arrive unchanged.
    execute(code_of(ActionCode::Run), "LAUNCH_PROBE.EXE", (report + " exit a;b $HOME `id`").c_str());
    // The started program runs on its own, so the test polls for its report, at most 100 times 50
    // ms, or 5 seconds.
    for (int i = 0; i < 100 && !std::ifstream(report); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "a;b");
    EXPECT_EQ(lines[1], "$HOME");
    EXPECT_EQ(lines[2], "`id`");

    execute(code_of(ActionCode::Run), "", "x");
    EXPECT_TRUE(platform::shown_message_boxes().empty()) << "no program, nothing started";
    // A program that cannot be started shows a message box, so an answer has to be waiting.
    platform::queue_message_box_answer(IDOK);
    execute(code_of(ActionCode::Run), "NOSUCH.EXE", "");
    ASSERT_EQ(platform::shown_message_boxes().size(), 1u);
    EXPECT_EQ(platform::shown_message_boxes()[0].text, "Impossible to run NOSUCH.EXE");
}

} // namespace

namespace {

TEST(ActionTexts, OfficeTargetsSplitIntoProgramDocumentAndItem)
{
    // The first ! ends the document, and a | counts as the end of the program only before it:
    // "BOOK.XLS!A|B" has no program and the item A|B. Leading blanks are dropped.
    const struct {
        const char* target;
        const char* program;
        const char* document;
        const char* item;
    } cases[] = {
        {"Excel|C:\\DATA\\SALES.XLS!R1C1:R2C2", "Excel", "C:\\DATA\\SALES.XLS", "R1C1:R2C2"},
        {"   SALES.XLS", "", "SALES.XLS", ""},
        {"WinWord|LETTER.DOC", "WinWord", "LETTER.DOC", ""},
        {"BOOK.XLS!A|B", "", "BOOK.XLS", "A|B"},
        {"|DOC!", "", "DOC", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The buffers start as "x", so an empty part passes only if the function really writes an
        // empty string.
        char program[ACTION_TEXT_SIZE] = "x", document[ACTION_TEXT_SIZE] = "x", item[ACTION_TEXT_SIZE] = "x";
        split_office_target(c.target, program, document, item);
        EXPECT_STREQ(program, c.program);
        EXPECT_STREQ(document, c.document);
        EXPECT_STREQ(item, c.item);
    }
}

TEST(ActionTexts, FileExtensionsFollowTheLastPathPart)
{
    // Both the backslash and the colon start a new path part, so the dot in "A:B.C:D" does not
    // count. A dot at the very end does count as an extension, even with nothing after it.
    const struct {
        const char* name;
        int has_extension;
    } cases[] = {{"FORM.ZNL", 1}, {"FORM", 0}, {"C:\\APP.V2\\FORM", 0}, {"C:FORM.", 1}, {"A:B.C:D", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(has_file_extension(c.name), c.has_extension);
    }
}

TEST(ActionTexts, TextHandlesHoldACopy)
{
    WORD kind = 0;
    // The caller owns the returned handle and frees it, after the lock in the inner scope has
    // ended. Kind 1 marks the data as text.
    HGLOBAL text = make_text_handle(0, "copied", &kind);
    ASSERT_NE(text, 0);
    EXPECT_EQ(kind, 1);
    {
        LockedBlock<char> chars(text);
        EXPECT_STREQ(chars.get(), "copied");
    }
    GlobalFree(text);
}

} // namespace
