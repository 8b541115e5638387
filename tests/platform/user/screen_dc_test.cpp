// Screen DCs: CreateDC("DISPLAY"), GetDC(0) and GetWindowDC(0) draw over the
// windows that show and the desktop between them, what they draw is seen in
// captures of the screen and of the windows, inverting raster operations
// drawn twice leave the screen as it was, and a window that repaints wipes
// what was drawn over it.
#include <gtest/gtest.h>

#include <functional>

#include "display/display_control.h"
#include "message_log.h"

using namespace user_tests;

namespace {

// Windows of class "Tinted" erase to the colour in their window word 0.
LRESULT CALLBACK TintedWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLong(hwnd, 0)));
        FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
        DeleteObject(brush);
        // A nonzero result says that the background is erased, so BeginPaint does not leave fErase
        // set. The class has no brush of its own to do the work.
        return 1;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// The window is created hidden because its colour can be stored only once it exists, and an erase
// before that would use the zeroed word, which is black. SW_SHOWNA shows it without activating it,
// and pumping paints it before the handle is returned. Later registrations of the class fail and
// are ignored.
HWND create_tinted(COLORREF color, int x, int y, int width, int height)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = TintedWndProc;
    // Room for one LONG at offset 0, which holds the COLORREF.
    wc.cbWndExtra = 4;
    wc.lpszClassName = "Tinted";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("Tinted", "", WS_POPUP, x, y, width, height, 0, 0, 0, nullptr);
    SetWindowLong(hwnd, 0, static_cast<LONG>(color));
    ShowWindow(hwnd, SW_SHOWNA);
    pump_messages();
    return hwnd;
}

// A copy of the screen at one moment, stored row by row, so that two moments can be compared as
// whole vectors. If a capture brought no pixels, at() throws.
struct Screen {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;

    uint32_t at(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

Screen capture_screen()
{
    Screen s;
    platform::capture_screen_pixels(&s.pixels, &s.width, &s.height);
    return s;
}

// Takes coordinates within the window, not on the screen: for the white window at (100, 100),
// screen point (150, 120) is (50, 20) here.
uint32_t window_pixel(HWND hwnd, int x, int y)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(platform::capture_window_pixels(hwnd, &pixels, &width, &height));
    return pixels.at(static_cast<size_t>(y) * width + x);
}

// Turns the red-lowest order of a COLORREF into the red-highest order of captures, so RGB(255, 0,
// 0), stored as 0x0000FF, becomes 0xFF0000.
constexpr uint32_t pixel_of(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

constexpr uint32_t white = 0xFFFFFF, red = 0xFF0000;

void outline_with_not(HDC screen, const RECT& r)
{
    int old = SetROP2(screen, R2_NOT);
    MoveTo(screen, r.left, r.top);
    LineTo(screen, r.right, r.top);
    LineTo(screen, r.right, r.bottom);
    LineTo(screen, r.left, r.bottom);
    LineTo(screen, r.left, r.top);
    SetROP2(screen, old);
}

// A white window below, a red one over part of it, and the desktop around.
class ScreenDc : public testing::Test {
protected:
    void SetUp() override
    {
        // White covers (100, 100) to (300, 250) and red (250, 150) to (400, 300). Red is created
        // second and so lies on top where they overlap, from (250, 150) to (300, 250).
        m_below = create_tinted(RGB(255, 255, 255), 100, 100, 200, 150);
        m_above = create_tinted(RGB(255, 0, 0), 250, 150, 150, 150);
    }
    void TearDown() override
    {
        DestroyWindow(m_above);
        DestroyWindow(m_below);
    }
    HWND m_below = 0;
    HWND m_above = 0;
};

TEST_F(ScreenDc, OutlineWithNotShowsOverTheWindowsAndDrawnAgainErases)
{
    Screen before = capture_screen();
    uint32_t desktop = pixel_of(GetSysColor(COLOR_BACKGROUND));
    ASSERT_EQ(before.at(150, 120), white);
    // The white window ends before x = 300, so this point belongs to the red one alone.
    ASSERT_EQ(before.at(300, 200), red);
    ASSERT_EQ(before.at(50, 120), desktop);

    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(screen, 0);
    RECT frame{50, 120, 350, 200};
    outline_with_not(screen, frame);
    Screen drawn = capture_screen();
    EXPECT_EQ(drawn.at(150, 120), 0x000000u) << "the top edge over the white window";
    EXPECT_EQ(drawn.at(300, 200), 0x00FFFFu) << "the bottom edge over the red window";
    // The complement also sets the unused top byte, which the mask clears to match a captured
    // pixel.
    EXPECT_EQ(drawn.at(50, 160), ~desktop & 0xFFFFFFu) << "the left edge over the desktop";
    EXPECT_EQ(drawn.at(350, 170), 0x00FFFFu) << "the right edge over the red window";
    EXPECT_EQ(drawn.at(150, 160), white) << "inside the outline nothing changed";
    EXPECT_EQ(window_pixel(m_below, 50, 20), 0x000000u) << "the window's own pixels hold the outline";
    // This is screen point (290, 200), on the bottom edge of the outline but under the red window,
    // so the inversion belongs in the red window's pixels.
    EXPECT_EQ(window_pixel(m_below, 190, 100), white) << "where the red window covers it, the white one is untouched";

    outline_with_not(screen, frame);
    EXPECT_EQ(capture_screen().pixels, before.pixels) << "drawn twice, the screen is as it was";
    DeleteDC(screen);
}

TEST_F(ScreenDc, InvertingOperationsOfEveryScreenDcDrawnTwiceErase)
{
    HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
    struct Case {
        const char* name;
        // Opening and closing go together in the table because a DC from GetDC or GetWindowDC is
        // released while one from CreateDC is deleted.
        std::function<HDC()> open;
        std::function<void(HDC)> close;
        std::function<void(HDC)> draw;
        uint32_t over_white; // the white window's pixel at (150, 160) after one drawing
    };
    const Case cases[] = {
        {"PatBlt DSTINVERT on GetDC(0)", [] { return GetDC(0); }, [](HDC dc) { ReleaseDC(0, dc); },
         [](HDC dc) { PatBlt(dc, 140, 120, 200, 60, DSTINVERT); }, 0x000000},
        {"PatBlt PATINVERT on GetWindowDC(0)", [] { return GetWindowDC(0); }, [](HDC dc) { ReleaseDC(0, dc); },
         [gray](HDC dc) {
             HGDIOBJ old = SelectObject(dc, gray);
             // PATINVERT combines brush and screen by exclusive or: 0xFF ^ 0x80 = 0x7F in all
             // three channels over white. The old brush goes back afterwards, as gray is used
             // again and deleted only after the loop.
             PatBlt(dc, 140, 120, 200, 60, PATINVERT);
             SelectObject(dc, old);
         },
         0x7F7F7F},
        {"R2_XORPEN line on CreateDC", [] { return CreateDC("DISPLAY", nullptr, nullptr, nullptr); },
         [](HDC dc) { DeleteDC(dc); },
         [](HDC dc) {
             HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
             HGDIOBJ old = SelectObject(dc, pen);
             // Over white the green pen gives 0xFFFFFF ^ 0x00FF00 = 0xFF00FF. The mode is not put
             // back, since both drawings want it and the DC is deleted afterwards.
             SetROP2(dc, R2_XORPEN);
             MoveTo(dc, 140, 160);
             LineTo(dc, 340, 160);
             SelectObject(dc, old);
             DeleteObject(pen);
         },
         0xFF00FF},
        {"InvertRect on GetDC(0)", [] { return GetDC(0); }, [](HDC dc) { ReleaseDC(0, dc); },
         [](HDC dc) {
             RECT r{140, 120, 340, 180};
             InvertRect(dc, &r);
         },
         0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Captured anew for each case, so that a case is measured against the screen it started
        // with.
        Screen before = capture_screen();
        HDC dc = c.open();
        ASSERT_NE(dc, 0);
        c.draw(dc);
        EXPECT_EQ(capture_screen().at(150, 160), c.over_white);
        // The same point as (150, 160) on the screen, now read from the window's own pixels.
        EXPECT_EQ(window_pixel(m_below, 50, 60), c.over_white);
        EXPECT_NE(capture_screen().at(300, 160), red) << "over the red window too";
        c.draw(dc);
        EXPECT_EQ(capture_screen().pixels, before.pixels);
        c.close(dc);
    }
    DeleteObject(gray);
}

TEST_F(ScreenDc, ReadsWhatTheScreenShowsAndRepaintsWipeWhatWasDrawn)
{
    HDC screen = GetDC(0);
    EXPECT_EQ(GetPixel(screen, 150, 120), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(screen, 300, 200), RGB(255, 0, 0));

    // A copy of the screen into a bitmap sees the windows, as a save-under does.
    HDC memory = CreateCompatibleDC(screen);
    // Made to match the screen DC, not the memory DC: a new memory DC holds a monochrome bitmap,
    // and a bitmap compatible with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 10);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies row 200 from x = 50 on, so bitmap x is screen x less 50: 0 is the desktop, 100 the
    // white window at 150 and 250 the red one at 300.
    BitBlt(memory, 0, 0, 300, 10, screen, 50, 200, SRCCOPY);
    EXPECT_EQ(GetPixel(memory, 0, 0), GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(GetPixel(memory, 100, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 250, 0), RGB(255, 0, 0));
    // The bitmap has to be out of the DC before it is deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);

    // Inverts (40, 110) to (360, 210), which takes in the three points checked below. The two
    // windows are then invalidated and the desktop is not, so its inverted pixels remain.
    PatBlt(screen, 40, 110, 320, 100, DSTINVERT);
    ReleaseDC(0, screen);
    InvalidateRect(m_below, nullptr, TRUE);
    InvalidateRect(m_above, nullptr, TRUE);
    pump_messages();
    Screen after = capture_screen();
    EXPECT_EQ(after.at(150, 120), white) << "the window repainted itself";
    EXPECT_EQ(after.at(300, 200), red);
    EXPECT_EQ(after.at(45, 115), ~pixel_of(GetSysColor(COLOR_BACKGROUND)) & 0xFFFFFFu)
        << "the desktop keeps what was drawn on it";
}

} // namespace
