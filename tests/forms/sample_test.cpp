// The sample application that scripts/run opens: its run file opens as the
// start form window, drawn from its form, and its buttons work. Set
// ZENDREL_SCREENSHOT to a PNG path to see it.
#include <gtest/gtest.h>

#include "form_run.h"

#include "display/display_control.h"
#include "form_record.h"
#include "shell/file_loaders.h"
#include "shell/form_window.h"
#include "forms/forms.h"
#include "shell/runtime_state.h"

#include "win/modules.h"
#include "win/user.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

// Passes every message to the default handling, so the runtime start-up that the test needs has to
// be called by hand in its body.
LRESULT CALLBACK stand_in_main_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace

namespace {

// Gives 0 for a hidden window as well as for a missing one, so a match means the form is really
// shown.
HWND find_form_window(const char* title)
{
    HWND found = FindWindow(FORM_WINDOW_CLASS, title);
    return found && IsWindowVisible(found) ? found : 0;
}

} // namespace

TEST(SampleApplication, ItsRunFileOpensAsTheStartFormWindowDrawnFromItsForm)
{
    // The run file is opened by its bare name, which resolves against the working directory.
    ASSERT_EQ(chdir(SAMPLE_DIRECTORY), 0);
    create_runtime_heaps();
    read_screen_resolution();
    WNDCLASS wc{};
    wc.lpfnWndProc = stand_in_main_proc;
    wc.lpszClassName = "SampleTestMain";
    ASSERT_NE(RegisterClass(&wc), 0);
    main_window = CreateWindow("SampleTestMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, 0, 0,
                               GetModuleHandle(nullptr), nullptr);
    ASSERT_EQ(open_application_file("SAMPLE.ZNR"), 1);
    EXPECT_STREQ(application_file_name, "SAMPLE.ZNL") << "the start form is the run file's member";

    open_start_form(main_window);
    HWND form = start_form_window;
    ASSERT_NE(form, 0);
    EXPECT_EQ(form, find_form_window("Zendrel sample"));
    {
        // The inner scope ends the record's lock before pump and the clicks dispatch messages to
        // the form.
        LockedBlock<FormRecord> record(GetWindowWord(form, FORM_WORD_RECORD));
        ASSERT_TRUE(record);
        EXPECT_EQ(int{record->object_count}, 12);
    }
    // Pending paint messages must be dispatched before the pixels are read.
    pump();
    if (const char* path = std::getenv("ZENDREL_SCREENSHOT")) {
        EXPECT_TRUE(platform::capture_window_png(form, path));
    }
    // Colours are 0x00RRGGBB, so 0x80 in the low byte is half blue; a failed capture gives
    // 0xFFFFFFFF, which matches none of these.
    EXPECT_EQ(client_pixel(form, 15, 15), 0x00000080u) << "the navy banner";
    EXPECT_EQ(client_pixel(form, 90, 140), 0x00FFFF00u) << "the yellow sun";
    EXPECT_EQ(client_pixel(form, 5, 250), 0x00C0C0C0u) << "the form's colour";

    // click pumps the queue after the move, the press and the release, so the popup can be looked
    // up at once.
    click(form, 300, 270);
    HWND about = find_form_window("About the sample");
    ASSERT_NE(about, 0) << "the About button pops up the run file's other form";
    EXPECT_EQ(get_caller_window(about), form);
    // The point is in the popup's own client area, not the form's.
    click(about, 155, 87);
    EXPECT_FALSE(IsWindow(about)) << "its OK button closes it";

    click(form, 410, 270);
    EXPECT_FALSE(IsWindow(form)) << "Close ends the application";
    EXPECT_FALSE(IsWindow(main_window));
}
