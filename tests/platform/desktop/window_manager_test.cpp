// Two real programs through the window manager's own API: FindWindow,
// EnumWindows, SendMessage, PostMessage and broadcasts reach the other
// program's windows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/messages.h"
#include "desktop/shared_state.h"
#include "desktop/window_registry.h"
#include "peer_process.h"
#include "peer_protocol.h"
#include "user/input_events.h"
#include "user/message_queue.h"
#include "win/controls.h"
#include "win/kernel_memory.h"
#include "win/messages.h"
#include "win/modules.h"
#include "win/user.h"

using testing_support::PeerProcess;

namespace {
HWND s_peer_window = 0;
std::vector<LPARAM> s_posted;
std::vector<WPARAM> s_ncactivate; // WM_NCACTIVATE of the test's window, in order

LRESULT CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (msg) {
    case peer::echo: return SendMessage(s_peer_window, peer::echo, wparam, 1) + lparam * 100;
    case peer::posted_reply: s_posted.push_back(lparam); return 0;
    case WM_NCACTIVATE: s_ncactivate.push_back(wparam); break;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

std::vector<HWND> s_enumerated;

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM) noexcept
{
    s_enumerated.push_back(hwnd);
    return TRUE;
}

// Runs the message loop until done() holds, for 10 seconds at most; done()
// then.
template <typename Done>
bool dispatch_until(Done done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    MSG m;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        else
            usleep(1000);
    return done();
}

// Runs the message loop until n posted replies arrived.
bool wait_posted(size_t n)
{
    return dispatch_until([n] { return s_posted.size() >= n; });
}

// The test's window, of a class registered once for the whole program; the
// replies posted to it start anew with each window.
HWND create_test_window()
{
    static const bool s_is_registered = [] {
        WNDCLASS wc {};
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = "DesktopTest";
        return RegisterClass(&wc) != 0;
    }();
    if (!s_is_registered)
        return 0;
    s_posted.clear();
    return CreateWindow("DesktopTest", "Desktop Test", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
}

class WindowManagerAcrossPrograms : public testing::Test {
protected:
    void SetUp() override
    {
        m_window = create_test_window();
        ASSERT_NE(m_window, 0);
        ASSERT_TRUE(m_peer.is_running());
        s_peer_window = FindWindow("peeruser", nullptr);
        ASSERT_NE(s_peer_window, 0);
    }
    void TearDown() override
    {
        platform::desktop::set_hang_limit(platform::desktop::default_hang_limit_ms);
        DestroyWindow(m_window);
        s_peer_window = 0; // the test window's echo goes nowhere without a peer
    }

    PeerProcess m_peer {{"desktop_user_peer"}, true};
    HWND m_window = 0;
};
} // namespace

TEST_F(WindowManagerAcrossPrograms, FindsAndEnumeratesTheOtherProgramsWindow)
{
    EXPECT_EQ(FindWindow("PeerUser", "Peer User"), s_peer_window);
    EXPECT_EQ(FindWindow(nullptr, "Desktop Test"), m_window);
    EXPECT_TRUE(IsWindow(s_peer_window));
    auto child = static_cast<HWND>(SendMessage(s_peer_window, peer::child_window, 0, 0));
    EXPECT_TRUE(IsWindow(child));
    EXPECT_EQ(GetParent(child), s_peer_window);
    EXPECT_EQ(GetParent(s_peer_window), 0);
    EXPECT_FALSE(IsWindow(static_cast<HWND>(child + 1))) << "a number of the peer's with no window";
    EXPECT_TRUE(EnumWindows(CollectWindow, 0));
    const std::vector<HWND>& all = s_enumerated;
    EXPECT_NE(std::find(all.begin(), all.end(), s_peer_window), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), m_window), all.end());
}

TEST_F(WindowManagerAcrossPrograms, TellsTheProgramThatHasAWindow)
{
    auto child = static_cast<HWND>(SendMessage(s_peer_window, peer::child_window, 0, 0));
    ASSERT_NE(GetCurrentTask(), 0);
    EXPECT_EQ(GetWindowTask(m_window), GetCurrentTask());
    EXPECT_NE(GetWindowTask(s_peer_window), 0);
    EXPECT_NE(GetWindowTask(s_peer_window), GetCurrentTask());
    EXPECT_EQ(GetWindowTask(child), GetWindowTask(s_peer_window));
    EXPECT_EQ(GetWindowTask(static_cast<HWND>(child + 1)), 0) << "a number of the peer's with no window";
    EXPECT_EQ(GetWindowTask(0), 0);
}

// One window of the desktop is active: a window that another program
// activates takes the activation (and the active caption) from this
// program's, and back again.
TEST_F(WindowManagerAcrossPrograms, ActivatingAWindowDeactivatesTheOtherProgramsActiveWindow)
{
    s_ncactivate.clear();
    ShowWindow(m_window, SW_SHOWNORMAL);
    ASSERT_EQ(GetActiveWindow(), m_window);
    SendMessage(s_peer_window, peer::show_window, 1, 0);
    EXPECT_EQ(SendMessage(s_peer_window, peer::active_window, 0, 0), s_peer_window);
    EXPECT_TRUE(dispatch_until([] { return GetActiveWindow() == 0; }));
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(s_ncactivate, (std::vector<WPARAM>{TRUE, FALSE}));
    SetActiveWindow(m_window);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SendMessage(s_peer_window, peer::active_window, 0, 0) && std::chrono::steady_clock::now() < deadline)
        usleep(1000);
    EXPECT_EQ(SendMessage(s_peer_window, peer::active_window, 0, 0), 0);
    EXPECT_EQ(GetActiveWindow(), m_window);
}

// A program whose active window goes with no other window of its own to
// take the activation hands it to the top window of another program, here
// the test's: as it hides its window, and as it ends holding it.
TEST_F(WindowManagerAcrossPrograms, AProgramLeftWithoutAWindowHandsTheActivationOn)
{
    ShowWindow(m_window, SW_SHOWNORMAL);
    for (UINT leave : {peer::show_window, peer::quit}) {
        SCOPED_TRACE(leave == peer::quit ? "ending" : "hiding");
        SendMessage(s_peer_window, peer::show_window, 1, 0);
        ASSERT_EQ(SendMessage(s_peer_window, peer::active_window, 0, 0), s_peer_window);
        ASSERT_TRUE(dispatch_until([] { return GetActiveWindow() == 0; }));
        PostMessage(s_peer_window, leave, 0, 0);
        dispatch_until([] { return GetActiveWindow() != 0; });
        EXPECT_EQ(GetActiveWindow(), m_window);
        EXPECT_EQ(GetFocus(), m_window);
    }
    EXPECT_EQ(m_peer.wait_exit(), 0);
}

// A window disabled keeps the activation, as a message box's or a modal
// dialog's owner does until the box comes up: the program keeps it, and no
// other program's window comes in front of the box.
TEST_F(WindowManagerAcrossPrograms, ADisabledActiveWindowKeepsTheActivationInItsProgram)
{
    ShowWindow(m_window, SW_SHOWNORMAL);
    SendMessage(s_peer_window, peer::show_window, 1, 0);
    ASSERT_TRUE(dispatch_until([] { return GetActiveWindow() == 0; }));
    SetActiveWindow(m_window);
    ASSERT_TRUE(dispatch_until([] { return SendMessage(s_peer_window, peer::active_window, 0, 0) == 0; }));
    EnableWindow(m_window, FALSE);
    EXPECT_EQ(GetActiveWindow(), m_window);
    EXPECT_EQ(GetFocus(), 0) << "the focus leaves a disabled window";
    EXPECT_EQ(SendMessage(s_peer_window, peer::active_window, 0, 0), 0) << "no activation was handed on";
    EnableWindow(m_window, TRUE);
    EXPECT_EQ(GetActiveWindow(), m_window);
}

// Whether a program other than this one counts a window of its own active,
// as the desktop's shared state tells it, without a look at this program's
// messages; waits up to 10 seconds for it.
bool wait_for_other_program_active()
{
    using namespace platform::desktop;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;
         usleep(1000))
        for (uint32_t slot = 0; slot < max_programs; ++slot)
            if (slot != own_slot() && __atomic_load_n(&state().programs[slot].active_window, __ATOMIC_RELAXED))
                return true;
    return false;
}

// Takes the oldest input event, whose message must be `expected`.
void take_input(UINT expected)
{
    MSG m{};
    ASSERT_TRUE(platform::take_input_message(&m, platform::MessageFilter{}, true));
    EXPECT_EQ(m.message, expected);
}

// The user presses this program's active window after another program
// activated its own, but before the word of that reached this program: the
// press is the later choice, so this window stays active and the other
// program's gives its activation up.
TEST_F(WindowManagerAcrossPrograms, APressInTheActiveWindowOutweighsAnActivationStillOnItsWay)
{
    ShowWindow(m_window, SW_SHOWNORMAL);
    ASSERT_EQ(GetActiveWindow(), m_window);
    PostMessage(s_peer_window, peer::show_window, 1, 0);
    ASSERT_TRUE(wait_for_other_program_active());
    platform::queue_mouse_button(platform::MouseButton::Left, true);
    platform::queue_mouse_button(platform::MouseButton::Left, false);
    ASSERT_NO_FATAL_FAILURE(take_input(WM_LBUTTONDOWN));
    ASSERT_NO_FATAL_FAILURE(take_input(WM_LBUTTONUP));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SendMessage(s_peer_window, peer::active_window, 0, 0) && std::chrono::steady_clock::now() < deadline)
        usleep(1000);
    EXPECT_EQ(SendMessage(s_peer_window, peer::active_window, 0, 0), 0);
    // Whatever the peer told before has come by now.
    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    MSG m;
    while (std::chrono::steady_clock::now() < deadline)
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        else
            usleep(1000);
    EXPECT_EQ(GetActiveWindow(), m_window);
    EXPECT_EQ(GetFocus(), m_window);
}

// The icons of all programs share the screen's slots: a new icon takes the
// first slot that no program's icon covers.
TEST_F(WindowManagerAcrossPrograms, IconsOfTwoProgramsTakeSlotsOfTheirOwn)
{
    int spacing = GetSystemMetrics(SM_CXICONSPACING), size = GetSystemMetrics(SM_CXICON);
    SendMessage(s_peer_window, peer::minimize, 0, 0);
    ShowWindow(m_window, SW_MINIMIZE);
    RECT r;
    GetWindowRect(m_window, &r);
    EXPECT_EQ(r.left, spacing + (spacing - size) / 2) << "the second slot: the peer's icon holds the first";
    // The peer's icon gone, the first slot is free again.
    SendMessage(s_peer_window, peer::show_window, 0, 0);
    ShowWindow(m_window, SW_RESTORE);
    ShowWindow(m_window, SW_MINIMIZE);
    GetWindowRect(m_window, &r);
    EXPECT_EQ(r.left, (spacing - size) / 2);
}

TEST_F(WindowManagerAcrossPrograms, RegistryFollowsTheOtherWindowsVisibilityOrderAndTitle)
{
    auto peer_entry = [] {
        for (const platform::desktop::TopLevelWindow& w : platform::desktop::top_level_windows())
            if (w.hwnd == s_peer_window)
                return w;
        return platform::desktop::TopLevelWindow {};
    };
    EXPECT_FALSE(peer_entry().is_visible);
    EXPECT_FALSE(IsWindowVisible(s_peer_window));
    SendMessage(s_peer_window, peer::show_window, 1, 0);
    EXPECT_TRUE(peer_entry().is_visible);
    EXPECT_TRUE(IsWindowVisible(s_peer_window)) << "IsWindowVisible asks the other program";
    SendMessage(s_peer_window, peer::show_window, 0, 0);
    EXPECT_FALSE(peer_entry().is_visible);
    EXPECT_FALSE(IsWindowVisible(s_peer_window));
    // The desktop's order follows raises in either program.
    BringWindowToTop(m_window);
    EXPECT_EQ(platform::desktop::top_level_windows().at(0).hwnd, m_window);
    BringWindowToTop(s_peer_window);
    EXPECT_EQ(platform::desktop::top_level_windows().at(0).hwnd, s_peer_window);
    SetWindowText(m_window, "Renamed");
    EXPECT_EQ(FindWindow("DesktopTest", "Renamed"), m_window);
    EXPECT_EQ(platform::desktop::find_top_level_window("DesktopTest", "renamed"), m_window);
}

// The text of another program's window travels in a shareable block: a
// pointer of this program means nothing there, and given raw it is
// refused, not read or written through.
TEST_F(WindowManagerAcrossPrograms, ReadsAndSetsTheTextOfTheOtherProgramsWindow)
{
    char text[64] = "untouched";
    EXPECT_EQ(GetWindowText(s_peer_window, text, sizeof text), 9);
    EXPECT_STREQ(text, "Peer User");
    char cut[5] = "";
    EXPECT_EQ(GetWindowText(s_peer_window, cut, sizeof cut), 4);
    EXPECT_STREQ(cut, "Peer");
    const char* accented = "Fen\xEAtre \xE9t\xE9";
    SetWindowText(s_peer_window, accented);
    EXPECT_EQ(GetWindowTextLength(s_peer_window), 11);
    EXPECT_EQ(GetWindowText(s_peer_window, text, sizeof text), 11);
    EXPECT_STREQ(text, accented);
    EXPECT_EQ(FindWindow("PeerUser", accented), s_peer_window);

    std::strcpy(text, "untouched");
    LRESULT result = -1;
    EXPECT_EQ(platform::desktop::send_message(s_peer_window, WM_GETTEXT, sizeof text, pointer_to_lparam(text), &result),
              platform::desktop::SendStatus::Replied);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(platform::desktop::send_message(s_peer_window, WM_SETTEXT, 0, pointer_to_lparam("raw"), &result),
              platform::desktop::SendStatus::Replied);
    EXPECT_EQ(GetWindowText(s_peer_window, text, sizeof text), 11) << "the title stays";
}

// What the messages of lists, combo boxes and edits point to travels in a
// shareable block too, both ways; a list without strings takes its values
// as they are, and a pointer given raw is refused.
TEST_F(WindowManagerAcrossPrograms, ControlMessagesCarryWhatTheirPointersPointTo)
{
    auto control = [](WPARAM kind) { return static_cast<HWND>(SendMessage(s_peer_window, peer::control_window, kind, 0)); };
    HWND list = control(0);
    ASSERT_TRUE(IsWindow(list));
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam("beta")), 0);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, pointer_to_lparam("alpha")), 0);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), pointer_to_lparam("beta")), 1);
    char text[32] = "";
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 1, pointer_to_lparam(text)), 4);
    EXPECT_STREQ(text, "beta");
    RECT item{};
    EXPECT_NE(SendMessage(list, LB_GETITEMRECT, 1, pointer_to_lparam(&item)), LB_ERR);
    EXPECT_GT(item.bottom, item.top);

    HWND combo = control(1);
    EXPECT_EQ(SendMessage(combo, CB_ADDSTRING, 0, pointer_to_lparam("gamma")), 0);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, pointer_to_lparam(text)), 5);
    EXPECT_STREQ(text, "gamma");

    HWND edit = control(2);
    SetWindowText(edit, "one\r\ntwo");
    char line[16] = {};
    line[0] = sizeof line;
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, pointer_to_lparam(line)), 3);
    EXPECT_EQ(std::string(line, 3), "two");
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 3));
    SendMessage(edit, EM_REPLACESEL, 0, pointer_to_lparam("ONE"));
    EXPECT_EQ(GetWindowText(edit, text, sizeof text), 8);
    EXPECT_STREQ(text, "ONE\r\ntwo");

    HWND values = control(3);
    EXPECT_EQ(SendMessage(values, LB_ADDSTRING, 0, 0x12345678), 0);
    EXPECT_EQ(SendMessage(values, LB_GETITEMDATA, 0, 0), 0x12345678);
    DWORD value = 0;
    SendMessage(values, LB_GETTEXT, 0, pointer_to_lparam(&value));
    EXPECT_EQ(value, 0x12345678u);

    LRESULT result = 0;
    EXPECT_EQ(platform::desktop::send_message(list, LB_ADDSTRING, 0, pointer_to_lparam("raw"), &result),
              platform::desktop::SendStatus::Replied);
    EXPECT_EQ(result, LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
    std::strcpy(line, "untouched");
    EXPECT_EQ(platform::desktop::send_message(edit, EM_GETLINE, 0, pointer_to_lparam(line), &result),
              platform::desktop::SendStatus::Replied);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(line, "untouched");
}

// A script's block is carried no further than its end: a text without a
// NUL is read up to it, a text or a line written is cut to it, and an item
// that does not fit is refused, as for a window of the program's own.
TEST_F(WindowManagerAcrossPrograms, ABlocksPointerIsCarriedNoFurtherThanTheBlock)
{
    auto control = [](WPARAM kind) { return static_cast<HWND>(SendMessage(s_peer_window, peer::control_window, kind, 0)); };
    HWND list = control(0);
    HWND edit = control(2);
    ASSERT_TRUE(IsWindow(list) && IsWindow(edit));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 96);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_EQ(GlobalSize(block), 96u);
    std::memset(bytes, 'x', 96);
    LPARAM far = pointer_to_lparam(bytes);
    SendMessage(edit, WM_SETTEXT, 0, far);
    char text[256] = "";
    EXPECT_EQ(GetWindowText(edit, text, sizeof text), 96) << "read up to the block's end";
    SetWindowText(edit, std::string(200, 'e').c_str());
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 200, far), 95);
    EXPECT_EQ(std::string(bytes, 96), std::string(95, 'e') + '\0');
    // The edit wraps its text: its first line is shorter than the block.
    std::memset(bytes, 'x', 96);
    WORD asked = 200;
    std::memcpy(bytes, &asked, sizeof asked);
    auto line = static_cast<size_t>(SendMessage(edit, EM_GETLINE, 0, far));
    ASSERT_GT(line, 2u);
    ASSERT_LT(line, 96u);
    EXPECT_EQ(std::string(bytes, 96), std::string(line, 'e') + std::string(96 - line, 'x'));
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam(std::string(150, 'l').c_str()));
    std::memset(bytes, 'x', 96);
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, far), LB_ERR);
    EXPECT_EQ(std::string(bytes, 96), std::string(96, 'x'));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(WindowManagerAcrossPrograms, SendsNestAndPostsArrive)
{
    EXPECT_EQ(SendMessage(s_peer_window, peer::echo, 20, 2), 42);
    // test -> peer -> test -> peer: 21 * 2 + 1, plus 500, plus 1000.
    EXPECT_EQ(SendMessage(s_peer_window, peer::call_back, m_window, 5), 1543);
    ASSERT_TRUE(PostMessage(s_peer_window, peer::post_back, m_window, 99));
    ASSERT_TRUE(wait_posted(1));
    EXPECT_EQ(s_posted[0], 99);
    SendMessage(HWND_BROADCAST, peer::count_broadcast, 0, 0); // reaches both programs without a hang
}

// The peer's posts to this program were taken by the desktop, so its
// PostMessage said they were posted: none is dropped for this program's
// queue of 8 entries being full when they come in.
TEST_F(WindowManagerAcrossPrograms, PostsFromAnotherProgramAreKeptBeyondTheQueueSize)
{
    constexpr int posts = 30;
    for (int i = 0; i < posts; ++i)
        ASSERT_EQ(SendMessage(s_peer_window, peer::post_back, m_window, i), TRUE);
    ASSERT_TRUE(wait_posted(posts)) << s_posted.size() << " came";
    for (int i = 0; i < posts; ++i)
        EXPECT_EQ(s_posted[static_cast<size_t>(i)], i);
}

TEST_F(WindowManagerAcrossPrograms, PeerInANestedLoopIsNotHung)
{
    platform::desktop::set_hang_limit(300);
    EXPECT_EQ(SendMessage(s_peer_window, peer::modal_wait, 0, 0), 77);
}

// A program whose own queue never runs dry still looks at what other
// programs send it, often enough that a short hang limit does not pass.
TEST_F(WindowManagerAcrossPrograms, PeerBusyWithItsOwnMessagesAnswersInTime)
{
    platform::desktop::set_hang_limit(300);
    SendMessage(s_peer_window, peer::keep_busy, 0, 0);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(SendMessage(s_peer_window, peer::echo, i, 1), i * 2 + 1);
}

TEST_F(WindowManagerAcrossPrograms, KilledPeerEndsTheSendWithZero)
{
    auto started = std::chrono::steady_clock::now();
    m_peer.kill_later(300);
    EXPECT_EQ(SendMessage(s_peer_window, peer::hang, 0, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    m_peer.wait_exit();
    EXPECT_EQ(FindWindow("PeerUser", nullptr), 0);
    EXPECT_FALSE(IsWindow(s_peer_window));
    EXPECT_FALSE(PostMessage(s_peer_window, peer::echo, 0, 0));
}

// A program that is stopped in a handler still has its windows, and asking
// for them does not wait on it (a DDE wait checks its partner in every turn).
TEST_F(WindowManagerAcrossPrograms, StoppedPeersWindowsAreStillWindowsAtOnce)
{
    auto child = static_cast<HWND>(SendMessage(s_peer_window, peer::child_window, 0, 0));
    ASSERT_NE(child, 0);
    ASSERT_TRUE(PostMessage(s_peer_window, peer::hang, 0, 0));
    usleep(200 * 1000); // the peer takes the post and stops in it
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(IsWindow(s_peer_window));
    EXPECT_TRUE(IsWindow(child));
    EXPECT_FALSE(IsWindow(static_cast<HWND>(child + 1)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "without waiting out the hang limit";
    m_peer.kill_later(0);
    m_peer.wait_exit();
    EXPECT_FALSE(IsWindow(s_peer_window)) << "a killed program's windows are gone";
}

TEST(WinExecAcrossPrograms, StartedProgramReachesItsStartersWindow)
{
    HWND window = create_test_window();
    ASSERT_NE(window, 0);
    EXPECT_GT(WinExec("desktop_user_peer greet", 1), 31u);
    ASSERT_TRUE(wait_posted(1));
    EXPECT_EQ(s_posted[0], 200); // this window's echo(1, 2)
    HWND started = FindWindow("PeerUser", nullptr);
    ASSERT_NE(started, 0);
    SendMessage(started, peer::quit, 0, 0);
    DestroyWindow(window);
}
