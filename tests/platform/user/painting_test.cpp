// Painting: update regions, WM_PAINT order, BeginPaint and WM_ERASEBKGND,
// ScrollWindow, and what the non-client area looks like.
#include <gtest/gtest.h>

#include <cstdio>

#include "display/display_control.h"
#include "message_log.h"
#include "support/temp_dir.h"

using namespace user_tests;

namespace {

// The capture holds rows one after another, so for a window 60 wide the pixel (30, 20) is element
// 20 * 60 + 30 = 1230. Coordinates count from the top left of the whole window, frame included. If
// the capture fails and leaves the vector empty, at() throws instead of reading past the end.
uint32_t pixel_at(HWND top, int x, int y)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(platform::capture_window_pixels(top, &pixels, &width, &height));
    return pixels.at(static_cast<size_t>(y) * width + x);
}

// A COLORREF keeps red in its low byte while a captured pixel keeps it in bits 16 to 23, so red
// and blue trade places: RGB(0, 0, 255) is 0xFF0000 as a COLORREF and 0x0000FF as a pixel.
constexpr uint32_t pixel_of(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

TEST(Painting, InvalidRegionsBecomeOnePaint)
{
    HWND w = create_logged(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // The paint that creation causes has to be handled first, or the update region would already
    // hold the whole client area and hide the two rectangles.
    pump_messages();
    RECT update;
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE)) << "the first paint validated everything";
    RECT a{10, 10, 20, 20}, b{50, 60, 70, 80};
    InvalidateRect(w, &a, TRUE);
    // This FALSE does not take back the erase that the first rectangle asked for, which is why
    // WM_ERASEBKGND is still expected below.
    InvalidateRect(w, &b, FALSE);
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    // GetUpdateRect gives the box around both rectangles, (10, 10) to (70, 80): its left edge
    // comes from a and its bottom from b.
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 80);
    message_log().clear();
    EXPECT_EQ(pump_messages(), 1) << "one WM_PAINT for both rectangles";
    EXPECT_EQ(message_names(logged_messages(w)), (std::vector<std::string>{"WM_PAINT", "WM_ERASEBKGND"}));
    ValidateRect(w, nullptr);
    InvalidateRect(w, &a, FALSE);
    // Validating exactly what was invalidated leaves the update region empty, and WM_PAINT is made
    // from that region, so there is none to peek at.
    ValidateRect(w, &a);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    DestroyWindow(w);
}

TEST(Painting, PaintComesAfterPostedMessagesAndParentsFirst)
{
    HWND top = create_logged(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = create_logged(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, top, 1);
    // Both windows need painting before this message is posted, yet it is fetched first, because
    // WM_PAINT is made up only when no posted message waits.
    PostMessage(child, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_EQ(m.hwnd, top);
    // Dispatching lets the window procedure validate the parent. Without it the next GetMessage
    // would find the same window still in need of paint.
    DispatchMessage(&m);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.hwnd, child) << "the parent does not clip its child, so the child paints after it";
    DispatchMessage(&m);
    DestroyWindow(top);
}

// Paints its client area in one colour, recording the PAINTSTRUCT.
PAINTSTRUCT s_last_paint;
LRESULT CALLBACK GreenProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_PAINT) {
        // The struct is static so that a test can read rcPaint and fErase after the message is
        // done. The next WM_PAINT to a window of this class overwrites it, so look at it straight
        // after pumping.
        HDC hdc = BeginPaint(hwnd, &s_last_paint);
        HBRUSH brush = CreateSolidBrush(RGB(0, 160, 0));
        RECT r;
        GetClientRect(hwnd, &r);
        // The fill names the whole client area, but the DC from BeginPaint is clipped to the
        // update region, and the clipping test depends on that.
        FillRect(hdc, &r, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &s_last_paint);
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// A second registration of "Green" fails and the result is ignored, since the class from the first
// one serves as well. The window is a popup without a border, so client and capture coordinates
// agree. It is not painted yet on return: callers pump messages first.
HWND create_green(int width, int height)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = GreenProc;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "Green";
    RegisterClass(&wc);
    return CreateWindow("Green", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0, 0, nullptr);
}

TEST(Painting, BeginPaintClipsToTheUpdateRegion)
{
    HWND w = create_green(60, 40);
    pump_messages();
    EXPECT_EQ(pixel_at(w, 30, 20), 0x00A000u);
    EXPECT_EQ(s_last_paint.rcPaint.right, 60);

    // Only the invalid part is painted again.
    HDC hdc = GetDC(w);
    RECT all{0, 0, 60, 40};
    // Drawing through GetDC leaves the update region alone, so this black stays until a paint
    // covers it and marks what the next paint did not touch.
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, hdc);
    RECT part{0, 0, 10, 10};
    InvalidateRect(w, &part, TRUE);
    pump_messages();
    EXPECT_EQ(pixel_at(w, 5, 5), 0x00A000u);
    EXPECT_EQ(pixel_at(w, 30, 20), 0x000000u) << "outside the update region nothing changed";
    EXPECT_EQ(s_last_paint.rcPaint.right, 10);
    EXPECT_EQ(s_last_paint.fErase, 0) << "WM_ERASEBKGND erased with the class brush";
    DestroyWindow(w);
}

TEST(Painting, ScrollWindowMovesPixelsAndInvalidatesTheRest)
{
    HWND w = create_green(60, 40);
    pump_messages();
    HDC hdc = GetDC(w);
    RECT marker{0, 0, 10, 10};
    FillRect(hdc, &marker, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, hdc);
    // The marker at (0, 0) to (10, 10) lands on (20, 5) to (30, 15), and (25, 10) is its middle.
    // The pixel is read before messages are pumped, as a repaint could cover it in green.
    ScrollWindow(w, 20, 5, nullptr, nullptr);
    EXPECT_EQ(pixel_at(w, 25, 10), 0x000000u) << "the black square moved by (20, 5)";
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    // The move uncovers a strip 20 wide at the left and one 5 high at the top. The left strip runs
    // the full height, so the box around both reaches down to 40.
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.bottom, 40) << "the uncovered strips are invalid";
    DestroyWindow(w);
}

TEST(Painting, RegionsAndRedrawSwitch)
{
    HWND w = create_green(60, 40);
    pump_messages();
    HRGN region = CreateRectRgn(5, 6, 15, 16);
    InvalidateRgn(w, region, FALSE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.bottom, 16);
    ValidateRgn(w, region);
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    // The region handle still belongs to the caller after InvalidateRgn and ValidateRgn, so it is
    // deleted here.
    DeleteObject(region);

    SendMessage(w, WM_SETREDRAW, FALSE, 0);
    // The invalid area is remembered while redraw is off. Nothing is invalidated again before the
    // second peek, which finds a WM_PAINT made from this call.
    InvalidateRect(w, nullptr, TRUE);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "no painting while redraw is off";
    SendMessage(w, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "what was invalidated paints afterwards";
    DestroyWindow(w);
}

TEST(Painting, ChildFramePaintsAfterTheParentErases)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggedWndProc;
    wc.hbrBackground = COLOR_APPWORKSPACE + 1;
    wc.lpszClassName = "Backed";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The temporary vectors live until the end of the full expression, so both pointers hold for
    // the whole call. Blue sets the background apart from the black border.
    SetSysColors(1, std::vector<int>{COLOR_APPWORKSPACE}.data(), std::vector<COLORREF>{RGB(0, 0, 255)}.data());
    HWND top = CreateWindow("Backed", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
    // The parent has no WS_CLIPCHILDREN, so its erase runs over the child's area too. Had the
    // child's frame been drawn before that, the border pixel at x = 20 would come out blue.
    CreateWindow("Backed", "", WS_CHILD | WS_BORDER | WS_VISIBLE, 20, 20, 100, 60, top, 1, 0, nullptr);
    pump_messages();
    EXPECT_EQ(pixel_at(top, 10, 10), 0x0000FFu) << "the parent's background";
    EXPECT_EQ(pixel_at(top, 20, 30), 0x000000u) << "the child's border";
    EXPECT_EQ(pixel_at(top, 30, 30), 0x0000FFu) << "the child's own background";
    DestroyWindow(top);
}

TEST(Painting, CaptionAndFrameInTheWindows3Look)
{
    register_logged_class();
    HWND w = CreateWindow("Logged", "Zendrel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 320, 200, 0, 0, 0, nullptr);
    pump_messages();
    int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(pixel_at(w, 0, 0), 0x000000u) << "black outer line";
    EXPECT_EQ(pixel_at(w, 1, 100), pixel_of(GetSysColor(COLOR_ACTIVEBORDER))) << "the sizing band";
    EXPECT_EQ(pixel_at(w, 160, frame + 2), pixel_of(GetSysColor(COLOR_ACTIVECAPTION))) << "active caption";
    EXPECT_EQ(pixel_at(w, frame + 2, frame + 2), pixel_of(GetSysColor(COLOR_BTNFACE))) << "system-menu box";
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 320 - 2 * frame);
    // The client area is one row taller than the window less two frames and a full caption: with a
    // frame of 4 and a caption of 20 it would be 200 - 8 - 20 + 1 = 173.
    EXPECT_EQ(client.bottom, 200 - 2 * frame - GetSystemMetrics(SM_CYCAPTION) + 1);

    testing_support::TempDir dir;
    std::string path = dir.file("window.png");
    ASSERT_TRUE(platform::capture_window_png(w, path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file starts with a byte that is not a letter, so the letters of its name begin at
    // index 1.
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    // Setting this variable saves a picture of the whole screen for looking at by eye. The result
    // of that capture does not affect the test.
    if (const char* keep = std::getenv("ZENDREL_KEEP_SCREENSHOT"))
        platform::capture_screen_png(keep);

    // Another active window turns the caption inactive.
    HWND other = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 400, 100, 100);
    // The other window starts at (500, 400), clear of this one, which ends at (360, 230). The
    // caption pixel can therefore change through activation but not by being covered.
    pump_messages();
    EXPECT_EQ(pixel_at(w, 160, frame + 2), pixel_of(GetSysColor(COLOR_INACTIVECAPTION)));
    DestroyWindow(other);
    DestroyWindow(w);
}

} // namespace

TEST(Painting, HiddenWindowsGiveDcsThatMeasureButDrawNothing)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "NeverShown";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = CreateWindow("NeverShown", "", WS_OVERLAPPEDWINDOW, 0, 0, 80, 60, 0, 0, 0, nullptr);
    ASSERT_NE(w, 0);
    HDC hdc = GetDC(w);
    ASSERT_NE(hdc, 0) << "a window that was never shown still has a DC";
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 96);
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetrics(hdc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    RECT r{0, 0, 80, 60};
    // The window has nothing on the screen to receive this fill. The call is here to show that
    // drawing on such a DC does no harm and that the DC can still be released.
    FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(ReleaseDC(w, hdc), 1);
    DestroyWindow(w);
}
