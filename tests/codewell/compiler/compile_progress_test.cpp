// The compile dialog's progress bar: red up to the share of the source read.
#include "compile_progress.h"
#include "compiler_fixture.h"
#include "windows.h"

namespace {

HWND create_bar()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ProgressBarTest";
    RegisterClass(&wc);
    return CreateWindow("ProgressBarTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 10, 0, 0, 0, nullptr);
}

}  // namespace

TEST_F(CompilerTest, ProgressBarIsDrawnUpToThePercentage)
{
    HWND bar = create_bar();
    ASSERT_NE(bar, 0);
    set_compile_progress_windows(bar, bar);
    refresh_compile_progress(40);
    HDC dc = GetDC(bar);
    EXPECT_EQ(GetPixel(dc, 10, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 39, 9), RGB(255, 0, 0));
    EXPECT_NE(GetPixel(dc, 40, 5), RGB(255, 0, 0));
    ReleaseDC(bar, dc);

    // A compilation read to its end draws the bar to the full width.
    std::string text = "DECLARE SUB M()\nSUB M()\n";
    for (int i = 0; i < 50; ++i)
        text += " x = 1\n";
    compile_text("TEST.ZNS", (text + "END SUB\n").c_str());
    dc = GetDC(bar);
    EXPECT_EQ(GetPixel(dc, 95, 5), RGB(255, 0, 0));
    ReleaseDC(bar, dc);
    set_compile_progress_windows(0, 0);
    DestroyWindow(bar);
}
