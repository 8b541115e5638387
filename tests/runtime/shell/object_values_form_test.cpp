// Object values in real form windows: values set and read through a form
// window's record, and the wait of a modal popup that ends when the popup
// form closes.
#include "runtime/forms/form_fixture.h"
#include "shell/form_window.h"
#include "shell/object_values.h"
#include "forms/forms.h"
#include "support/temp_dir.h"

#include "win/controls.h"
#include "win/modules.h"
#include "win/user.h"

namespace {

// Writes two form files, opens the first as a start form and the second as its popup, and works on
// the popup's objects by index. form_file saves a record and then frees it, so the windows take
// their objects from the file alone. value copies a text out of a window's record, and the test
// compares the record with what the controls show. The start form has to outlive the popup,
// because the wait is made on it.
class FormValues : public FormFileTest {
protected:
    void SetUp() override
    {
        FormFileTest::SetUp();
        zoom_enabled = 0;
        main_window = open_stand_in_main_window();
        ASSERT_NE(main_window, 0);
    }

    // A form of an Edit Box holding `text` and a List Box, saved under the
    // name; returns its DOS name.
    std::string form_file(const std::string& name, const std::string& text)
    {
        HGLOBAL record = new_form_record();
        add_object(&record, ObjectKind::MenuItem, "Quit");
        // The menu item took index 0, so the edit box is object 1 and the list box object 2, the
        // indexes the test uses.
        int edit = add_object(&record, ObjectKind::EditBox, "NAME");
        FormObject object = object_at(record, edit);
        object.data = text_block(text);
        // object is a local copy, so the text block reaches the record only through set_object.
        set_object(record, edit, object);
        add_object(&record, ObjectKind::ListBox, "ITEMS");
        char dos[128] = {};
        std::strcpy(dos, m_dir.dos_file(name).c_str());
        EXPECT_EQ(save_form_file(record, dos), 1);
        free_form_record(record);
        return m_dir.dos_file(name);
    }

    static std::string value(HWND form, int index)
    {
        HGLOBAL text = get_object_value_text(GetWindowWord(form, FORM_WORD_RECORD), index, 0);
        LockedBlock<const char> bytes(text);
        std::string result = bytes ? bytes.get() : "(none)";
        if (text)
            GlobalFree(text);
        return result;
    }

    testing_support::TempDir m_dir;
};

TEST_F(FormValues, AModalWaitEndsWhenThePopupCloses)
{
    HWND start = create_form_window(main_window, form_file("START.ZNL", "start").c_str(), FORM_OPEN_START);
    ASSERT_NE(start, 0);
    HWND popup = create_form_window(start, form_file("POPUP.ZNL", "Ann").c_str(), FORM_OPEN_POPUP);
    ASSERT_NE(popup, 0);
    EXPECT_EQ(value(popup, 1), "Ann");
    assign_object_value(popup, 1, text_block("Bob"), VALUE_TEXT, FALSE);
    assign_object_value(popup, 2, text_block("one\r\ntwo"), VALUE_TEXT, FALSE);
    EXPECT_EQ(value(popup, 1), "Bob");
    EXPECT_EQ(value(popup, 2), "one\r\ntwo");
    HGLOBAL record = GetWindowWord(popup, FORM_WORD_RECORD);
    HWND edit = object_at(record, 1).control;
    HWND list = object_at(record, 2).control;
    ASSERT_NE(edit, 0) << "the form window made the objects' controls";
    ASSERT_NE(list, 0);
    char text[16] = {};
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "Bob");
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(value(start, 1), "start");

    // Posted, not sent: the message is still queued when the wait begins, so the popup closes
    // during wait_for_form_close. A sent message would be handled before the wait started.
    PostMessage(popup, WM_CLOSE, 0, 0);
    wait_for_form_close(start);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_TRUE(IsWindow(start));
    DestroyWindow(start);
}

} // namespace
