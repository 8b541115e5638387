// KCTL.DLL and KSWITCH.DLL on the headless display: loading registers their
// classes and freeing removes them; the controls draw in the button colours
// and tell their parent what mouse and keys did.
#include <kctl.h>

#include "display/display_control.h"
#include "win/modules.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Received {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};
// Kept outside the fixture because the window procedure gets no pointer to it. SetUp clears it, so
// messages from one test do not reach the next.
std::vector<Received> s_received;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_HSCROLL || message == WM_COMMAND)
        s_received.push_back({message, wparam, lparam});
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Handles messages until the queue is empty, including those posted meanwhile, and returns without
// waiting. TranslateMessage is what turns key presses into characters.
void pump()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Each of these greys has equal red, green and blue, so the comparison with captured pixels does
// not depend on the order of the channels.
constexpr uint32_t face = 0x00C0C0C0, highlight = 0x00FFFFFF, shadow = 0x00808080;

class Kctl : public testing::Test {
protected:
    void SetUp() override
    {
        // The libraries register the control classes when loaded, so this comes before any make().
        // LoadLibrary reports errors as values below 32.
        m_kctl = LoadLibrary("KCTL.DLL");
        m_switch = LoadLibrary("KSWITCH.DLL");
        ASSERT_GE(m_kctl, 32);
        ASSERT_GE(m_switch, 32);
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "KctlTestParent";
        RegisterClass(&wc);
        // A popup without a border at 0, 0 has its client area start at the screen's corner. The
        // same coordinates therefore serve for placing controls, reading pixels and moving the
        // mouse.
        m_parent = CreateWindow("KctlTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, 0, 0, 0, nullptr);
        s_received.clear();
    }
    void TearDown() override
    {
        // The parent goes first and takes the controls with it. Freeing the libraries earlier
        // would remove the code of window procedures still in use.
        DestroyWindow(m_parent);
        UnregisterClass("KctlTestParent", 0);
        FreeLibrary(m_switch);
        FreeLibrary(m_kctl);
    }

    // For a child window the menu argument of CreateWindow carries the control's id, which comes
    // back in WM_COMMAND.
    HWND make(const char* class_name, DWORD style, const char* text, int x, int y, int width, int height, int id = 7)
    {
        HWND control = CreateWindow(class_name, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_parent,
                                    static_cast<HMENU>(id), 0, nullptr);
        EXPECT_NE(control, 0) << class_name;
        UpdateWindow(m_parent);
        pump();
        return control;
    }
    // The colour at a point of the parent's client area.
    uint32_t pixel(int x, int y)
    {
        UpdateWindow(m_parent);
        pump();
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        // A failed capture or a point beyond the right or bottom edge gives a value whose top byte
        // is set, so it equals none of the colours above.
        if (!platform::capture_window_pixels(m_parent, &pixels, &width, &height) || x >= width || y >= height)
            return 0xFFFFFFFF;
        // Pixels lie row by row: at a width of 400, the point 1, 2 is element 801.
        return pixels[static_cast<size_t>(y * width + x)];
    }
    // The move is delivered before the button changes, so the press or release happens at the new
    // point.
    void mouse(int x, int y, bool is_down)
    {
        platform::inject_mouse_move(x, y);
        pump();
        platform::inject_mouse_button(platform::MouseButton::Left, is_down);
        pump();
    }
    void drag(int from_x, int to_x, int y)
    {
        mouse(from_x, y, true);
        // The loop stops only when x equals to_x, so the distance must be a multiple of 5;
        // otherwise it steps past the end and runs on. From 25 to 125 it makes 20 moves.
        for (int x = from_x; x != to_x; x += from_x < to_x ? 5 : -5) {
            platform::inject_mouse_move(x, y);
            pump();
        }
        mouse(to_x, y, false);
    }
    void key(BYTE vk)
    {
        platform::inject_key(vk, true);
        platform::inject_key(vk, false);
        pump();
    }
    std::vector<WORD> scroll_codes() const
    {
        std::vector<WORD> codes;
        for (const Received& r : s_received)
            if (r.message == WM_HSCROLL)
                codes.push_back(static_cast<WORD>(r.wparam));
        return codes;
    }

    HINSTANCE m_kctl = 0, m_switch = 0;
    HWND m_parent = 0;
};

} // namespace

TEST_F(Kctl, LoadingRegistersTheClassesAndFreeingRemovesThem)
{
    WNDCLASS wc{};
    for (const char* name : {KCTL_PANEL_CLASS, KCTL_SLIDER_CLASS, KCTL_SWITCH_CLASS})
        EXPECT_TRUE(GetClassInfo(0, name, &wc)) << name;
    // A second load counts; only the last free removes the classes.
    HINSTANCE again = LoadLibrary("KCTL.DLL");
    FreeLibrary(again);
    EXPECT_TRUE(GetClassInfo(0, KCTL_PANEL_CLASS, &wc));
    FreeLibrary(m_kctl);
    FreeLibrary(m_switch);
    for (const char* name : {KCTL_PANEL_CLASS, KCTL_SLIDER_CLASS, KCTL_SWITCH_CLASS})
        EXPECT_FALSE(GetClassInfo(0, name, &wc)) << name;
    // Loaded again so that TearDown has valid handles to free.
    m_kctl = LoadLibrary("KCTL.DLL");
    m_switch = LoadLibrary("KSWITCH.DLL");
}

TEST_F(Kctl, PanelsAreRaisedOrSunkenFacesWithTheirTextGreyedWhileDisabled)
{
    HWND raised = make(KCTL_PANEL_CLASS, 0, "", 10, 10, 100, 40);
    make(KCTL_PANEL_CLASS, KPS_SUNKEN, "", 150, 10, 100, 40);
    // The panel covers 10 to 109 across and 10 to 49 down, so these are its outermost corners.
    // Raised means light at the top left and dark at the bottom right; sunken swaps the two.
    EXPECT_EQ(pixel(10, 10), highlight);
    EXPECT_EQ(pixel(109, 49), shadow);
    EXPECT_EQ(pixel(40, 30), face);
    EXPECT_EQ(pixel(150, 10), shadow);
    EXPECT_EQ(pixel(249, 49), highlight);

    HWND text = make(KCTL_PANEL_CLASS, 0, "MMMMMMMM", 10, 100, 200, 40);
    // Counts exact matches along row 120, the middle of a panel that reaches from 100 to 139. The
    // ends are left out to keep clear of the edges.
    auto text_pixels = [&](uint32_t colour) {
        int count = 0;
        for (int x = 20; x < 200; ++x)
            count += pixel(x, 120) == colour;
        return count;
    };
    EXPECT_GT(text_pixels(0x00000000), 0) << "black text across the middle";
    EnableWindow(text, FALSE);
    EXPECT_EQ(text_pixels(0x00000000), 0);
    EXPECT_GT(text_pixels(shadow), 0) << "grey while disabled";

    char buffer[16];
    SetWindowText(raised, "Changed");
    GetWindowText(raised, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Changed");
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessage(raised, WM_SETFONT, font, MAKELONG(TRUE, 0));
    EXPECT_EQ(static_cast<HFONT>(SendMessage(raised, WM_GETFONT, 0, 0)), font);
}

TEST_F(Kctl, TheSliderTellsItsParentEachMoveOfTheThumb)
{
    // 0 to 100 over 211 pixels: the thumb's left edge moves 2 pixels a step.
    HWND slider = make(KCTL_SLIDER_CLASS, WS_TABSTOP, "", 20, 20, 211, 24);
    EXPECT_EQ(SendMessage(slider, KSM_GETPOS, 0, 0), 0);
    // The press at 25 falls on the thumb, whose left edge is at 20. Moving it 100 pixels at 2 a
    // step gives position 50.
    drag(25, 125, 30);
    EXPECT_EQ(SendMessage(slider, KSM_GETPOS, 0, 0), 50);
    std::vector<WORD> codes = scroll_codes();
    // A drag sends tracking codes while it moves, then the final position, then the end of
    // scrolling. The third message from the end is therefore the last tracking one.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), SB_THUMBTRACK);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    const Received& last_track = s_received[s_received.size() - 3];
    // The low word holds the position and the high word the slider's handle.
    EXPECT_EQ(LOWORD(last_track.lparam), 50);
    EXPECT_EQ(static_cast<HWND>(HIWORD(last_track.lparam)), slider);
    EXPECT_EQ(GetFocus(), slider);
    EXPECT_EQ(pixel(20 + 100 + 1, 22), highlight) << "the thumb's raised edge at its new place";

    // The rows depend on their order, as each key starts where the last one left the thumb: 50,
    // 51, 50, 60, 100, 100, 0. At the end of the range the code is still sent though the position
    // stays.
    const struct {
        const char* name;
        BYTE key;
        WORD code;
        int position;
    } keys[] = {
        {"right", VK_RIGHT, SB_LINEDOWN, 51}, {"left", VK_LEFT, SB_LINEUP, 50}, {"page down", VK_NEXT, SB_PAGEDOWN, 60},
        {"end", VK_END, SB_BOTTOM, 100},      {"right at the end", VK_RIGHT, SB_LINEDOWN, 100},
        {"home", VK_HOME, SB_TOP, 0},
    };
    for (const auto& c : keys) {
        SCOPED_TRACE(c.name);
        s_received.clear();
        key(c.key);
        EXPECT_EQ(scroll_codes(), (std::vector<WORD>{c.code, SB_ENDSCROLL}));
        EXPECT_EQ(SendMessage(slider, KSM_GETPOS, 0, 0), c.position);
    }
    s_received.clear();
    // Home has put the thumb back at the left, so x = 200 is on the track beyond it and the click
    // moves one page, from 0 to 10.
    mouse(200, 30, true);
    mouse(200, 30, false);
    EXPECT_EQ(scroll_codes(), (std::vector<WORD>{SB_PAGEDOWN, SB_ENDSCROLL})) << "a click right of the thumb";
    EXPECT_EQ(SendMessage(slider, KSM_GETPOS, 0, 0), 10);

    // The low word is the minimum and the high word the maximum. The position 10 left by the click
    // is pulled down to 5.
    SendMessage(slider, KSM_SETRANGE, 0, MAKELONG(-5, 5));
    EXPECT_EQ(SendMessage(slider, KSM_GETPOS, 0, 0), 5) << "kept within the new range";
    SendMessage(slider, KSM_SETPOS, static_cast<WPARAM>(-9), 0);
    // The position comes back as a 16-bit value, so the cast is needed to read it as negative. The
    // -9 asked for is held at the minimum.
    EXPECT_EQ(static_cast<int16_t>(SendMessage(slider, KSM_GETPOS, 0, 0)), -5);
}

TEST_F(Kctl, TheSwitchTogglesOnAClickOrSpaceAndTellsItsParent)
{
    HWND toggle = make(KCTL_SWITCH_CLASS, WS_TABSTOP, "Power", 20, 20, 150, 24, 42);
    // Taken while the switch is off, as the baseline for seeing the knob move.
    uint32_t off_track = pixel(20 + 26, 32);
    mouse(60, 32, true);
    mouse(60, 32, false);
    EXPECT_EQ(SendMessage(toggle, BM_GETCHECK, 0, 0), 1);
    ASSERT_EQ(s_received.size(), 1u);
    EXPECT_EQ(s_received[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(s_received[0].wparam, 42u);
    // The handle is in the low word and the notification code, 0 for a click, in the high word.
    EXPECT_EQ(s_received[0].lparam, static_cast<LPARAM>(MAKELONG(toggle, 0)));
    EXPECT_NE(pixel(20 + 26, 32), off_track) << "the knob moved right";

    // The test never sets the focus itself, so the space reaching the switch rests on the click
    // before it.
    platform::inject_char(' ');
    pump();
    EXPECT_EQ(SendMessage(toggle, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(s_received.size(), 2u);

    // A press that leaves the switch before the release toggles nothing.
    mouse(60, 32, true);
    // The switch ends at 169 across and 43 down, so this release is well outside it, and neither
    // the check nor the message count may change.
    mouse(300, 150, false);
    EXPECT_EQ(SendMessage(toggle, BM_GETCHECK, 0, 0), 0);
    SendMessage(toggle, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(toggle, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(s_received.size(), 2u) << "setting the check tells nothing";
}
