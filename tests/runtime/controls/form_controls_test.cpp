// A form file with Edit Boxes, a List Box, a Combo Box and Buttons opens as a
// form window whose objects are live controls.
#include "controls_fixture.h"
#include "runtime/script/script_fixture.h"
#include "script/global_vars.h"
#include "script/script_module.h"
#include "shell/form_seams.h"
#include "shell/form_window.h"
#include "support/temp_dir.h"

#include "win/controls.h"
#include "win/modules.h"

namespace {

LRESULT CALLBACK stand_in_main_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class FormControls : public FormFileTest {
protected:
    void SetUp() override
    {
        FormFileTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = stand_in_main_proc;
        wc.lpszClassName = "ControlsTestMain";
        ASSERT_NE(RegisterClass(&wc), 0);
        main_window = CreateWindow("ControlsTestMain", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0,
                                   GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(main_window, 0);
    }

    // The objects of the test form, in array order.
    void add(ObjectKind kind, const char* name, RECT r, const char* data = nullptr, DWORD window_style = 0)
    {
        int index = add_object(&m_record, kind, name);
        init_object_properties(m_record, kind_code(kind), static_cast<int16_t>(index));
        FormObject object = object_at(m_record, index);
        object.rect = r;
        if (data)
            object.data = text_block(data);
        set_object(m_record, index, object);
        if (window_style) {
            LockedBlock<ControlStyle> style(object.style);
            style->window_style = window_style;
        }
    }

    HWND open_form()
    {
        {
            LockedBlock<FormRecord> form(m_record);
            std::strcpy(form->caption, "Orders");
            form->window_x = 0;
            form->window_y = 0;
            form->window_cx = 420;
            form->window_cy = 320;
            form->window_style = WS_POPUP;
        }
        std::string name = m_dir.dos_file("ORDERS.ZNL");
        char dos[128] = {};
        std::strcpy(dos, name.c_str());
        EXPECT_EQ(save_form_file(m_record, dos), 1);
        free_form_record(m_record);
        m_record = 0;
        return create_form_window(main_window, name.c_str(), FORM_OPEN_START);
    }

    static HWND control_named(HWND form_window, const char* name)
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        for (int i = 0; form && i < form->object_count; ++i) {
            const FormObject& object = form_objects(form.get())[i];
            if (const char* text = heap_text(object.name); text && std::strcmp(text, name) == 0)
                return object.control;
        }
        return 0;
    }

    void TearDown() override
    {
        key_events_enabled = 0;
        free_script_modules();
        free_global_vars();
        FormFileTest::TearDown();
    }

    HGLOBAL m_record = new_form_record();
    testing_support::TempDir m_dir;
};

TEST_F(FormControls, AFormOpensWithLiveControlsThatTakeTypingAndTab)
{
    add(ObjectKind::MenuItem, "MAIN", rect_of(0, 0, 0, 0));
    add(ObjectKind::EditBox, "Customer", rect_of(10, 10, 200, 35), "Smith", 0x40810004);
    add(ObjectKind::EditBox, "Notes", rect_of(10, 45, 200, 100), "first\r\nsecond");
    add(ObjectKind::ListBox, "Sizes", rect_of(10, 110, 200, 200), "S\r\nM\r\nL\r\n");
    add(ObjectKind::ComboBox, "Colour", rect_of(210, 10, 400, 120), "red\r\ngreen\r\nblue\r\n");
    add(ObjectKind::Button, "OK", rect_of(210, 240, 300, 270), "OK");
    HWND form = open_form();
    ASSERT_NE(form, 0);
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
    EXPECT_NE(GetWindowWord(customer, GWW_HINSTANCE), GetWindowWord(form, GWW_HINSTANCE));

    SetFocus(customer);
    SendMessage(customer, EM_SETSEL, 0, MAKELPARAM(5, 5));
    platform::inject_char('s');
    pump();
    EXPECT_EQ(text_of(customer), "Smiths");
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

TEST_F(FormControls, WhileKeyEventsAreOnKeysInAControlReachTheFormsKeyProcedure)
{
    script_test::compile_script(m_dir, "ORDERS",
                                "DECLARE SUB KeyBEvent(e)\nSUB KeyBEvent(e)\n x = SetVal(\"Key\", e)\nEND SUB\n");
    add(ObjectKind::MenuItem, "MAIN", rect_of(0, 0, 0, 0));
    add(ObjectKind::EditBox, "Customer", rect_of(10, 10, 200, 35), nullptr, 0x40810004);
    HWND form = open_form();
    ASSERT_NE(form, 0);
    SetFocus(control_named(form, "Customer"));
    pump();
    auto last_key = [] {
        double value = -1;
        get_global_number("Key", &value);
        return value;
    };

    key_events_enabled = 1;
    key(VK_F2); // a key without a character: its key code + 1024
    EXPECT_EQ(last_key(), VK_F2 + 1024);
    type("a"); // a character: its code
    EXPECT_EQ(last_key(), 'a');
    key('B'); // a letter key raises its character only
    EXPECT_EQ(last_key(), 'b');
    key_events_enabled = 0;
    key(VK_F3);
    EXPECT_EQ(last_key(), 'b');
    DestroyWindow(form);
}

} // namespace
