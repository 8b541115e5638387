// Notifications of object controls turned into object events, the scroll
// events of Scroll Bars and Custom Controls, and menu commands and
// selections.
#include "form_events_fixture.h"

#include "controls/controls.h"

#include "win/controls.h"
#include "win/menus.h"

namespace {

// The codes the controls send for Enter, Tab, Shift+Tab and Esc.
constexpr WORD ENTER = 0x80;
constexpr WORD TAB = 0x81;
constexpr WORD SHIFT_TAB = 0x82;

} // namespace

// Puts real child windows behind form objects and plays their notifications to the form. The form
// must be open before an object is added this way, since its window is the parent of the control.
class FormNotifications : public FormEventsTest {
protected:
    // An object with a control window of the class (a plain child window
    // unless said otherwise), its action showing `title`.
    int add_with_control(ObjectKind kind, WORD mask, const char* window_class = "STATIC", DWORD style = 0,
                         const char* title = "ran")
    {
        int index = add(kind, "Object", mask, {10, 10, 110, 40}, title);
        // The order is fixed: add gives the object its id, the control is created with that id,
        // and set_object writes the control's handle back into the record.
        FormObject o = object(index);
        o.control = CreateWindow(window_class, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 100, 30, m_form, o.id, 0,
                                 nullptr);
        EXPECT_NE(o.control, 0);
        set_object(m_record, index, o);
        return index;
    }
    LRESULT notify(int index, WORD code)
    {
        FormObject o = object(index);
        // The 16-bit layout of the message: the id in wParam, the control in the low word of
        // lParam and the code in the high word.
        return SendMessage(m_form, WM_COMMAND, o.id, MAKELONG(o.control, code));
    }
};

TEST_F(FormNotifications, EachKindTurnsItsNotificationsIntoEvents)
{
    // The mask decides whether a code becomes an event. Edit boxes need bit 2 for Enter and bit 1
    // for Tab, whereas a combo box needs bit 2 for Tab. Key codes are posted unchanged, focus
    // changes become 4 or 8, also for the grid's codes 51 and 52, and a custom control's own code
    // is its event: 77 posts 77.
    const struct {
        const char* name;
        ObjectKind kind;
        WORD mask;
        WORD code;
        std::vector<WORD> events;
    } cases[] = {
        {"Enter needs 2", ObjectKind::EditBox, 2, ENTER, {ENTER}},
        {"Enter not by 1", ObjectKind::EditBox, 1, ENTER, {}},
        {"Tab needs 1", ObjectKind::EditBox, 1, TAB, {TAB}},
        {"Shift+Tab not by 2", ObjectKind::InputBox, 2, SHIFT_TAB, {}},
        {"Esc raises nothing", ObjectKind::EditBox, 0xFF, 0x83, {}},
        {"edit focus gained", ObjectKind::EditBox, 4, EN_SETFOCUS, {4}},
        {"edit focus lost", ObjectKind::InputBox, 8, EN_KILLFOCUS, {8}},
        {"edit focus lost not by 4", ObjectKind::EditBox, 4, EN_KILLFOCUS, {}},
        {"button double click", ObjectKind::Button, 2, BN_DOUBLECLICKED, {2}},
        {"list focus gained", ObjectKind::ListBox, 4, LBN_SETFOCUS, {4}},
        {"option list focus lost", ObjectKind::OptionList, 8, LBN_KILLFOCUS, {8}},
        {"combo focus gained", ObjectKind::ComboBox, 4, CBN_SETFOCUS, {4}},
        {"combo Tab needs 2", ObjectKind::ComboBox, 2, TAB, {TAB}},
        {"combo Enter not by 1", ObjectKind::ComboBox, 1, ENTER, {}},
        {"grid focus gained", ObjectKind::ExtendedTable, 4, 51, {4}},
        {"grid focus lost", ObjectKind::ExtendedTable, 8, 52, {8}},
        {"custom Enter needs 2", ObjectKind::CustomControl, 2, ENTER, {ENTER}},
        {"custom Shift+Tab not by 1", ObjectKind::CustomControl, 1, SHIFT_TAB, {}},
        {"custom code as event", ObjectKind::CustomControl, 1, 77, {77}},
    };
    open_form();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int index = add_with_control(c.kind, c.mask);
        // The result is 1 even in the cases that post nothing, so it does not tell whether an
        // event was raised.
        EXPECT_EQ(notify(index, c.code), 1);
        PostedEvents expected;
        for (WORD event : c.events)
            expected.emplace_back(index, event);
        // Objects of earlier cases stay on the form, so this holds only because posted() gives
        // what has come since its last call.
        EXPECT_EQ(posted(), expected);
    }
}

TEST_F(FormNotifications, UnknownObjectsAndOtherKindsAreLeftAlone)
{
    open_form();
    int rectangle = add_with_control(ObjectKind::Rectangle, 0xFF);
    EXPECT_EQ(notify(rectangle, BN_CLICKED), 0) << "a kind without notifications";
    HWND control = object(rectangle).control;
    // An id that no object has yields 1, while the rectangle above and the missing control below
    // yield 0; none of the three posts an event.
    EXPECT_EQ(SendMessage(m_form, WM_COMMAND, 999, MAKELONG(control, BN_CLICKED)), 1) << "no such object";
    // Called directly, because BN_CLICKED is 0 and a WM_COMMAND with neither control nor code has
    // the form of a menu command.
    EXPECT_EQ(handle_control_notification(m_form, object(rectangle).id, 0, BN_CLICKED), 0) << "no control";
    EXPECT_TRUE(posted().empty());
}

TEST_F(FormNotifications, AValueChangeRunsAtOnceEvenInsideAnotherAction)
{
    open_form();
    int edit = add_with_control(ObjectKind::EditBox, 16, "EDIT", WS_BORDER, "changed");
    SetFocus(object(edit).control);
    // With the guard held the form counts as being inside an action, and the change of value must
    // still run its own.
    ASSERT_EQ(enter_action_guard(m_form), 1);
    // The character is typed into a real EDIT window, so the notification comes from the control
    // itself.
    platform::inject_char('a');
    pump_input();
    EXPECT_EQ(title(), "changed");
    EXPECT_TRUE(posted().empty()) << "sent, not posted";
    // Pairs with enter_action_guard above; otherwise the guard would still be held when the test
    // ends.
    leave_action_guard();
}

TEST_F(FormNotifications, AnEditedInputBoxIsUnmarkedByEnterAndEsc)
{
    open_form();
    int input = add_with_control(ObjectKind::InputBox, 2, "EDIT", WS_BORDER);
    HWND control = object(input).control;
    SetWindowText(control, "typed");
    // SetWindowText leaves an edit control unmodified, so the mark is set by hand, and the
    // selection from 2 to 4 gives Enter something to reset.
    SendMessage(control, EM_SETMODIFY, 1, 0);
    SendMessage(control, EM_SETSEL, 0, MAKELONG(2, 4));
    notify(input, ENTER);
    EXPECT_EQ(SendMessage(control, EM_GETMODIFY, 0, 0), 0);
    EXPECT_EQ(SendMessage(control, EM_GETSEL, 0, 0), 0) << "the selection went to the start";
    EXPECT_EQ(posted(), (PostedEvents{{input, ENTER}}));
    // Enter has cleared the mark, so it is set again to give Esc one of its own to remove.
    SendMessage(control, EM_SETMODIFY, 1, 0);
    notify(input, 0x83);
    EXPECT_EQ(SendMessage(control, EM_GETMODIFY, 0, 0), 0);
}

TEST_F(FormNotifications, AButtonClicksOnlyWithTheFocusAndNotRightAfterGettingIt)
{
    open_form();
    int button = add_with_control(ObjectKind::Button, 1, "BUTTON", BS_PUSHBUTTON);
    notify(button, BN_CLICKED);
    EXPECT_TRUE(posted().empty()) << "the button has no focus";
    SetFocus(object(button).control);
    // Set after SetFocus, so the test does not depend on what the focus change did to it. The next
    // click uses it up, and the one after that is posted.
    button_ignore_next_click = 1;
    notify(button, BN_CLICKED);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(button_ignore_next_click, 0);
    notify(button, BN_CLICKED);
    EXPECT_EQ(posted(), (PostedEvents{{button, 1}}));
}

TEST_F(FormNotifications, ADragEndedOnAControlSwallowsItsClickOnce)
{
    open_form();
    // The bit 0x8000 makes the next click be swallowed. The first code 5 posts nothing and only
    // clears that bit, leaving mask 3, so the same code is posted the second time.
    int custom = add_with_control(ObjectKind::CustomControl, 1 | 2 | 0x8000);
    notify(custom, 5);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(object(custom).event_mask, 1 | 2);
    notify(custom, 5);
    EXPECT_EQ(posted(), (PostedEvents{{custom, 5}}));
    // Only the click bit is ignored.
    change(custom, [](FormObject& o) { o.event_mask |= 0x8000; });
    // Enter goes by bit 2 and not by the click bit, so the mark does not hold it back.
    notify(custom, ENTER);
    EXPECT_EQ(posted(), (PostedEvents{{custom, ENTER}}));
}

TEST_F(FormNotifications, ScrollBarsRunTheirActionWithThePosition)
{
    open_form();
    // A Scroll Bar runs on the final thumb position under mask 1 and on thumb tracking under mask
    // 2. A Custom Control already runs on tracking under mask 1, and an EditBox does not run even
    // with mask 0xFF.
    const struct {
        ObjectKind kind;
        WORD mask;
        WORD code;
        bool runs;
    } cases[] = {
        {ObjectKind::ScrollBar, 1, SB_THUMBTRACK, false}, {ObjectKind::ScrollBar, 2, SB_THUMBTRACK, true},
        {ObjectKind::ScrollBar, 2, SB_LINEDOWN, false},   {ObjectKind::ScrollBar, 1, SB_THUMBPOSITION, true},
        {ObjectKind::CustomControl, 1, SB_THUMBTRACK, true}, {ObjectKind::CustomControl, 2, SB_LINEUP, false},
        {ObjectKind::EditBox, 0xFF, SB_LINEUP, false},
    };
    int position = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " mask " << c.mask << " code " << c.code);
        int index = add_with_control(c.kind, c.mask, "SCROLLBAR", SBS_HORZ, "unchanged");
        HWND control = object(index).control;
        // The range has to hold the positions used below, 11 to 17, because Windows clamps a
        // scroll position to the range.
        SetScrollRange(control, SB_CTL, 0, 100, FALSE);
        SetWindowText(m_form, "Form");
        // A new position for each case keeps a value left by an earlier one from passing.
        ++position;
        // Here the control is in the high word of lParam and the position in the low word, the
        // reverse of the order in WM_COMMAND.
        SendMessage(m_form, WM_HSCROLL, c.code, MAKELONG(position, control));
        // When the action runs, the position takes the place of its text, so "unchanged" is not
        // expected in either outcome.
        EXPECT_EQ(title(), c.runs ? std::to_string(position) : "Form");
        if (c.kind == ObjectKind::ScrollBar && c.code == SB_THUMBPOSITION) {
            // The message was sent by hand, so the control has not moved its own thumb; it stands
            // at the new position only if the form set it there.
            EXPECT_EQ(GetScrollPos(control, SB_CTL), position);
        }
    }
}

TEST_F(FormNotifications, MenuCommandsClickAndSelectionsHighlight)
{
    int main = add_main(16);
    int item = add(ObjectKind::MenuItem, "Item", 1 | 2, {}, "item");
    // Has the same mask as Item but no action, so neither its command nor its selection may post
    // an event.
    int no_action = add(ObjectKind::MenuItem, "Bare", 1 | 2);
    open_form();
    WORD id = object(item).id;
    SendMessage(m_form, WM_COMMAND, id, 0);
    SendMessage(m_form, WM_COMMAND, object(no_action).id, 0);
    SendMessage(m_form, WM_MENUSELECT, id, MAKELONG(0, 0x1234));
    // With MF_POPUP the word names a popup and not a command, so a number equal to the item's id
    // must not highlight it.
    SendMessage(m_form, WM_MENUSELECT, id, MAKELONG(MF_POPUP, 0x1234));
    SendMessage(m_form, WM_MENUSELECT, object(no_action).id, MAKELONG(0, 0x1234));
    // Windows reports a closed menu with flags 0xFFFF and menu handle 0. The flags are sent once
    // with a handle and once without, and Main's event 22 is expected a single time.
    SendMessage(m_form, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0x1234));
    SendMessage(m_form, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    EXPECT_EQ(posted(), (PostedEvents{{item, 1}, {item, 2}, {main, 22}}));
}
