// Form windows on the headless display: opening the start form, popups and
// pop-ins, CHAIN, closing, the state block and the end of the run when the
// last form window goes.
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "shell/form_window.h"
#include "script/global_vars.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/modules.h"
#include "win/user.h"

#include <functional>

namespace {

LRESULT CALLBACK stand_in_main_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// How a test form looks: its caption, window and style, option bits and the
// flags of its "Main" object (none when main_flags is negative).
struct FormSpec {
    const char* caption = "Form";
    RECT window = {10, 20, 310, 220};
    DWORD style = WS_OVERLAPPEDWINDOW;
    WORD options = 0;
    int main_flags = 0;
};

// Form files in a directory of the test's own, opened under a stand-in of
// the runtime's hidden main window.
class FormWindows : public FormFileTest {
protected:
    void SetUp() override
    {
        FormFileTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = stand_in_main_proc;
        wc.lpszClassName = "FormTestMain";
        ASSERT_NE(RegisterClass(&wc), 0);
        main_window = CreateWindow("FormTestMain", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0,
                                   GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(main_window, 0);
        ShowWindow(main_window, SW_SHOWNORMAL);
    }

    // Writes a form file and returns its DOS name.
    std::string form_file(const std::string& name, const FormSpec& spec = {})
    {
        HGLOBAL record = new_form_record();
        EXPECT_NE(record, 0);
        if (spec.main_flags >= 0) {
            int main = add_object(&record, ObjectKind::MenuItem, "MAIN");
            FormObject object = object_at(record, main);
            object.flags = static_cast<WORD>(spec.main_flags);
            set_object(record, main, object);
        }
        add_object(&record, ObjectKind::MenuItem, "Quit");
        {
            LockedBlock<FormRecord> form(record);
            std::strcpy(form->caption, spec.caption);
            form->window_x = spec.window.left;
            form->window_y = spec.window.top;
            form->window_cx = spec.window.right - spec.window.left;
            form->window_cy = spec.window.bottom - spec.window.top;
            form->window_style = spec.style;
            form->form_options = spec.options;
        }
        char dos[128] = {};
        std::strcpy(dos, m_dir.dos_file(name).c_str());
        EXPECT_EQ(save_form_file(record, dos), 1);
        free_form_record(record);
        return m_dir.dos_file(name);
    }

    HWND open(const std::string& name, int mode, HWND caller, const FormSpec& spec = {})
    {
        return create_form_window(caller, form_file(name, spec).c_str(), mode);
    }

    static FormWindowState state_of(HWND hwnd)
    {
        LockedBlock<FormWindowState> state(form_state_block(hwnd));
        EXPECT_TRUE(state);
        return state ? *state : FormWindowState{};
    }

    static std::string caption_of(HGLOBAL record)
    {
        LockedBlock<FormRecord> form(record);
        return form ? form->caption : "";
    }

    static std::string title_of(HWND hwnd)
    {
        char title[64] = "";
        GetWindowText(hwnd, title, sizeof title);
        return title;
    }

    // A message posted to the window and waiting in the queue.
    static bool has_posted(HWND hwnd, UINT message)
    {
        MSG m{};
        return PeekMessage(&m, hwnd, message, message, PM_REMOVE) != 0;
    }

    testing_support::TempDir m_dir;
};

} // namespace

TEST_F(FormWindows, TheStartFormOpensAsATopLevelWindowWithItsWordsAndState)
{
    HWND form = open("ORDERS.ZNL", FORM_OPEN_START, main_window, {.caption = "Orders"});
    ASSERT_NE(form, 0);
    EXPECT_EQ(start_form_window, form);
    EXPECT_EQ(open_window_count, 1);
    EXPECT_FALSE(IsWindowVisible(main_window)) << "the main window hides";
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_EQ(GetParent(form), 0);
    EXPECT_EQ(title_of(form), "Orders");
    char class_name[16] = "";
    GetClassName(form, class_name, sizeof class_name);
    EXPECT_STREQ(class_name, "ZneTst");
    RECT r{};
    GetWindowRect(form, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(form, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
              static_cast<DWORD>(WS_OVERLAPPEDWINDOW));

    EXPECT_EQ(caption_of(GetWindowWord(form, FORM_WORD_RECORD)), "Orders");
    EXPECT_EQ(GetWindowWord(form, FORM_WORD_PRESSED), 0xFFFF);
    EXPECT_EQ(GlobalSize(form_state_block(form)), sizeof(FormWindowState));
    FormWindowState state = state_of(form);
    EXPECT_EQ(std::string(state.window_file_name), m_dir.dos_file("ORDERS.ZNL"));
    EXPECT_EQ(state.caller_window, 0);
    EXPECT_EQ(state.mdi_client, 0);

    EXPECT_EQ(create_form_window(main_window, form_file("OTHER.ZNL").c_str(), FORM_OPEN_START), 0)
        << "only one start form";
    EXPECT_EQ(open_window_count, 1);
}

TEST_F(FormWindows, AFormThatCannotBeLoadedOpensNothing)
{
    platform::queue_message_box_answer(IDOK);
    EXPECT_EQ(create_form_window(main_window, m_dir.dos_file("NONE.ZNL").c_str(), FORM_OPEN_START), 0);
    EXPECT_EQ(open_window_count, 0);
    EXPECT_EQ(start_form_window, 0);
    EXPECT_TRUE(IsWindow(main_window));
}

TEST_F(FormWindows, TheLastFormWindowEndsTheRun)
{
    HWND form = open("ORDERS.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(form, 0);
    ASSERT_EQ(set_global_number("TOTAL", 5), 0);
    DestroyWindow(form);
    EXPECT_EQ(open_window_count, 0);
    EXPECT_EQ(start_form_window, 0);
    EXPECT_FALSE(IsWindow(main_window)) << "the main window goes with the last form";
    double value = 0;
    EXPECT_EQ(get_global_number("TOTAL", &value), 0) << "the scripts' global variables are gone";
}
