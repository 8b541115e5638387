// The sample application's Custom Controls in a run as the programs make
// it: the runtime's main window loads KCTL.DLL and the control DLLs of
// ZENDREL.INI (the fresh Windows directory's defaults name KSWITCH.DLL), the
// start form shows each control as its class's window, and input on them
// runs their objects' actions.
#include <gtest/gtest.h>

#include <kctl.h>

#include "form_run.h"

#include "display/display_control.h"
#include "form_record.h"
#include "forms/forms.h"
#include "shell/file_loaders.h"
#include "shell/form_window.h"
#include "shell/main_window.h"
#include "shell/object_value_by_name.h"
#include "shell/runtime_state.h"
#include "shell/shell.h"

#include "win/modules.h"
#include "win/profile.h"
#include "win/user.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string class_of(HWND window)
{
    char name[64] = "";
    GetClassName(window, name, sizeof name);
    return name;
}

std::string text_of(HWND window)
{
    char text[64] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

class SampleCustomControls : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(SAMPLE_DIRECTORY), 0);
        static const bool s_registered = register_main_window_class(GetModuleHandle(nullptr), "ZendrelRT", "Zendrel");
        ASSERT_TRUE(s_registered);
        main_window = CreateWindow("ZendrelRT", "Zendrel", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0,
                                   GetModuleHandle(nullptr), nullptr);
        ASSERT_EQ(open_application_file("SAMPLE.ZNR"), 1);
        open_start_form(main_window);
        m_form = start_form_window;
        ASSERT_NE(m_form, 0);
        pump();
    }
    void TearDown() override { end_run(); }

    // Closes the form and the main window and shuts the runtime down, once.
    void end_run()
    {
        if (!IsWindow(main_window))
            return;
        if (IsWindow(m_form))
            DestroyWindow(m_form);
        DestroyWindow(main_window);
        pump();
        shutdown_runtime();
    }

    // The control window of the form's object of that name.
    HWND control(const char* name)
    {
        int index = find_object_by_name(m_form, name, nullptr, nullptr);
        LockedBlock<FormRecord> record(GetWindowWord(m_form, FORM_WORD_RECORD));
        return record && index >= 0 ? form_objects(record.get())[index].control : HWND{0};
    }
    uint32_t pixel(int x, int y) { return client_pixel(m_form, x, y); }
    void mouse(int x, int y, bool is_down) { button_at(m_form, x, y, is_down); }
    void move_to(int x, int y) { mouse_at(m_form, x, y); }

    HWND m_form = 0;
};

constexpr uint32_t face = 0x00C0C0C0, highlight = 0x00FFFFFF, shadow = 0x00808080;

} // namespace

TEST_F(SampleCustomControls, EachDllsControlsAreWindowsOfTheirClassesAndRunTheirActions)
{
    ASSERT_GE(kctl_library, 32) << "KCTL.DLL beside the programs";
    const struct {
        const char* name;
        const char* class_name;
        DWORD style;
        const char* text;
    } controls[] = {
        {"Panel", KCTL_PANEL_CLASS, 0x40000000, "Custom controls"},
        {"Slider", KCTL_SLIDER_CLASS, 0x40010000, ""},
        {"Switch", KCTL_SWITCH_CLASS, 0x40010000, "Switch"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        HWND window = control(c.name);
        ASSERT_NE(window, 0);
        EXPECT_EQ(class_of(window), c.class_name);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & ~WS_VISIBLE, c.style);
        EXPECT_EQ(text_of(window), c.text);
    }
    // The faces: the panel's raised bevel, the slider's thumb at 0 and its
    // groove, the switch's lever at off.
    EXPECT_EQ(pixel(20, 300), highlight);
    EXPECT_EQ(pixel(169, 329), shadow);
    EXPECT_EQ(pixel(30, 305), face);
    EXPECT_EQ(pixel(185, 303), highlight) << "the thumb's raised edge";
    EXPECT_EQ(pixel(300, 313), shadow) << "the groove's sunken top";
    EXPECT_EQ(pixel(356, 315), face) << "the knob at the left";
    EXPECT_EQ(pixel(374, 315), shadow) << "the lever's track, off";

    mouse(400, 315, true);
    mouse(400, 315, false);
    pump();
    EXPECT_EQ(text_of(m_form), "Switched") << "the switch's click ran its action";
    EXPECT_EQ(get_object_check(m_form, "Switch"), 1);
    EXPECT_NE(pixel(374, 315), shadow) << "the lever's track, on";

    // Dragging the thumb runs the action with each position.
    HWND slider = control("Slider");
    mouse(189, 315, true);
    move_to(219, 315);
    int while_dragging = static_cast<int>(SendMessage(slider, KSM_GETPOS, 0, 0));
    EXPECT_GT(while_dragging, 0);
    EXPECT_EQ(text_of(m_form), std::to_string(while_dragging)) << "SB_THUMBTRACK raised the event";
    move_to(259, 315);
    mouse(259, 315, false);
    int let_go = static_cast<int>(SendMessage(slider, KSM_GETPOS, 0, 0));
    EXPECT_GT(let_go, while_dragging);
    EXPECT_EQ(text_of(m_form), std::to_string(let_go));

    // At the end of the run both DLLs are freed and their classes gone.
    end_run();
    WNDCLASS wc{};
    for (const char* name : {KCTL_PANEL_CLASS, KCTL_SLIDER_CLASS, KCTL_SWITCH_CLASS})
        EXPECT_FALSE(GetClassInfo(0, name, &wc)) << name;
}

TEST_F(SampleCustomControls, WithoutItsDllInTheSettingsTheSwitchIsABorderedStatic)
{
    // The run of SetUp loaded the switch's DLL; run again without it.
    end_run();
    ASSERT_TRUE(WritePrivateProfileString("CustomControl", "Switch", nullptr, "ZENDREL.INI"));
    SetUp();
    EXPECT_STRCASEEQ(class_of(control("Switch")).c_str(), "static");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(control("Switch"), GWL_STYLE)) & WS_BORDER, WS_BORDER);
    EXPECT_EQ(text_of(control("Switch")), "Switch");
    EXPECT_EQ(class_of(control("Panel")), KCTL_PANEL_CLASS) << "KCTL.DLL's classes stay";
    WritePrivateProfileString("CustomControl", "Switch", "KSWITCH.DLL", "ZENDREL.INI");
}
