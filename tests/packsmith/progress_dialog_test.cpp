// The progress window of packing on the headless display: it opens with
// the run file as its caption and belongs to the main window, shows each
// file's name, fills its bar in red by the share of files merged, and is
// gone when packing ends.
#include "file_dialog.h"
#include "packer_messages.h"
#include "packer_resources.h"
#include "packer_window.h"
#include "progress_dialog.h"
#include "run_file_writer.h"

#include "support/client_pixels.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

constexpr uint32_t red = 0xFF0000;

std::string text_of(HWND window)
{
    char text[128] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

// The bar's rectangle in the progress window's client coordinates.
RECT bar_area(HWND dialog)
{
    RECT bar;
    GetWindowRect(GetDlgItem(dialog, IDC_PROGRESS_BAR), &bar);
    POINT corners[2] = {{bar.left, bar.top}, {bar.right, bar.bottom}};
    for (POINT& corner : corners)
        ScreenToClient(dialog, &corner);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

} // namespace

TEST(ProgressDialog, ItShowsEachNameAndFillsItsBarByTheShareMerged)
{
    HWND main = create_packer_window(GetModuleHandle(nullptr), "");
    ASSERT_NE(main, 0);
    open_progress_dialog("C:\\APPS\\MAIN.ZNR");
    HWND dialog = progress_dialog();
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(text_of(dialog), "C:\\APPS\\MAIN.ZNR");
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
    RECT bar = bar_area(dialog);
    int inside = (bar.right - bar.left - 2) * (bar.bottom - bar.top - 2);
    ASSERT_GT(inside, 0);
    EXPECT_EQ(count_client_pixels(dialog, bar, red), 0);

    const struct {
        int index, count;
        const char* name;
        const char* shown;
        int percent; // of the bar filled
    } steps[] = {
        {1, 4, "MAIN.ZNL", "MAIN.ZNL", 25},
        {3, 4, "NOTES.TXT", "NOTES.TXT", 75},
        {4, 0, "NONE.TXT", "NOTES.TXT", 75}, // no count: nothing changes
        {4, 4, "LAST.ZNX", "LAST.ZNX", 100},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        update_progress(step.index, step.count, step.name);
        EXPECT_EQ(text_of(GetDlgItem(dialog, IDC_PROGRESS_NAME)), step.shown);
        int width = (bar.right - bar.left) * step.percent / 100;
        EXPECT_EQ(count_client_pixels(dialog, bar, red), (width - 2) * (bar.bottom - bar.top - 2));
    }
    close_progress_dialog();
    EXPECT_EQ(progress_dialog(), 0);
    EXPECT_FALSE(IsWindow(dialog));
    DestroyWindow(main);
}

// Packing opens the window over the files it merges and closes it at the
// end, also when a file is missing.
TEST(ProgressDialog, PackingClosesItsWindowAtTheEnd)
{
    TempDir dir;
    write_file_bytes(dir.file("MAIN.ZNL"), "main form");
    write_file_bytes(dir.file("APP.LST"), "MAIN.ZNL\r\nGONE.TXT\r\n");
    ASSERT_EQ(change_drive_and_directory(dir.dos_file("").c_str()), 1);
    set_packer_messages_to_standard_error(true);
    HWND main = create_packer_window(GetModuleHandle(nullptr), "");
    merge_from_list_file(dir.dos_file("APP.LST").c_str());
    EXPECT_EQ(progress_dialog(), 0);
    EXPECT_EQ(FindWindow(nullptr, "MAIN.ZNR"), 0);
    EXPECT_EQ(read_file_bytes(dir.file("MAIN.ZNR")).size(), 114u + 2 * 25 + 9);
    DestroyWindow(main);
}
