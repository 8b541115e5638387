// The sample application that scripts/run opens: its run file opens as the
// start form window. Set ZENDREL_SCREENSHOT to a PNG path to see it.
#include <gtest/gtest.h>

#include "display/display_control.h"
#include "form_record.h"
#include "shell/file_loaders.h"
#include "shell/form_window.h"
#include "shell/heaps.h"
#include "shell/locked_block.h"
#include "shell/runtime_state.h"
#include "shell/screen_resolution.h"

#include "win/modules.h"
#include "win/user.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

LRESULT CALLBACK stand_in_main_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace

TEST(SampleApplication, ItsRunFileOpensAsTheStartFormWindow)
{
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
    char title[64] = "";
    GetWindowText(form, title, sizeof title);
    EXPECT_STREQ(title, "Zendrel sample");
    EXPECT_TRUE(IsWindowVisible(form));
    {
        LockedBlock<FormRecord> record(GetWindowWord(form, FORM_WORD_RECORD));
        ASSERT_TRUE(record);
        EXPECT_EQ(int{record->object_count}, 9);
    }

    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::capture_window_pixels(form, &pixels, &width, &height));
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 330);
    if (const char* path = std::getenv("ZENDREL_SCREENSHOT")) {
        EXPECT_TRUE(platform::capture_window_png(form, path));
    }
    DestroyWindow(form);
    EXPECT_FALSE(IsWindow(main_window));
}
