// The non-client area at work: hit testing, moving and sizing by mouse,
// the caption's boxes and the window's scroll bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_control.h"
#include "message_log.h"

using namespace user_tests;
using platform::MouseButton;

namespace {

void drag(int x0, int y0, int x1, int y1)
{
    platform::inject_mouse_move(x0, y0);
    platform::inject_mouse_button(MouseButton::Left, true);
    platform::inject_mouse_move((x0 + x1) / 2, (y0 + y1) / 2);
    platform::inject_mouse_move(x1, y1);
    platform::inject_mouse_button(MouseButton::Left, false);
    pump_messages();
}

TEST(Nonclient, HitTestCodes)
{
    HWND w = create_logged(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 100, 100, 300, 200);
    int frame = GetSystemMetrics(SM_CXFRAME);
    int box = GetSystemMetrics(SM_CXSIZE);
    const struct {
        int x, y;
        int hit;
    } points[] = {
        {150, 100, HTTOP},          {100, 100, HTTOPLEFT},      {399, 299, HTBOTTOMRIGHT},
        {100, 200, HTLEFT},         {100 + frame + 2, 100 + frame + 2, HTSYSMENU},
        {250, 100 + frame + 5, HTCAPTION},
        {400 - frame - 2, 100 + frame + 5, HTMAXBUTTON},
        {400 - frame - box - 3, 100 + frame + 5, HTMINBUTTON},
        {200, 200, HTCLIENT},
        {400 - frame - 5, 200, HTVSCROLL},  {200, 300 - frame - 5, HTHSCROLL},
        {400 - frame - 5, 300 - frame - 5, HTGROWBOX},      {50, 50, HTNOWHERE},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(static_cast<int16_t>(SendMessage(w, WM_NCHITTEST, 0, MAKELONG(p.x, p.y))), p.hit);
    }
    DestroyWindow(w);
}

// The caption band of the active top-level window of that title and
// width, as shown: its pixels row by row, and the leftmost column of the
// caption text's colour (-1 for none).
struct CaptionPixels {
    std::vector<uint32_t> rows;
    int text_left = -1;
};

CaptionPixels caption_of(const char* title, int width)
{
    HWND w = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, width, 120);
    SetWindowText(w, title);
    pump_messages();
    std::vector<uint32_t> pixels;
    int pixels_width = 0, pixels_height = 0;
    CaptionPixels caption;
    if (!platform::capture_window_pixels(w, &pixels, &pixels_width, &pixels_height))
        return caption;
    COLORREF text = GetSysColor(COLOR_CAPTIONTEXT);
    uint32_t text_rgb = (GetRValue(text) << 16) | (GetGValue(text) << 8) | GetBValue(text);
    int top = GetSystemMetrics(SM_CYFRAME), bottom = top + GetSystemMetrics(SM_CYCAPTION) - 1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < pixels_width; ++x) {
            uint32_t p = pixels[static_cast<size_t>(y) * pixels_width + x] & 0xFFFFFF;
            caption.rows.push_back(p);
            // The system box's bar has the text's colour too.
            if (p == text_rgb && x > GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) &&
                (caption.text_left < 0 || x < caption.text_left))
                caption.text_left = x;
        }
    DestroyWindow(w);
    return caption;
}

// A title that fits is centred between the system box and the other boxes;
// one too long for them starts at the system box and is cut on the right.
TEST(Nonclient, ACaptionCentresItsTitleWhileItFitsAndCutsItOnTheRightBeyond)
{
    CaptionPixels narrow = caption_of("Sales", 200), wide = caption_of("Sales", 240);
    ASSERT_GE(narrow.text_left, 0);
    EXPECT_EQ(wide.text_left - narrow.text_left, 20) << "centred: half of the width added";

    const char* long_title = "Quarterly sales by region and product line";
    CaptionPixels cut = caption_of(long_title, 200);
    CaptionPixels longer = caption_of((std::string(long_title) + ", with returns").c_str(), 200);
    int title_left = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) + 1;
    ASSERT_GE(cut.text_left, 0);
    EXPECT_LE(cut.text_left - title_left, 2) << "the title starts where the caption's text space does";
    EXPECT_TRUE(cut.rows == longer.rows) << "what does not fit is cut on the right alone";
    // Wider than the signed 16 bits of an extent hold: cut on the right all
    // the same.
    CaptionPixels longest = caption_of((std::string(long_title) + std::string(3000, 'W')).c_str(), 200);
    EXPECT_TRUE(cut.rows == longest.rows) << "a title of thousands of characters starts at the left too";
}

TEST(Nonclient, CaptionDragMovesAndFrameDragSizes)
{
    HWND w = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    pump_messages();
    drag(250, 110, 300, 150);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 140);
    EXPECT_EQ(r.right - r.left, 300) << "moving keeps the size";
    drag(r.right - 1, 250, r.right + 49, 260);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 350) << "the right edge moved";
    EXPECT_EQ(r.bottom - r.top, 200);
    drag(r.right - 1, 250, r.left + 10, 250);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK)) << "not below the smallest tracking size";
    DestroyWindow(w);
}

// Move and Size of the system menu are the keyboard's: the arrows move the
// window (or, for a size, the side the first arrow picks, or the corner an
// arrow across that side picks next) 8 pixels a key, wherever the pointer
// was; Enter keeps the result, Escape puts it back.
TEST(Nonclient, MoveAndSizeFromTheSystemMenuFollowTheArrowKeys)
{
    const struct {
        const char* name;
        WPARAM command;
        std::vector<BYTE> keys;
        RECT expected;
    } cases[] = {
        {"move", SC_MOVE, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, {116, 108, 416, 308}},
        {"size the right side", SC_SIZE, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, {100, 100, 416, 300}},
        {"size the top side", SC_SIZE, {VK_UP, VK_UP, VK_LEFT, VK_RETURN}, {100, 92, 400, 300}},
        {"size the bottom right corner", SC_SIZE, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_LEFT, VK_RETURN},
         {100, 100, 400, 308}},
        {"size the top left corner", SC_SIZE, {VK_UP, VK_LEFT, VK_LEFT, VK_UP, VK_RETURN}, {92, 92, 400, 300}},
        {"Escape puts it back", SC_MOVE, {VK_LEFT, VK_LEFT, VK_ESCAPE}, {100, 100, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
        pump_messages();
        platform::inject_mouse_move(700, 600); // far from the window: no jump to it
        pump_messages();
        for (BYTE key : c.keys) {
            platform::inject_key(key, true);
            platform::inject_key(key, false);
        }
        // Escape ends a tracking loop that takes no keys, rather than hang.
        platform::inject_key(VK_ESCAPE, true);
        platform::inject_key(VK_ESCAPE, false);
        SendMessage(w, WM_SYSCOMMAND, c.command, 0);
        pump_messages();
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        DestroyWindow(w);
    }
}

TEST(Nonclient, CaptionBoxesMinimizeMaximizeAndClose)
{
    HWND w = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    pump_messages();
    int frame = GetSystemMetrics(SM_CXFRAME);
    int box = GetSystemMetrics(SM_CXSIZE);
    drag(400 - frame - 3, 100 + frame + 5, 400 - frame - 3, 100 + frame + 5);
    EXPECT_TRUE(IsZoomed(w));
    ShowWindow(w, SW_RESTORE);
    pump_messages();
    drag(400 - frame - box - 3, 100 + frame + 5, 200, 250);
    EXPECT_FALSE(IsIconic(w)) << "released off the box: nothing";
    drag(400 - frame - box - 3, 100 + frame + 5, 400 - frame - box - 3, 100 + frame + 5);
    EXPECT_TRUE(IsIconic(w));
    ShowWindow(w, SW_RESTORE);
    pump_messages();
    // A double click on the system-menu box closes the window.
    for (int i = 0; i < 2; ++i) {
        platform::inject_mouse_move(100 + frame + 3, 100 + frame + 3);
        platform::inject_mouse_button(MouseButton::Left, true);
        platform::inject_mouse_button(MouseButton::Left, false);
    }
    pump_messages();
    EXPECT_FALSE(IsWindow(w));
}

void CALLBACK release_button(HWND, UINT, UINT id, DWORD) noexcept
{
    KillTimer(0, id);
    platform::inject_mouse_button(MouseButton::Left, false);
}

// The window's scroll codes that a press at `at` sends while the button
// stays down for a time well past the first repeat delay; with `away`, the
// pointer leaves for there at once.
std::vector<WPARAM> codes_of_held_press(HWND w, POINT at, const POINT* away)
{
    message_log().clear();
    platform::inject_mouse_move(at.x, at.y);
    platform::inject_mouse_button(MouseButton::Left, true);
    if (away)
        platform::inject_mouse_move(away->x, away->y);
    SetTimer(0, 0, 700, release_button);
    pump_messages();
    std::vector<WPARAM> codes;
    for (const LoggedMessage& m : message_log())
        if (m.hwnd == w && m.message == WM_VSCROLL)
            codes.push_back(m.wparam);
    return codes;
}

// An arrow of a window's scroll bar held down sends its code again and
// again, as long as the pointer stays on it.
TEST(Nonclient, AHeldScrollArrowRepeatsWhileThePointerStaysOnIt)
{
    HWND w = create_logged(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 100, 100, 300, 200);
    SetScrollRange(w, SB_VERT, 0, 10, TRUE);
    pump_messages();
    RECT r;
    GetWindowRect(w, &r);
    RECT client;
    GetClientRect(w, &client);
    POINT arrow{0, client.bottom};
    ClientToScreen(w, &arrow);
    arrow = POINT{static_cast<int16_t>(r.right - GetSystemMetrics(SM_CXFRAME) - 5), static_cast<int16_t>(arrow.y - 3)};
    std::vector<WPARAM> held = codes_of_held_press(w, arrow, nullptr);
    ASSERT_GE(held.size(), 3u);
    EXPECT_EQ(held.back(), static_cast<WPARAM>(SB_ENDSCROLL));
    held.pop_back();
    EXPECT_EQ(held, std::vector<WPARAM>(held.size(), SB_LINEDOWN)) << "the code again, after the first";

    POINT away{static_cast<int16_t>(arrow.x - 100), arrow.y};
    EXPECT_EQ(codes_of_held_press(w, arrow, &away), (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL}))
        << "the pointer left the arrow";
    DestroyWindow(w);
}

TEST(Nonclient, WindowScrollBars)
{
    HWND w = create_logged(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 100, 100, 300, 200);
    pump_messages();
    int min = -1, max = -1;
    GetScrollRange(w, SB_VERT, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
    SetScrollRange(w, SB_VERT, 0, 10, TRUE);
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 4, TRUE), 0);
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 99, TRUE), 4);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 10) << "the position stays in the range";

    RECT r;
    GetWindowRect(w, &r);
    int frame = GetSystemMetrics(SM_CXFRAME);
    int x = r.right - frame - 5;
    RECT client;
    GetClientRect(w, &client);
    POINT bottom{0, client.bottom};
    ClientToScreen(w, &bottom);
    message_log().clear();
    drag(x, bottom.y - 3, x, bottom.y - 3);
    std::vector<WPARAM> codes;
    for (const LoggedMessage& m : message_log())
        if (m.message == WM_VSCROLL)
            codes.push_back(m.wparam);
    EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL})) << "the down arrow";

    SetScrollPos(w, SB_VERT, 0, TRUE);
    POINT top{0, 0};
    ClientToScreen(w, &top);
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    message_log().clear();
    drag(x, top.y + arrow + 3, x, bottom.y - arrow - 3);
    std::vector<std::pair<WPARAM, int>> thumb;
    for (const LoggedMessage& m : message_log())
        if (m.message == WM_VSCROLL)
            thumb.push_back({m.wparam, LOWORD(static_cast<DWORD>(m.lparam))});
    ASSERT_GE(thumb.size(), 3u);
    EXPECT_EQ(thumb.front().first, SB_THUMBTRACK);
    EXPECT_EQ(thumb[thumb.size() - 2], (std::pair<WPARAM, int>{SB_THUMBPOSITION, 10})) << "dragged to the end";
    EXPECT_EQ(thumb.back().first, SB_ENDSCROLL);

    // Released far from the bar, the thumb goes back to where it started.
    SetScrollPos(w, SB_VERT, 3, TRUE);
    message_log().clear();
    drag(x, top.y + arrow + 3 + (client.bottom - 3 * arrow) * 3 / 10, x - 150, bottom.y - arrow - 3);
    thumb.clear();
    for (const LoggedMessage& m : message_log())
        if (m.message == WM_VSCROLL)
            thumb.push_back({m.wparam, LOWORD(static_cast<DWORD>(m.lparam))});
    ASSERT_GE(thumb.size(), 2u);
    EXPECT_EQ(thumb[thumb.size() - 2], (std::pair<WPARAM, int>{SB_THUMBPOSITION, 3})) << "dragged away from the bar";

    SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL) << "an empty range hides the bar";
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 300 - 2 * frame) << "and gives its room to the client area";
    DestroyWindow(w);
}

} // namespace
