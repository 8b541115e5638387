// A form file with Edit Boxes, a List Box, a Combo Box and Buttons opens as a
// form window whose objects are live controls.
#include "form_controls_fixture.h"

#include "runtime/script/script_fixture.h"
#include "script/global_vars.h"

#include "win/controls.h"

namespace {

// Opens a saved form with several kinds of control, checks their parent, text and item counts,
// then types and tabs through them. The objects are added in the order in which Tab must visit
// them.
TEST_F(FormControls, AFormOpensWithLiveControlsThatTakeTypingAndTab)
{
    add(ObjectKind::MenuItem, "MAIN", rect_of(0, 0, 0, 0));
    // A window style given here overwrites the one that the kind's default properties set; Notes
    // below keeps its default.
    add(ObjectKind::EditBox, "Customer", rect_of(10, 10, 200, 35), "Smith", 0x40810004);
    add(ObjectKind::EditBox, "Notes", rect_of(10, 45, 200, 100), "first\r\nsecond");
    // The lines of the text become the items, so three lines ending in CR LF give three items and
    // no empty fourth.
    add(ObjectKind::ListBox, "Sizes", rect_of(10, 110, 200, 200), "S\r\nM\r\nL\r\n");
    add(ObjectKind::ComboBox, "Colour", rect_of(210, 10, 400, 120), "red\r\ngreen\r\nblue\r\n");
    add(ObjectKind::Button, "OK", rect_of(210, 240, 300, 270), "OK");
    HWND form = open_form();
    ASSERT_NE(form, 0);
    // Handles the messages that opening the form left in the queue before the controls are
    // examined.
    pump();

    HWND customer = control_named(form, "Customer");
    HWND notes = control_named(form, "Notes");
    HWND sizes = control_named(form, "Sizes");
    HWND colour = control_named(form, "Colour");
    HWND ok = control_named(form, "OK");
    for (HWND control : {customer, notes, sizes, colour, ok}) {
        ASSERT_NE(control, 0);
        EXPECT_TRUE(IsWindowVisible(control));
        EXPECT_EQ(GetParent(control), form);
    }
    EXPECT_EQ(text_of(customer), "Smith");
    EXPECT_EQ(text_of(notes), "first\r\nsecond");
    EXPECT_EQ(SendMessage(sizes, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(colour, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(text_of(ok), "OK");
    // The form's Edit Boxes share one block of edit texts as their instance.
    EXPECT_EQ(GetWindowWord(customer, GWW_HINSTANCE), GetWindowWord(notes, GWW_HINSTANCE));
    // The shared word is not simply the instance of the form window.
    EXPECT_NE(GetWindowWord(customer, GWW_HINSTANCE), GetWindowWord(form, GWW_HINSTANCE));

    SetFocus(customer);
    // Puts the caret behind the five letters of "Smith" with nothing selected, so the typed
    // character is appended and replaces nothing.
    SendMessage(customer, EM_SETSEL, 0, MAKELPARAM(5, 5));
    platform::inject_char('s');
    pump();
    EXPECT_EQ(text_of(customer), "Smiths");
    // Notes holds several lines, yet Tab must move on from it and not be entered as text.
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), notes);
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), sizes);
    key(VK_END); // sorted: L, M, S
    EXPECT_EQ(SendMessage(sizes, LB_GETCURSEL, 0, 0), 2);
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), colour);
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), ok);
    DestroyWindow(form);
}

// The script stores the code it receives in the global Key, which the test reads back after each
// key press. This shows both that the procedure ran and which code it got.
TEST_F(FormControls, WhileKeyEventsAreOnKeysInAControlReachTheFormsKeyProcedure)
{
    // The script is compiled into the directory where open_form saves the form, under the same
    // base name, ORDERS.
    script_test::compile_script(m_dir, "ORDERS",
                                "DECLARE SUB KeyBEvent(e)\nSUB KeyBEvent(e)\n x = SetVal(\"Key\", e)\nEND SUB\n");
    add(ObjectKind::MenuItem, "MAIN", rect_of(0, 0, 0, 0));
    add(ObjectKind::EditBox, "Customer", rect_of(10, 10, 200, 35), nullptr, 0x40810004);
    HWND form = open_form();
    ASSERT_NE(form, 0);
    SetFocus(control_named(form, "Customer"));
    pump();
    // Starts from -1, a value that none of the expected key codes has.
    auto last_key = [] {
        double value = -1;
        get_global_number("Key", &value);
        return value;
    };

    key_events_enabled = 1;
    key(VK_F2); // a key without a character: its key code + 1024
    // VK_F2 is 113, so the procedure receives 1137; the offset keeps such keys apart from
    // character codes.
    EXPECT_EQ(last_key(), VK_F2 + 1024);
    type("a"); // a character: its code
    EXPECT_EQ(last_key(), 'a');
    key('B'); // a letter key raises its character only
    // Without Shift the B key gives the small letter, 98. An extra call with the key code 66 +
    // 1024 after it would have replaced this value.
    EXPECT_EQ(last_key(), 'b');
    // With key events off, F3 must leave the 98 of the previous key in place; if it reached the
    // script, the value would be 1138.
    key_events_enabled = 0;
    key(VK_F3);
    EXPECT_EQ(last_key(), 'b');
    DestroyWindow(form);
}

// Checks the events that the form posts to itself: Enter gives 0x80, Tab 0x81, Shift+Tab 0x82 and
// a button click 1. Each names the object where the key or click took place.
TEST_F(FormControls, TheControlsNotificationsReachTheFormAsObjectEvents)
{
    add(ObjectKind::MenuItem, "MAIN", rect_of(0, 0, 0, 0));
    int customer = add(ObjectKind::EditBox, "Customer", rect_of(10, 10, 200, 35), nullptr, 0x40810004);
    int colour = add(ObjectKind::ComboBox, "Colour", rect_of(210, 10, 400, 120), "red\r\ngreen\r\n", 0x40210002);
    int ok = add(ObjectKind::Button, "OK", rect_of(210, 240, 300, 270), "OK");
    // The action set here names a procedure that no script has, so the posted events can be
    // examined without a script changing anything.
    for (int index : {customer, colour, ok})
        set_events(index, 0x0003);
    HWND form = open_form();
    ASSERT_NE(form, 0);
    SetFocus(control_named(form, "Customer"));
    pump();
    // Empties the list of events raised by opening the form and setting the focus; the comparisons
    // below expect exactly one event each.
    events_of(form);

    key(VK_RETURN);
    EXPECT_EQ(events_of(form), (std::vector<PostedAction>{{form, customer, 0x80}}));
    key(VK_TAB); // into the combo box's edit
    // The event belongs to Customer, the object that Tab leaves, not to the one that gets the
    // focus.
    EXPECT_EQ(events_of(form), (std::vector<PostedAction>{{form, customer, 0x81}}));
    with_key_held(VK_SHIFT, VK_TAB);
    // The key goes to the edit inside the combo box, but the event carries the combo box's own
    // index.
    EXPECT_EQ(events_of(form), (std::vector<PostedAction>{{form, colour, 0x82}}));
    EXPECT_EQ(GetFocus(), control_named(form, "Customer"));

    POINT p = center_of(control_named(form, "OK"));
    click(p.x, p.y);
    EXPECT_EQ(events_of(form), (std::vector<PostedAction>{{form, ok, 1}}));
    DestroyWindow(form);
}

// An automatic radio button is checked as soon as Tab brings the focus to it. That change must not
// count as a click and must post no event, while a mouse click posts event 1.
TEST_F(FormControls, TabbingIntoARadioButtonRunsNoClickButClickingItDoes)
{
    add(ObjectKind::MenuItem, "MAIN", rect_of(0, 0, 0, 0));
    add(ObjectKind::EditBox, "Customer", rect_of(10, 10, 200, 35), nullptr, 0x40810004);
    int express = add(ObjectKind::Button, "Express", rect_of(10, 50, 200, 75), "Express",
                      0x40010000 | BS_AUTORADIOBUTTON);
    set_events(express, 0x0001);
    HWND form = open_form();
    ASSERT_NE(form, 0);
    SetFocus(control_named(form, "Customer"));
    pump();
    events_of(form);

    key(VK_TAB);
    HWND radio = control_named(form, "Express");
    ASSERT_EQ(GetFocus(), radio);
    // The button did change state, so the empty event list below is not due to Tab having had no
    // effect.
    EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(events_of(form), std::vector<PostedAction>{});

    // Clears the check so that the click starts from an unchecked button, as the Tab did.
    SendMessage(radio, BM_SETCHECK, 0, 0);
    POINT p = center_of(radio);
    click(p.x, p.y);
    EXPECT_EQ(events_of(form), (std::vector<PostedAction>{{form, express, 1}}));
    DestroyWindow(form);
}

// A list box marked as a drag source is dragged twice: first to a point within itself, which must
// record nothing, then onto the button, which must set DRAG_MARK and write the button's name into
// the action's target.
TEST_F(FormControls, ADragOutOfAControlOntoAnotherObjectRaisesTheDrop)
{
    add(ObjectKind::MenuItem, "MAIN", rect_of(0, 0, 0, 0));
    int sizes = add(ObjectKind::ListBox, "Sizes", rect_of(10, 10, 200, 150), "S\r\nM\r\nL\r\n");
    add(ObjectKind::Button, "OK", rect_of(210, 240, 300, 270), "OK");
    set_events(sizes, 32, OBJECT_DRAG_SOURCE);
    HWND form = open_form();
    ASSERT_NE(form, 0);
    pump();
    // The small move of 5 pixels with the button down is handled before the long one, so the drag
    // has begun when the pointer reaches its goal. The release follows at that goal.
    auto drag = [](POINT from, POINT to) {
        platform::inject_mouse_move(from.x, from.y);
        platform::inject_mouse_button(platform::MouseButton::Left, true);
        pump();
        platform::inject_mouse_move(from.x + 5, from.y + 5);
        pump();
        platform::inject_mouse_move(to.x, to.y);
        platform::inject_mouse_button(platform::MouseButton::Left, false);
        pump();
    };
    POINT in_sizes = center_of(control_named(form, "Sizes"));

    // The list is 190 by 140 in the form, so 20 right and 30 down from its centre is still inside
    // it.
    drag(in_sizes, {static_cast<int16_t>(in_sizes.x + 20), static_cast<int16_t>(in_sizes.y + 30)});
    EXPECT_EQ(event_mask(form, sizes) & DRAG_MARK, 0);
    EXPECT_EQ(action_target(form, sizes), "");
    // The mouse capture must be given back after a drag without a drop too, or later clicks would
    // go to the list.
    EXPECT_EQ(GetCapture(), 0);

    drag({static_cast<int16_t>(in_sizes.x - 40), in_sizes.y}, center_of(control_named(form, "OK")));
    EXPECT_EQ(event_mask(form, sizes) & DRAG_MARK, DRAG_MARK);
    EXPECT_EQ(action_target(form, sizes), "OK");
    EXPECT_EQ(GetCapture(), 0);
    DestroyWindow(form);
}

// The object's events, with an action that makes its argument the form's
// title.
void set_title_action(HGLOBAL record, int index, WORD mask)
{
    FormObject object = object_at(record, index);
    object.event_mask = mask;
    // Zeroed, with one byte behind the record's part, so that the action's own argument is an
    // empty string.
    BYTE action[ACTION_ARGUMENT_OFFSET + 1] = {};
    std::strcpy(reinterpret_cast<ActionRecord*>(action)->keyword, "SETTITLE");
    object.action = block_of(action, sizeof action);
    set_object(record, index, object);
}

// Both controls get an action that sets the form's title, so the title shows whether an event ran
// its action and which argument it brought.
TEST_F(FormControls, ScrollBarsAndOptionListsOpenLiveAndRaiseTheirEvents)
{
    add(ObjectKind::MenuItem, "MAIN", rect_of(0, 0, 0, 0));
    int level = add(ObjectKind::ScrollBar, "Level", rect_of(10, 10, 200, 30));
    int sizes = add(ObjectKind::OptionList, "Sizes", rect_of(10, 50, 200, 150));
    {
        FormObject object = object_at(m_record, sizes);
        // The literal has 19 bytes, 6 + 7 + 6 with their zeros, and its own closing zero makes 20,
        // so the list ends in an empty string. It cannot go through add's data parameter, a C
        // string that would end at the first zero.
        object.data = block_of("small\0medium\0large\0", 20);
        set_object(m_record, sizes, object);
    }
    set_title_action(m_record, level, 0x0001); // not SB_THUMBTRACK
    set_title_action(m_record, sizes, 0x0003);
    HWND form = open_form();
    ASSERT_NE(form, 0);
    pump();
    HWND bar = control_named(form, "Level");
    HWND list = control_named(form, "Sizes");
    ASSERT_NE(bar, 0);
    ASSERT_NE(list, 0);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_TRUE(IsWindowVisible(list));

    // A scroll code runs the action with the position as its argument; the
    // thumb moves on SB_THUMBPOSITION.
    const struct {
        WORD code;
        int position;
        const char* title;
    } scrolls[] = {
        {SB_THUMBPOSITION, 77, "77"},
        {SB_LINEDOWN, 5, "5"},
        {SB_THUMBTRACK, 90, "5"}, // needs event-mask bit 2
    };
    for (const auto& c : scrolls) {
        SCOPED_TRACE(c.code);
        // The low word carries the position and the high word the handle of the bar, which tells
        // the form which object scrolled.
        SendMessage(form, WM_HSCROLL, c.code, MAKELPARAM(c.position, bar));
        pump();
        // The rows build on each other: the tracking code runs no action, so the title is still
        // the "5" of the row before.
        EXPECT_EQ(text_of(form), c.title);
    }
    // Neither the 5 nor the 90 sent later has moved the thumb.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 77);

    // The option list reports as a list box: a selection runs the action
    // with the item's text.
    SetFocus(list);
    pump();
    key(VK_END);
    // The last item is "large", so the items keep the order of the block; sorted, "small" would be
    // last.
    EXPECT_EQ(text_of(form), "large");
    RECT r;
    GetWindowRect(list, &r);
    // Near the top left corner of the list, which lies in the row of the first item.
    click(r.left + 10, r.top + 5);
    EXPECT_EQ(text_of(form), "small");
    DestroyWindow(form);
}

} // namespace
