// Live controls under a form window: typing, picking, pressing, the tab
// order, accelerators and the notifications that reach the form window.
#include "controls_fixture.h"

#include "shell/shell.h"

namespace {

// A form of an Edit Box, a List Box, a drop-down Combo Box and two Buttons,
// all shown and live.
class LiveForm : public ControlsTest {
protected:
    // Objects are added in the order edit, list, combo, OK, Cancel, which is the tab order the
    // tests walk. Window styles are set before make_control so that the controls are created with
    // them.
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_edit = add(ObjectKind::EditBox, rect_of(10, 10, 190, 40));
        set_window_style(m_edit, 0x40810004); // single line
        m_list = add(ObjectKind::ListBox, rect_of(10, 50, 190, 150), "cherry\r\napple\r\nbanana\r\n");
        m_combo = add(ObjectKind::ComboBox, rect_of(200, 10, 390, 150), "red\r\ngreen\r\n");
        set_window_style(m_combo, 0x40210002); // CBS_DROPDOWN: with an inner edit
        m_ok = add(ObjectKind::Button, rect_of(200, 200, 290, 230), "OK");
        m_cancel = add(ObjectKind::Button, rect_of(300, 200, 390, 230), "Cancel");
        for (int index : {m_edit, m_list, m_combo, m_ok, m_cancel})
            ASSERT_NE(make_control(index), 0);
        // Focus starts in the edit box, and the log is cleared after pumping, so a test sees only
        // the messages it causes itself.
        SetActiveWindow(m_form);
        SetFocus(control_of(m_edit));
        pump();
        form_log().clear();
    }

    // The form window's messages that match, sent or posted.
    std::vector<FormMessage> logged(UINT message)
    {
        std::vector<FormMessage> found;
        for (const FormMessage& m : form_log())
            if (m.message == message)
                found.push_back(m);
        return found;
    }
    // Relies on the 16-bit layout of WM_COMMAND: the control's id is in wParam and the
    // notification code in the high word of lParam.
    bool was_notified(int index, WORD code)
    {
        for (const FormMessage& m : logged(WM_COMMAND))
            if (m.wparam == id_of(index) && HIWORD(m.lparam) == code)
                return true;
        return false;
    }
    // The inner edit is the combo box's child window, and it holds the focus in place of the combo
    // box itself.
    HWND combo_edit() { return GetWindow(control_of(m_combo), GW_CHILD); }
    // object_at is read into a local copy, so the accelerator takes effect only once set_object
    // writes it back.
    void set_accelerator(int index, char letter)
    {
        FormObject object = object_at(m_record, index);
        object.accel_key = static_cast<BYTE>(letter);
        object.event_mask = 1;
        object.action = text_block("SCRIPT");
        set_object(m_record, index, object);
    }
    // For OK this gives ((200+290)/2, (200+230)/2) = (245, 215), in the form's coordinates.
    POINT center_of(int index)
    {
        RECT r = object_at(m_record, index).rect;
        return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    }

    int m_edit = -1, m_list = -1, m_combo = -1, m_ok = -1, m_cancel = -1;
};

TEST_F(LiveForm, TypedTextGoesIntoTheFocusedEditBox)
{
    type("Hello");
    EXPECT_EQ(text_of(control_of(m_edit)), "Hello");
    key(VK_BACK);
    EXPECT_EQ(text_of(control_of(m_edit)), "Hell");
}

TEST_F(LiveForm, ClickingAListItemPicksItAndTellsTheForm)
{
    // Sorted: apple, banana, cherry; each row is the font's height.
    LRESULT row_height = SendMessage(control_of(m_list), LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(row_height, 0);
    // Aims at the middle of the second row, below the list's top at 50: with rows 16 high, y is 50
    // + 16 + 8 = 74. In the order added that row would be apple, so getting banana also proves the
    // sorting.
    click(50, 50 + static_cast<int>(row_height) + static_cast<int>(row_height) / 2);
    LRESULT picked = SendMessage(control_of(m_list), LB_GETCURSEL, 0, 0);
    char text[32] = {};
    SendMessage(control_of(m_list), LB_GETTEXT, static_cast<WPARAM>(picked), pointer_to_lparam(text));
    EXPECT_STREQ(text, "banana");
    EXPECT_EQ(GetFocus(), control_of(m_list));
    EXPECT_TRUE(was_notified(m_list, LBN_SELCHANGE));
}

TEST_F(LiveForm, PressingAButtonTellsTheFormAndADoubleClickIsTheFormsAlone)
{
    POINT ok = center_of(m_ok);
    click(ok.x, ok.y);
    EXPECT_TRUE(was_notified(m_ok, BN_CLICKED));
    EXPECT_EQ(GetFocus(), control_of(m_ok));

    form_log().clear();
    // The double click goes straight to the control, without the presses before it, so the one
    // command logged can only come from this message.
    SendMessage(control_of(m_ok), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    pump();
    ASSERT_EQ(logged(WM_COMMAND).size(), 1u);
    EXPECT_EQ(logged(WM_COMMAND)[0], command(m_ok, BN_DOUBLECLICKED));
    // No capture means the button did not also start a press of its own on the double click.
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(LiveForm, TabAndShiftTabMoveAlongTheTabOrderAndTellTheForm)
{
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), control_of(m_list));
    // Code 0x81 names the object being left, not the one that gets the focus.
    ASSERT_EQ(commands_with(0x81).size(), 1u);
    EXPECT_EQ(commands_with(0x81)[0], command(m_edit, 0x81));

    key(VK_TAB);
    EXPECT_EQ(GetFocus(), combo_edit());
    key(VK_TAB); // from the combo box's inner edit
    EXPECT_EQ(GetFocus(), control_of(m_ok));
    // The key was pressed in the inner edit, but the form is told of the combo box, the object it
    // knows.
    EXPECT_EQ(commands_with(0x81).back(), command(m_combo, 0x81));
    key(VK_TAB);
    key(VK_TAB); // past the last object back to the first
    EXPECT_EQ(GetFocus(), control_of(m_edit));

    form_log().clear();
    // Going back from the first object wraps round to the last one, and is reported with 0x82 in
    // place of 0x81.
    with_key_held(VK_SHIFT, VK_TAB);
    EXPECT_EQ(GetFocus(), control_of(m_cancel));
    ASSERT_EQ(commands_with(0x82).size(), 1u);
    EXPECT_EQ(commands_with(0x82)[0], command(m_edit, 0x82));
    EXPECT_TRUE(commands_with(0x81).empty());
    // The Tab character itself never reaches the controls.
    EXPECT_EQ(text_of(control_of(m_edit)), "");
}

TEST_F(LiveForm, EnterTellsTheForm)
{
    type("abc");
    key(VK_RETURN);
    // Comparing whole vectors demands exactly one notification, so Enter must not be reported
    // twice, for instance by both the inner edit and its combo box.
    EXPECT_EQ(commands_with(0x80), std::vector<FormMessage>{command(m_edit, 0x80)});
    EXPECT_EQ(GetFocus(), control_of(m_edit));

    form_log().clear();
    SetFocus(combo_edit());
    key(VK_RETURN);
    EXPECT_EQ(commands_with(0x80), std::vector<FormMessage>{command(m_combo, 0x80)});
    EXPECT_EQ(GetFocus(), combo_edit());
}

TEST_F(LiveForm, TheFocusedPushButtonLooksLikeTheDefaultOne)
{
    SetFocus(control_of(m_ok));
    pump();
    // The low four bits of the style hold the button type. The default look follows the focus, so
    // OK must lose it when Cancel gains it.
    EXPECT_EQ(GetWindowLong(control_of(m_ok), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    SetFocus(control_of(m_cancel));
    pump();
    EXPECT_EQ(GetWindowLong(control_of(m_ok), GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
    EXPECT_EQ(GetWindowLong(control_of(m_cancel), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
}

TEST_F(LiveForm, AClickOnAnObjectThatRefusesTheFocusIsDropped)
{
    FormObject ok = object_at(m_record, m_ok);
    // The flag is set after the control was made, so the refusal has to be looked up in the record
    // at the time of the click.
    ok.flags |= OBJECT_REFUSES_FOCUS;
    set_object(m_record, m_ok, ok);
    POINT p = center_of(m_ok);
    click(p.x, p.y);
    EXPECT_EQ(GetFocus(), control_of(m_edit));
    EXPECT_FALSE(was_notified(m_ok, BN_CLICKED));
}

TEST_F(LiveForm, CtrlAndALetterClicksTheObjectWithThatAccelerator)
{
    set_accelerator(m_cancel, 'C');
    for (HWND focus : {control_of(m_edit), combo_edit()}) {
        SCOPED_TRACE(focus == combo_edit() ? "combo edit" : "edit box");
        SetFocus(focus);
        // The log is cleared in each round so that the count of one below belongs to this focus
        // alone.
        form_log().clear();
        with_key_held(VK_CONTROL, 'C');
        ASSERT_EQ(logged(WM_RUN_OBJECT_ACTION).size(), 1u);
        // wParam carries the object's index in the record, not the control's id as in WM_COMMAND.
        EXPECT_EQ(logged(WM_RUN_OBJECT_ACTION)[0].wparam, m_cancel);
        EXPECT_EQ(LOWORD(logged(WM_RUN_OBJECT_ACTION)[0].lparam), 1);
    }
    // A letter that no object has goes on to the control.
    form_log().clear();
    SetFocus(control_of(m_edit));
    with_key_held(VK_CONTROL, 'Q');
    EXPECT_TRUE(logged(WM_RUN_OBJECT_ACTION).empty());
}

} // namespace
