// Focus moves between the objects of a form window.
#include <gtest/gtest.h>

#include "runtime/forms/stand_in_form.h"
#include "shell/object_focus.h"
#include "win/user.h"

namespace {

// A stand-in form window with plain child windows standing for the objects'
// controls.
class ObjectFocus : public StandInFormTest {
protected:
    void SetUp() override
    {
        StandInFormTest::SetUp();
        // A static is initialised once per process. Registering the class again for the next test
        // would fail, because its name would already be taken.
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "FocusTestControl";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        open_form("FocusTestForm", DefWindowProc, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    }

    // Adds an object; with a control window of that style unless no_control.
    int add(ObjectKind kind, DWORD style = WS_VISIBLE, WORD flags = 0, bool has_control = true)
    {
        // append_object gives the object its id, which the control window below takes over. The
        // flags and the handle are set in a copy and written back.
        int index = append_object(kind);
        FormObject object = object_at(m_record, index);
        object.flags = flags;
        if (has_control)
            object.control = child(style, object.id);
        set_object(m_record, index, object);
        return index;
    }
    // Also used without an object, for a stray window and for the editor of a field.
    HWND child(DWORD style, WORD id)
    {
        return CreateWindow("FocusTestControl", "", WS_CHILD | style, 0, 0, 10, 10, m_form, id, 0, nullptr);
    }
    WORD id_of(int index) { return object_at(m_record, index).id; }
    HWND control_of(int index) { return object_at(m_record, index).control; }
};

// Data Fields, which have no control of their own, stand in the tab order
// unless hidden or refusing the focus.
TEST_F(ObjectFocus, TabOrderSkipsObjectsThatCannotTakeTheFocus)
{
    // Of the objects added here only edit, tab_scroll, custom and field can take the focus, in
    // that order.
    int rectangle = add(ObjectKind::Rectangle, WS_VISIBLE, 0, false);
    int edit = add(ObjectKind::EditBox);
    add(ObjectKind::Button, WS_VISIBLE, OBJECT_HIDDEN);
    // Visible but without WS_TABSTOP, so it is skipped, unlike the next scroll bar.
    add(ObjectKind::ScrollBar);
    int tab_scroll = add(ObjectKind::ScrollBar, WS_VISIBLE | WS_TABSTOP);
    add(ObjectKind::ListBox, WS_VISIBLE | WS_DISABLED);
    int custom = add(ObjectKind::CustomControl, WS_VISIBLE | WS_TABSTOP);
    // Skipped too, although its control is visible and enabled.
    add(ObjectKind::Table);
    int field = add(ObjectKind::DataField, WS_VISIBLE, 0, false);
    add(ObjectKind::DataField, WS_VISIBLE, OBJECT_HIDDEN, false);
    add(ObjectKind::DataField, WS_VISIBLE, OBJECT_REFUSES_FOCUS, false);

    // The search wraps at both ends: forward from field comes edit, backward from edit comes
    // field. An index outside the array, such as -1 or 99, starts at the first candidate going
    // forward, and -1 going backward starts at the last.
    const struct {
        int current;
        BOOL forward;
        int expected;
    } cases[] = {
        {edit, TRUE, tab_scroll}, {tab_scroll, TRUE, custom}, {custom, TRUE, field}, {field, TRUE, edit},
        {edit, FALSE, field},     {tab_scroll, FALSE, edit},  {rectangle, TRUE, edit}, {-1, TRUE, edit},
        {-1, FALSE, field},       {99, TRUE, edit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.current << (c.forward ? " forward" : " backward"));
        // The search starts from an index but answers with an id.
        EXPECT_EQ(find_tab_object(m_form, c.current, c.forward), id_of(c.expected));
    }
}

TEST_F(ObjectFocus, TabOrderWithOneOrNoFocusableObject)
{
    // The form has no objects yet, so index 0 names nothing and the answer is -1.
    EXPECT_EQ(find_tab_object(m_form, 0, TRUE), -1);
    add(ObjectKind::Ellipse, WS_VISIBLE, 0, false);
    EXPECT_EQ(find_tab_object(m_form, 0, TRUE), -1);
    int only = add(ObjectKind::ComboBox);
    // The search comes round to the object it started from instead of failing.
    EXPECT_EQ(find_tab_object(m_form, only, TRUE), id_of(only));
    EXPECT_EQ(find_tab_object(m_form, only, FALSE), id_of(only));
    EXPECT_EQ(find_tab_object(0, 0, TRUE), -1);
}

TEST_F(ObjectFocus, FocusedObjectByControlOrFieldEditor)
{
    int edit = add(ObjectKind::EditBox);
    int field = add(ObjectKind::DataField, WS_VISIBLE, 0, false);
    // Its id 999 stands for a child window that belongs to no object.
    HWND stray = child(WS_VISIBLE, 999);

    SetFocus(control_of(edit));
    EXPECT_EQ(get_focused_object_id(m_form), id_of(edit));
    // A Data Field has no control of its own; its editor is recognised because the child window
    // carries the field's id.
    HWND field_editor = child(WS_VISIBLE, id_of(field));
    SetFocus(field_editor);
    EXPECT_EQ(get_focused_object_id(m_form), id_of(field));
    SetFocus(stray);
    EXPECT_EQ(get_focused_object_id(m_form), -1);
    SetFocus(m_form);
    // Focus on the form itself gives 0, which differs from the -1 for an unknown child.
    EXPECT_EQ(get_focused_object_id(m_form), 0);
}

TEST_F(ObjectFocus, RecordObjectsRefuseHiddenAndRefusingFields)
{
    int field = add(ObjectKind::DataField, WS_VISIBLE, 0, false);
    int hidden = add(ObjectKind::DataField, WS_VISIBLE, OBJECT_HIDDEN, false);
    int refusing = add(ObjectKind::DataField, WS_VISIBLE, OBJECT_REFUSES_FOCUS, false);
    int marked = add(ObjectKind::DataField, WS_VISIBLE, 0, false);
    FormObject object = object_at(m_record, marked);
    // The field is otherwise like the first one, so the refusal below comes from this id alone.
    object.id = 0x8001;
    set_object(m_record, marked, object);

    EXPECT_NE(focus_record_object(m_form, field), 0);
    EXPECT_EQ(focus_record_object(m_form, hidden), 0);
    EXPECT_EQ(focus_record_object(m_form, refusing), 0);
    EXPECT_EQ(focus_record_object(m_form, marked), 0);
    // Indexes outside the array are refused with the same 0.
    EXPECT_EQ(focus_record_object(m_form, 99), 0);
    EXPECT_EQ(focus_record_object(m_form, -1), 0);
}

} // namespace
