// Injected keyboard and mouse input turned into messages; focus, activation
// and capture.
#include <gtest/gtest.h>

#include "display/display_control.h"
#include "message_log.h"

#include <algorithm>

using namespace user_tests;
using platform::MouseButton;

namespace {

// Feeds key and mouse events into the headless display, pumps the queue, and compares the messages
// that logging windows received with the expected ones. Injection only queues input: nothing
// reaches a window until the messages are pumped, so each test injects, pumps, then looks at the
// log. The log is cleared after setup to keep creation messages out of the comparison. Key state,
// pointer position and activation outlive a single test, so tests release the keys they press and
// destroy their windows. The list here names the side messages of painting, hit testing and
// activation that most comparisons leave out.
const std::vector<UINT> not_input = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_SETCURSOR, WM_NCHITTEST,
                                     WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_WINDOWPOSCHANGING,
                                     WM_WINDOWPOSCHANGED, WM_SETFOCUS, WM_KILLFOCUS, WM_GETTEXT};

// Takes screen coordinates. The move must come first, because the button events carry no position
// of their own and act where the pointer is.
void click(int x, int y, MouseButton button = MouseButton::Left)
{
    platform::inject_mouse_move(x, y);
    platform::inject_mouse_button(button, true);
    platform::inject_mouse_button(button, false);
}

TEST(Input, KeysBecomeKeyAndCharMessages)
{
    HWND w = create_logged(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pump_messages();
    ASSERT_EQ(GetFocus(), w);
    message_log().clear();
    // Shift goes down before the letter and up after it, which is why the character arrives as a
    // capital 'A'; the key messages carry the same key code either way.
    platform::inject_key(VK_SHIFT, true);
    platform::inject_key('A', true);
    platform::inject_key('A', false);
    platform::inject_key(VK_SHIFT, false);
    platform::inject_key('1', true);
    platform::inject_key('1', false);
    pump_messages();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const LoggedMessage& m : message_log())
        if (m.hwnd == w)
            got.push_back({m.message, m.wparam});
    std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYUP, 'A'},
        {WM_KEYUP, VK_SHIFT},   {WM_KEYDOWN, '1'}, {WM_CHAR, '1'}, {WM_KEYUP, '1'},
    };
    EXPECT_EQ(got, expected);
    // Entry 3 is the release of 'A'. Bit 30 of lparam says the key was down before and bit 31 that
    // it is going up, so both set give 3 after the shift.
    const LoggedMessage& up = message_log()[3];
    EXPECT_EQ(static_cast<DWORD>(up.lparam) >> 30, 3u) << "a release: the key was down and is now up";
    // GetKeyState is negative while a key is down, so a result of 0 or more means that Shift was
    // released.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    DestroyWindow(w);
}

TEST(Input, AltKeysAreSystemKeys)
{
    HWND w = create_logged(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pump_messages();
    message_log().clear();
    platform::inject_key(VK_MENU, true);
    platform::inject_key('F', true);
    pump_messages();
    // The closing WM_SYSCOMMAND comes from the default handling of WM_SYSCHAR, which looks for a
    // menu with that letter.
    EXPECT_EQ(message_names(logged_messages(w, not_input)),
              (std::vector<std::string>{"WM_SYSKEYDOWN", "WM_SYSKEYDOWN", "WM_SYSCHAR", "WM_SYSCOMMAND"}));
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    // Alt must be released and the release pumped before the test ends; a key left down would turn
    // the keys of later tests into system keys.
    platform::inject_key('F', false);
    platform::inject_key(VK_MENU, false);
    pump_messages();
    DestroyWindow(w);
}

TEST(Input, OnlyAltPressedAloneOpensTheMenu)
{
    HWND w = create_logged(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pump_messages();
    // Every sequence releases all the keys it presses, so no case starts with a key held over from
    // the one before.
    const struct {
        const char* name;
        std::vector<std::pair<BYTE, bool>> keys;
        bool opens_menu;
    } cases[] = {
        {"Alt alone", {{VK_MENU, true}, {VK_MENU, false}}, true},
        {"Ctrl+Alt+X",
         {{VK_CONTROL, true}, {VK_MENU, true}, {'X', true}, {'X', false}, {VK_MENU, false}, {VK_CONTROL, false}},
         false},
        {"Alt+X", {{VK_MENU, true}, {'X', true}, {'X', false}, {VK_MENU, false}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        message_log().clear();
        for (auto [key, down] : c.keys)
            platform::inject_key(key, down);
        pump_messages();
        bool opened = false;
        // Alt+X also produces SC_KEYMENU, but with the letter in lparam; only Alt alone gives 0
        // there. The mask drops the low four bits of the command, which the system uses itself.
        for (const LoggedMessage& m : message_log())
            opened = opened || (m.message == WM_SYSCOMMAND && (m.wparam & 0xFFF0) == SC_KEYMENU && m.lparam == 0);
        EXPECT_EQ(opened, c.opens_menu);
    }
    DestroyWindow(w);
}

TEST(Input, MouseMessagesHitTestAndDoubleClicks)
{
    HWND top = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = create_logged(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 1);
    pump_messages();
    // The child sits inside the frame and caption of its parent, so its screen position is asked
    // for instead of computed from the creation arguments.
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    message_log().clear();
    click(origin.x + 5, origin.y + 6);
    // The second press at the same spot arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN,
    // and the pointer has not moved, so there is no second WM_MOUSEMOVE.
    click(origin.x + 5, origin.y + 6);
    pump_messages();
    std::vector<UINT> got = logged_messages(child, not_input);
    EXPECT_EQ(message_names(got), (std::vector<std::string>{"WM_MOUSEMOVE", "WM_LBUTTONDOWN", "WM_LBUTTONUP",
                                                            "WM_LBUTTONDBLCLK", "WM_LBUTTONUP"}));
    // The list compared above already proves that a WM_LBUTTONDOWN is in the log, so this loop
    // cannot pass by finding nothing.
    for (const LoggedMessage& m : message_log())
        if (m.hwnd == child && m.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(m.lparam, MAKELONG(5, 6)) << "client coordinates";
            EXPECT_EQ(m.wparam, MK_LBUTTON);
        }

    // The caption is non-client: WM_NCLBUTTONDOWN with HTCAPTION.
    message_log().clear();
    RECT r;
    GetWindowRect(top, &r);
    // Eight pixels below the window's top edge is within the caption. The right button is pressed,
    // so the message looked for is WM_NCRBUTTONDOWN.
    platform::inject_mouse_move(r.left + 150, r.top + 8);
    platform::inject_mouse_button(MouseButton::Right, true);
    platform::inject_mouse_button(MouseButton::Right, false);
    pump_messages();
    // Without this flag the checks inside the loop would pass silently if the message never came.
    bool saw_nc = false;
    for (const LoggedMessage& m : message_log())
        if (m.hwnd == top && m.message == WM_NCRBUTTONDOWN) {
            saw_nc = true;
            EXPECT_EQ(m.wparam, HTCAPTION);
            EXPECT_EQ(m.lparam, MAKELONG(r.left + 150, r.top + 8)) << "screen coordinates";
        }
    EXPECT_TRUE(saw_nc);
    DestroyWindow(top);
}

TEST(Input, CaptureTakesTheMouseEverywhere)
{
    HWND a = create_logged(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = create_logged(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    pump_messages();
    SetCapture(a);
    EXPECT_EQ(GetCapture(), a);
    message_log().clear();
    // The point lies inside b, which covers x from 200 to 300, yet the move has to go to a. Since
    // a is a borderless popup at the origin, its client coordinates equal screen coordinates.
    platform::inject_mouse_move(250, 50);
    pump_messages();
    ASSERT_EQ(logged_messages(a, not_input), std::vector<UINT>{WM_MOUSEMOVE});
    EXPECT_EQ(message_log().back().lparam, MAKELONG(250, 50)) << "relative to a's client area";
    EXPECT_TRUE(logged_messages(b, not_input).empty());
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
    // With the capture gone the same area belongs to b again. The log was not cleared, so this
    // single entry also confirms that b got nothing earlier.
    platform::inject_mouse_move(260, 50);
    pump_messages();
    EXPECT_EQ(logged_messages(b, not_input), std::vector<UINT>{WM_MOUSEMOVE});
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(Input, ClickActivatesAndFocusMoves)
{
    HWND a = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    HWND a_child = create_logged(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, a, 1);
    HWND b = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 200, 200);
    pump_messages();
    EXPECT_EQ(GetActiveWindow(), b) << "the last window shown is active";
    message_log().clear();
    POINT p{5, 5};
    ClientToScreen(a_child, &p);
    click(p.x, p.y);
    pump_messages();
    EXPECT_EQ(GetActiveWindow(), a);
    // This filter is narrower than the shared list, because the activation and focus messages are
    // what is being checked.
    EXPECT_EQ(message_names(logged_messages(b, {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_GETTEXT})),
              (std::vector<std::string>{"WM_NCACTIVATE", "WM_ACTIVATE", "WM_KILLFOCUS"}));
    // Taken unfiltered, since the shared list would drop the WM_NCACTIVATE whose position is
    // compared.
    std::vector<UINT> to_a = logged_messages(a);
    auto query = std::find(to_a.begin(), to_a.end(), WM_QUERYNEWPALETTE);
    auto nc_activate = std::find(to_a.begin(), to_a.end(), WM_NCACTIVATE);
    EXPECT_TRUE(query != to_a.end() && query < nc_activate) << "the activated window may realise its palette first";
    bool click_activated = false;
    for (const LoggedMessage& m : message_log())
        click_activated = click_activated || (m.hwnd == a && m.message == WM_ACTIVATE && m.wparam == WA_CLICKACTIVE);
    EXPECT_TRUE(click_activated);

    message_log().clear();
    // SetFocus returns the window that had the focus before. Both windows belong to the same
    // active top-level window, so only two focus messages follow and no activation.
    EXPECT_EQ(SetFocus(a_child), a);
    EXPECT_EQ(GetFocus(), a_child);
    EXPECT_EQ(message_names(logged_messages()), (std::vector<std::string>{"WM_KILLFOCUS", "WM_SETFOCUS"}));
    DestroyWindow(a_child);
    EXPECT_EQ(GetFocus(), a) << "the focus falls back to the parent";
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), b) << "activation passes to the remaining window";
    DestroyWindow(b);
}

TEST(Input, ModalPatternDisabledOwnerAndOwnedWindowOnTop)
{
    HWND owner = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    HWND dialog = create_logged(WS_POPUP | WS_BORDER | WS_VISIBLE, 400, 0, 100, 100, owner);
    EnableWindow(owner, FALSE);
    pump_messages();
    message_log().clear();
    // The dialog starts at x = 400, so this point hits the disabled owner and not the dialog.
    click(150, 150);
    pump_messages();
    EXPECT_TRUE(logged_messages(owner, not_input).empty()) << "a disabled owner takes no clicks";
    SetActiveWindow(owner);
    // The first child of the desktop is the topmost top-level window. Activating the owner would
    // raise it, but its owned dialog has to stay in front.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), dialog) << "an owned window stays above its owner";
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(dialog)) << "owned windows go with their owner";
}

TEST(Input, AltAloneOpensTheMenuBarAndAltF4Closes)
{
    HWND top = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    HWND child = create_logged(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 1);
    SetFocus(child);
    pump_messages();
    // Counts at the top-level window although the child has the focus: the menu command is
    // expected to travel up from the child. The whole condition is added as 0 or 1.
    auto menu_commands = [&] {
        int count = 0;
        for (const LoggedMessage& m : message_log())
            count += m.hwnd == top && m.message == WM_SYSCOMMAND && m.wparam == SC_KEYMENU;
        return count;
    };
    message_log().clear();
    platform::inject_key(VK_MENU, true);
    platform::inject_key(VK_MENU, false);
    pump_messages();
    EXPECT_EQ(menu_commands(), 1);
    message_log().clear();
    platform::inject_key(VK_MENU, true);
    // Shift makes no character, yet it still has to cancel the menu key.
    platform::inject_key(VK_SHIFT, true);
    platform::inject_key(VK_SHIFT, false);
    platform::inject_key(VK_MENU, false);
    pump_messages();
    EXPECT_EQ(menu_commands(), 0) << "Alt with another key in between is no menu key";
    platform::inject_key(VK_MENU, true);
    platform::inject_key(VK_F4, true);
    pump_messages();
    EXPECT_FALSE(IsWindow(top)) << "Alt+F4 in a child closes its top-level window";
    // These releases come after the window is gone; they are pumped so that Alt and F4 do not stay
    // down for the next test.
    platform::inject_key(VK_F4, false);
    platform::inject_key(VK_MENU, false);
    pump_messages();
}

TEST(Input, FilteredLoopsTakeTheirKindAndLeaveTheRest)
{
    HWND w = create_logged(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pump_messages();
    // The move is queued between the two key events, so each filtered call has to pass over or
    // leave behind something of the other kind. The messages are not translated, hence no WM_CHAR
    // appears between press and release.
    platform::inject_key('A', true);
    platform::inject_mouse_move(50, 50);
    platform::inject_key('A', false);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) << "a key waiting first does not block";
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_TRUE(PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYUP);
    DestroyWindow(w);
}

TEST(Input, APressInAChildOfTheActiveWindowAsksMouseActivate)
{
    HWND top = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = create_logged(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 1);
    pump_messages();
    ASSERT_EQ(GetActiveWindow(), top);
    POINT in_child{5, 5};
    ClientToScreen(child, &in_child);
    // (200, 150) in the client area of the top window is clear of the child, which ends at (60,
    // 60).
    POINT in_top{200, 150};
    ClientToScreen(top, &in_top);
    // Reads the unfiltered log, as the shared list leaves out WM_MOUSEACTIVATE.
    auto asked = [](HWND w) {
        std::vector<UINT> got = logged_messages(w);
        return std::count(got.begin(), got.end(), WM_MOUSEACTIVATE);
    };
    message_log().clear();
    click(in_child.x, in_child.y);
    pump_messages();
    EXPECT_EQ(asked(child), 1) << "a child is never the active window";
    message_log().clear();
    click(in_top.x, in_top.y);
    pump_messages();
    EXPECT_EQ(asked(top), 0) << "the active window itself is not asked";
    DestroyWindow(top);
}

TEST(Input, RaisingActivatesUnlessAskedNot)
{
    HWND a = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 0, 100, 100);
    ASSERT_EQ(GetActiveWindow(), b);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), a);
    EXPECT_EQ(GetActiveWindow(), b);
    // Puts b back on top, so that the next call really raises a, this time without SWP_NOACTIVATE.
    BringWindowToTop(b);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(Input, AWindowMayDestroyItselfWhileInputReachesIt)
{
    HWND other = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 0, 100, 100);
    // Each click is placed to produce its message: (50, 50) is in the client area, (100, 8) in the
    // caption, where default handling turns a left press into a WM_SYSCOMMAND.
    const struct {
        UINT message;
        int x, y; // where to click, in the window
    } cases[] = {
        {WM_NCHITTEST, 50, 50},     {WM_MOUSEACTIVATE, 50, 50}, {WM_SETCURSOR, 50, 50},
        {WM_LBUTTONDOWN, 50, 50},   {WM_NCLBUTTONDOWN, 100, 8}, {WM_SYSCOMMAND, 100, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(message_names({c.message}).front());
        HWND w = create_self_destroying(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
        // The new window must be inactive before the click, or the press would not ask it
        // WM_MOUSEACTIVATE.
        SetActiveWindow(other);
        pump_messages();
        // Set only after pumping, so that messages from creation and activation cannot trigger the
        // destruction early. The value is back at 0 once the window has acted on it, which the
        // check below relies on.
        self_destroy_on() = c.message;
        click(c.x, c.y);
        pump_messages();
        EXPECT_EQ(self_destroy_on(), 0u) << "the message came";
        EXPECT_FALSE(IsWindow(w));
        // Moves the pointer clear of both window positions, so the next window is not created
        // under it and the next click starts with a real move.
        platform::inject_mouse_move(700, 700);
        pump_messages();
    }
    DestroyWindow(other);
}

} // namespace
