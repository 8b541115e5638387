// Input Box objects get their masked input box: from a control's object on a
// test form, and on a real form window opened from a form file.
#include "controls_fixture.h"
#include "runtime/shell/form_window_fixture.h"

#include "controls/input_box.h"

namespace {

// Writes the type and limits into the object's style block, which is unlocked again on return.
// Call it before make_control, so that the box is made with these values.
void set_input_style(HGLOBAL record, int index, DWORD type, WORD max_length, WORD decimals)
{
    LockedBlock<InputBoxStyle> style(object_at(record, index).style);
    style->input_type = type;
    style->max_length = max_length;
    style->decimals = decimals;
}

std::string class_of(HWND window)
{
    char name[32] = {};
    GetClassName(window, name, sizeof name);
    return name;
}

TEST_F(ControlsTest, AnInputBoxObjectGetsABoxWithItsTypeAndText)
{
    int number = add(ObjectKind::InputBox, rect_of(10, 10, 110, 34), "4.5");
    set_input_style(m_record, number, INPUT_NUMERIC, 8, 2);
    int refusing = add(ObjectKind::InputBox, rect_of(10, 40, 110, 64));
    FormObject object = object_at(m_record, refusing);
    object.flags |= OBJECT_REFUSES_FOCUS;
    set_object(m_record, refusing, object);
    // The last argument leaves the object without a style block, and no box can be made from it.
    int without_style = add(ObjectKind::InputBox, rect_of(10, 70, 110, 94), {}, true);

    HWND box = make_control(number);
    ASSERT_NE(box, 0);
    EXPECT_EQ(class_of(box), "LINEDIT");
    EXPECT_EQ(GetDlgCtrlID(box), id_of(number));
    // Four blanks and "4.50" make the eight characters of max_length, with two of them as
    // decimals.
    EXPECT_EQ(text_of(box), "    4.50");
    EXPECT_EQ(object_at(m_record, number).data, 0) << "the box holds the value";
    EXPECT_TRUE(IsWindowVisible(box));
    HWND disabled = make_control(refusing);
    ASSERT_NE(disabled, 0);
    EXPECT_FALSE(IsWindowEnabled(disabled));
    EXPECT_EQ(make_control(without_style), 0);
}

class InputBoxForm : public FormWindowTest {};

TEST_F(InputBoxForm, AnInputBoxOnAFormWindowTakesTyping)
{
    RECT window;
    SetRect(&window, 0, 0, 300, 200);
    std::string file = write_form("BOXES.ZNL", window, [](HGLOBAL* record) {
        // The menu item takes index 0, so the input box is object 1, the index read back from the
        // record below.
        add_object(record, ObjectKind::MenuItem, "MAIN");
        int index = add_object(record, ObjectKind::InputBox, "Phone");
        // The properties are set up first because they provide the style block that is locked
        // further down. The object is read after that, so its copy holds the handle.
        init_object_properties(*record, kind_code(ObjectKind::InputBox), static_cast<int16_t>(index));
        FormObject object = object_at(*record, index);
        SetRect(&object.rect, 10, 10, 150, 34);
        // The rectangle was changed in a copy, which has to be written back.
        set_object(*record, index, object);
        LockedBlock<InputBoxStyle> style(object.style);
        style->input_type = INPUT_TEMPLATE;
        style->max_length = 13;
        std::strcpy(style->template_text, "(999)999-9999");
    });
    HWND form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
    ASSERT_NE(form, 0);
    HGLOBAL record = GetWindowWord(form, FORM_WORD_RECORD);
    HWND box = object_at(record, 1).control;
    ASSERT_NE(box, 0);
    EXPECT_EQ(class_of(box), "LINEDIT");
    SetFocus(box);
    pump();
    type("5551234567");
    // Ten digits fill the ten 9s of the template, and the brackets and the dash are stepped over.
    EXPECT_EQ(text_of(box), "(555)123-4567");
    // The clipboard goes through a hidden edit on the form and back.
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(1, 4));
    // Copies 1 to 4, the area code 555. The paste then replaces 5 to 8, the 123, and leaves the
    // literals alone.
    with_key_held(VK_CONTROL, VK_INSERT);
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(5, 8));
    with_key_held(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(text_of(box), "(555)555-4567");
    // The focus must be back on the box after the hidden edit has done its work.
    EXPECT_EQ(GetFocus(), box);
    DestroyWindow(form);
    pump();
}

} // namespace
