// Cursors, icons and the caret.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "display/display_control.h"
#include "message_log.h"
#include "support/icon_files.h"

using namespace user_tests;

namespace {

// Checks cursors, icons and the caret through the handles and counts the API returns, and through
// window pixels read back with capture(). Pixels come as one array in rows, so a test finds x, y
// at y * width + x. The tests that draw make their own 40 by 40 popup, pump its messages before
// drawing, and destroy it at the end.
std::vector<uint32_t> capture(HWND hwnd, int* width)
{
    std::vector<uint32_t> pixels;
    int height = 0;
    // EXPECT, because the ASSERT macros need a function that returns void; a failed capture is
    // recorded and the caller goes on with what was filled in.
    EXPECT_TRUE(platform::capture_window_pixels(hwnd, &pixels, width, &height));
    return pixels;
}

TEST(Cursors, StandardCursorsAndIcons)
{
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    ASSERT_NE(arrow, 0);
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow) << "loaded once";
    for (LPCSTR id : {IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZEWE, IDC_SIZENS})
        EXPECT_NE(LoadCursor(0, id), 0);
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0);
    EXPECT_EQ(LoadCursor(GetModuleHandle(nullptr), "Missing"), 0);
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow) << "the previous cursor comes back";
    EXPECT_EQ(GetCursor(), wait);
    // ShowCursor returns a display count. Hiding takes it from 0 to -1 and showing brings it back,
    // so the test leaves the count as it found it.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_NE(LoadIcon(0, IDI_APPLICATION), 0);
}

TEST(Cursors, ProgramIconDrawsAsItsFileShowsIt)
{
    HICON icon = LoadIcon(GetModuleHandle(nullptr), "AppIcon");
    ASSERT_NE(icon, 0);
    EXPECT_NE(LoadCursor(GetModuleHandle(nullptr), "Pointer"), 0);
    HWND w = create_logged(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    pump_messages();
    HDC hdc = GetDC(w);
    EXPECT_TRUE(DrawIcon(hdc, 4, 4, icon));
    ReleaseDC(w, hdc);
    int width = 0;
    std::vector<uint32_t> shown = capture(w, &width);
    // The reference is decoded from the icon file by another program; [1] picks the second image
    // in the file, as ImageMagick counts from 0.
    std::vector<uint32_t> expected =
        testing_support::pixels_by_imagemagick(
            std::string(ZENDREL_SOURCE_DIR) + "/tests/fixtures/resources/tiny.ico[1]", 32, false);
    // Stops here on a wrong size, since the loops below read 32 by 32 entries.
    ASSERT_EQ(expected.size(), 32u * 32u);
    int differences = 0;
    // The icon was drawn at 4, 4, so its first pixel is found at 4 * 40 + 4 = 164 in a window 40
    // wide. Mismatches are summed to give one result instead of up to 1024 failures.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            differences += shown[static_cast<size_t>(y + 4) * width + x + 4] != expected[static_cast<size_t>(y) * 32 + x];
    EXPECT_EQ(differences, 0);
    DestroyWindow(w);
}

TEST(Caret, ShowsInvertedAndHidesCounted)
{
    HWND w = create_logged(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    pump_messages();
    int width = 0;
    // Entry 410 is the pixel at 10, 10, read before there is a caret so that later captures can be
    // compared with it.
    uint32_t background = capture(w, &width)[10 * 40 + 10];
    CreateCaret(w, 0, 2, 12);
    SetCaretPos(10, 10);
    EXPECT_EQ(capture(w, &width)[10 * 40 + 10], background) << "a new caret is hidden";
    ShowCaret(w);
    // The XOR flips the 24 colour bits and leaves the top byte alone.
    EXPECT_EQ(capture(w, &width)[10 * 40 + 10], background ^ 0xFFFFFFu) << "drawn inverted";
    HideCaret(w);
    HideCaret(w);
    ShowCaret(w);
    EXPECT_EQ(capture(w, &width)[10 * 40 + 10], background) << "two hides need two shows";
    // The second show balances the second hide, so the caret is visible again when it moves.
    ShowCaret(w);
    POINT p;
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 10);
    SetCaretPos(20, 5);
    EXPECT_EQ(capture(w, &width)[10 * 40 + 10], background) << "moving takes it off the old place";
    // Entry 220 is the pixel at 20, 5, the caret's new top left corner.
    EXPECT_EQ(capture(w, &width)[5 * 40 + 20], background ^ 0xFFFFFFu);
    DestroyCaret();
    EXPECT_EQ(capture(w, &width)[5 * 40 + 20], background);
    DestroyWindow(w);
}

} // namespace
