// Keys of a form window reach the form's "KeyBEvent" procedure while key
// events are on: a key code + 1024 for keys without a character, the
// character code for characters.
#include "form_events_fixture.h"

#include "controls/controls.h"
#include "runtime/script/script_fixture.h"
#include "script/global_vars.h"
#include "script/script_module.h"
#include "support/temp_dir.h"

namespace {

class FormScriptEvents : public FormEventsTest {
protected:
    void SetUp() override
    {
        FormEventsTest::SetUp();
        script_test::compile_script(m_dir, "ORDERS",
                                    "DECLARE SUB KeyBEvent(e)\n"
                                    "SUB KeyBEvent(e)\n x = SetVal(\"Key\", e)\nEND SUB\n");
        add_main(0);
        open_form();
        set_form_file_name(m_form, m_dir.dos_file("ORDERS.ZNL").c_str());
    }
    void TearDown() override
    {
        key_events_enabled = 0;
        for (HWND window : m_windows) {
            if (IsWindow(window))
                DestroyWindow(window);
        }
        free_script_modules();
        free_global_vars();
        FormEventsTest::TearDown();
    }
    static double global(const char* name)
    {
        double value = -1;
        get_global_number(name, &value);
        return value;
    }

    testing_support::TempDir m_dir;
};

TEST_F(FormScriptEvents, WhileKeyEventsAreOnKeysReachKeyBEvent)
{
    SendMessage(m_form, WM_KEYDOWN, VK_F2, 0);
    EXPECT_EQ(global("Key"), 0) << "key events are off: the variable was never set";
    key_events_enabled = 1;
    const struct {
        UINT message;
        WPARAM code;
        double expected;
    } cases[] = {
        {WM_KEYDOWN, VK_F2, VK_F2 + 1024},
        {WM_CHAR, 'x', 'x'},
        {WM_KEYDOWN, 'A', 'x'},  // a key with a character raises only that
        {WM_KEYDOWN, VK_RETURN, VK_RETURN + 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " " << c.code);
        SendMessage(m_form, c.message, c.code, 0);
        EXPECT_EQ(global("Key"), c.expected);
    }
}

} // namespace
