// The message queue: posted and sent messages, their order, filters, nested
// loops, WM_QUIT, timers and subclassing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "display/display_control.h"
#include "message_log.h"
#include "user/desktop_hooks.h"

using namespace user_tests;

namespace {

TEST(MessageQueue, PostedMessagesComeInOrderAndFiltersPick)
{
    HWND a = create_logged(WS_POPUP, 0, 0, 10, 10);
    HWND b = create_logged(WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(PostMessage(a, WM_USER + 1, 1, 10));
    ASSERT_TRUE(PostMessage(b, WM_USER + 2, 2, 20));
    ASSERT_TRUE(PostMessage(a, WM_USER + 3, 3, 30));
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 2u) << "a window filter skips other windows' messages";
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(static_cast<LPARAM>(m.lParam), 30);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 1u);
    EXPECT_EQ(m.hwnd, a);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 2u);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0)) << "no such window";
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(MessageQueue, QueueSizeAndQuit)
{
    HWND w = create_logged(WS_POPUP, 0, 0, 10, 10);
    EXPECT_FALSE(SetMessageQueue(0));
    ASSERT_TRUE(SetMessageQueue(3));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(PostMessage(w, WM_USER, static_cast<WPARAM>(i), 0));
    EXPECT_FALSE(PostMessage(w, WM_USER, 9, 0)) << "the queue holds three";
    PostQuitMessage(42);
    MSG m;
    int before_quit = 0;
    while (GetMessage(&m, 0, 0, 0))
        ++before_quit;
    EXPECT_EQ(before_quit, 3) << "WM_QUIT comes after what was posted";
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(static_cast<WPARAM>(m.wParam), 42);
    DestroyWindow(w);
}

TEST(MessageQueue, DestroyedWindowLosesItsPostedMessages)
{
    HWND w = create_logged(WS_POPUP, 0, 0, 10, 10);
    PostMessage(w, WM_USER, 0, 0);
    DestroyWindow(w);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE));
}

// A procedure that, on WM_USER, runs a nested loop until WM_USER + 1 has
// been dispatched, sending itself WM_USER + 2 from inside.
int s_depth = 0;
std::vector<std::string> s_trace;

LRESULT CALLBACK NestingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_USER: {
        ++s_depth;
        s_trace.push_back("enter");
        PostMessage(hwnd, WM_USER + 1, 0, 0);
        LRESULT sent = SendMessage(hwnd, WM_USER + 2, 5, 0);
        s_trace.push_back("sent returned " + std::to_string(sent));
        MSG m;
        while (GetMessage(&m, 0, 0, 0)) {
            DispatchMessage(&m);
            if (m.message == WM_USER + 1)
                break;
        }
        s_trace.push_back("leave");
        --s_depth;
        return 0;
    }
    case WM_USER + 1: s_trace.push_back("posted at depth " + std::to_string(s_depth)); return 0;
    case WM_USER + 2: s_trace.push_back("sent at depth " + std::to_string(s_depth)); return wparam * 2;
    case WM_USER + 3: s_trace.push_back("earlier post at depth " + std::to_string(s_depth)); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST(MessageQueue, NestedLoopsDispatchSentAndPostedMessages)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = NestingProc;
    wc.lpszClassName = "Nesting";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = CreateWindow("Nesting", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    PostMessage(w, WM_USER, 0, 0);
    PostMessage(w, WM_USER + 3, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    DispatchMessage(&m);
    EXPECT_EQ(s_trace, (std::vector<std::string>{"enter", "sent at depth 1", "sent returned 10",
                                                 "earlier post at depth 1", "posted at depth 1", "leave"}));
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE)) << "the nested loop took everything";
    EXPECT_FALSE(InSendMessage()) << "a send inside the program is a plain call";
    DestroyWindow(w);
}

TEST(Timers, WindowTimersAndCallbacks)
{
    HWND w = create_logged(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(w, 5, 10, nullptr), 5);
    static int s_calls = 0;
    static UINT s_callback_id = 0;
    UINT task_timer = SetTimer(0, 0, 15, [](HWND, UINT, UINT id, DWORD) noexcept {
        ++s_calls;
        s_callback_id = id;
    });
    ASSERT_NE(task_timer, 0);
    message_log().clear();
    MSG m;
    int window_ticks = 0;
    while (s_calls < 2 && GetMessage(&m, 0, 0, 0)) {
        if (m.message == WM_TIMER && m.hwnd == w)
            ++window_ticks;
        DispatchMessage(&m);
    }
    EXPECT_EQ(s_callback_id, task_timer);
    EXPECT_GE(window_ticks, 2);
    EXPECT_EQ(logged_messages(w, {WM_TIMER}).size(), 0u);
    EXPECT_GE(logged_messages(w).size(), 2u) << "WM_TIMER reached the window procedure";
    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    EXPECT_TRUE(KillTimer(0, task_timer));
    EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
    DestroyWindow(w);
}

TEST(Timers, DoNotPileUp)
{
    HWND w = create_logged(WS_POPUP, 0, 0, 10, 10);
    SetTimer(w, 1, 100, nullptr); // long enough that no second period ends between the two peeks
    MSG m;
    while (!PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE))
        WaitMessage();
    ASSERT_TRUE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) << "one message per period at most";
    DestroyWindow(w);
    EXPECT_FALSE(KillTimer(w, 1)) << "destroying the window killed its timer";
}

// A timer whose every tick takes longer than its period is due again each
// time the queue is read: the others come due all the same.
TEST(Timers, ATimerAlwaysDueLetsTheOthersComeDue)
{
    UINT busy = SetTimer(0, 0, 0, nullptr);
    UINT slow = SetTimer(0, 0, 30, nullptr);
    ASSERT_NE(busy, 0u);
    ASSERT_NE(slow, 0u);
    MSG m;
    int busy_ticks = 0;
    bool slow_came = false;
    DWORD start = GetTickCount();
    while (!slow_came && GetTickCount() - start < 2000 && GetMessage(&m, 0, 0, 0)) {
        if (m.message == WM_TIMER && m.wParam == busy) {
            ++busy_ticks;
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
        }
        slow_came = m.message == WM_TIMER && m.wParam == slow;
    }
    EXPECT_TRUE(slow_came) << "after " << busy_ticks << " ticks of the busy timer";
    KillTimer(0, busy);
    KillTimer(0, slow);
}

// Timers count the clock's ticks (18.2 a second): one of a shorter period,
// 0 ms too, comes due once a tick at most, so that a program that polls
// with it leaves the processor to others between its ticks.
TEST(Timers, AShortPeriodComesDueOnceAClockTickAtMost)
{
    for (UINT period : {0u, 1u, 20u}) {
        SCOPED_TRACE(period);
        UINT timer = SetTimer(0, 0, period, nullptr);
        ASSERT_NE(timer, 0u);
        MSG m;
        int ticks = 0;
        DWORD start = GetTickCount();
        while (GetTickCount() - start < 330 && GetMessage(&m, 0, 0, 0))
            ticks += m.message == WM_TIMER && m.wParam == timer;
        KillTimer(0, timer);
        EXPECT_GT(ticks, 0);
        EXPECT_LE(ticks, 330 / 55 + 1);
    }
}

// The input driver of a test: each turn posts a message to the window, as
// long as it has posts left.
HWND s_driven = 0;
int s_posts_left = 0;
int s_driver_turns = 0;
int post_in_a_turn()
{
    ++s_driver_turns;
    if (s_posts_left == 0)
        return -1;
    --s_posts_left;
    PostMessage(s_driven, WM_USER + 7, 0, 0);
    return 0;
}

// The driver runs each time a loop is about to wait. A turn in which it did
// something ends the wait with a WM_NULL for no window, so that the loop
// looks at its own state before it takes what the driver gave; a driver
// with nothing to do leaves the wait to the timers.
TEST(MessageQueue, AnInputDriverRunsBeforeEachWaitAndItsTurnEndsTheWait)
{
    s_driven = create_logged(WS_POPUP, 0, 0, 10, 10);
    s_posts_left = 2;
    s_driver_turns = 0;
    platform::InputDriver before = platform::set_input_driver(post_in_a_turn);
    UINT timer = SetTimer(0, 0, 100, nullptr);
    MSG m;
    for (int post = 0; post < 2; ++post) {
        ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
        EXPECT_EQ(m.message, UINT{WM_NULL});
        EXPECT_EQ(m.hwnd, 0);
        ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
        EXPECT_EQ(m.message, WM_USER + 7u) << "what the turn posted comes next";
    }
    EXPECT_EQ(s_driver_turns, 2);
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, UINT{WM_TIMER});
    EXPECT_GE(s_driver_turns, 3);
    KillTimer(0, timer);
    EXPECT_EQ(platform::set_input_driver(before), &post_in_a_turn);
    DestroyWindow(s_driven);
}

WNDPROC s_original = nullptr;
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_USER)
        return 100 + CallWindowProc(s_original, hwnd, message, wparam, lparam);
    return CallWindowProc(s_original, hwnd, message, wparam, lparam);
}

TEST(Subclassing, WindowProcedureCanBeReplacedAndChained)
{
    HWND w = create_logged(WS_POPUP, 0, 0, 10, 10);
    LONG old = SetWindowLong(w, GWL_WNDPROC, wndproc_to_long(SubclassProc));
    s_original = wndproc_from_long(old);
    ASSERT_EQ(s_original, &LoggedWndProc);
    EXPECT_EQ(GetWindowLong(w, GWL_WNDPROC), wndproc_to_long(SubclassProc));
    message_log().clear();
    EXPECT_EQ(SendMessage(w, WM_USER, 1, 2), 100);
    ASSERT_EQ(logged_messages(w), std::vector<UINT>{WM_USER}) << "the old procedure still gets the message";
    EXPECT_EQ(SetWindowLong(w, GWL_WNDPROC, 12345), 0) << "a number that names no procedure";
    EXPECT_EQ(GetWindowLong(w, GWL_WNDPROC), wndproc_to_long(SubclassProc));
    DestroyWindow(w);
}

LRESULT CALLBACK ReplyingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_USER) {
        EXPECT_TRUE(InSendMessage());
        ReplyMessage(7);
        ReplyMessage(8); // only the first reply counts
        EXPECT_TRUE(InSendMessage());
        return 99;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST(MessageQueue, MessagesFromOtherProgramsSeeInSendMessageAndReplyMessage)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = ReplyingProc;
    wc.lpszClassName = "Replying";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = CreateWindow("Replying", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_EQ(platform::deliver_sent_message(w, WM_USER, 0, 0), 7) << "the early reply is the result";
    EXPECT_FALSE(InSendMessage());
    ReplyMessage(5); // outside a send from another program: nothing to answer
    EXPECT_EQ(platform::deliver_sent_message(0x7777, WM_USER, 0, 0), 0) << "no such window";
    DestroyWindow(w);
}

} // namespace
