// Messages between two real programs: the test and desktop_peer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

#include "desktop/messages.h"
#include "desktop/window_registry.h"
#include "peer_process.h"
#include "peer_protocol.h"
#include "test_windows.h"

namespace desktop = platform::desktop;
using desktop::SendStatus;
using testing_support::PeerProcess;

namespace {
struct Received {
    UINT msg = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    int count = 0;
};

class TwoPrograms : public testing::Test {
protected:
    void SetUp() override
    {
        m_window = test_windows::create("DesktopTest", "Desktop Test", [this](HWND, UINT msg, WPARAM wp, LPARAM lp) {
            return on_message(msg, wp, lp);
        });
        ASSERT_NE(m_window, 0);
        ASSERT_TRUE(m_peer.is_running());
        m_server = desktop::find_top_level_window("peerserver", "PEER SERVER");
        ASSERT_NE(m_server, 0);
    }
    void TearDown() override
    {
        desktop::set_hang_limit(desktop::default_hang_limit_ms);
        test_windows::destroy(m_window);
    }

    LRESULT on_message(UINT msg, WPARAM wparam, LPARAM lparam)
    {
        if (msg == peer::posted_reply) {
            m_received = {msg, wparam, lparam, m_received.count + 1};
            return 0;
        }
        if (msg != peer::echo)
            return 0;
        // The echo of the test's window sends to the peer once more, so a
        // call_back exchange nests three sends deep.
        LRESULT inner = 0;
        if (desktop::send_message(m_server, peer::echo, wparam, 1, &inner) != SendStatus::Replied)
            return -1;
        return inner + lparam * 100;
    }

    LRESULT send(UINT msg, WPARAM wparam, LPARAM lparam, SendStatus expected = SendStatus::Replied)
    {
        LRESULT result = 0;
        EXPECT_EQ(desktop::send_message(m_server, msg, wparam, lparam, &result), expected);
        return result;
    }

    PeerProcess m_peer {{"serve", "0"}, true};
    HWND m_window = 0;
    HWND m_server = 0;
    Received m_received;
};
} // namespace

TEST_F(TwoPrograms, FindsAndEnumeratesTheOtherProgramsWindows)
{
    EXPECT_EQ(desktop::find_top_level_window("PeerServer", "Peer Second") != 0, true);
    EXPECT_EQ(desktop::find_top_level_window("PeerServer", "No Such Title"), 0);
    EXPECT_EQ(desktop::find_top_level_window(nullptr, "Desktop Test"), m_window);
    int peer_windows = 0;
    for (const desktop::TopLevelWindow& w : desktop::top_level_windows())
        if (w.class_name == "PeerServer") {
            EXPECT_EQ(w.pid, m_peer.pid());
            EXPECT_TRUE(w.is_visible);
            ++peer_windows;
        }
    EXPECT_EQ(peer_windows, 2);
    EXPECT_FALSE(desktop::is_own_window_handle(m_server));
    EXPECT_NE(desktop::window_owner_slot(m_server), desktop::window_owner_slot(m_window));
}

TEST_F(TwoPrograms, SendsEachWayWithReplies)
{
    EXPECT_EQ(send(peer::echo, 20, 2), 42);
    // The peer sends to the test's window from a posted request: a send of
    // its own, answered by the test while it waits in its message loop.
    ASSERT_TRUE(desktop::post_message(m_server, peer::send_later, 5, 0));
    ASSERT_TRUE(test_windows::run_until([&] { return m_received.count == 1; }, 10000));
    // The test's echo(5, 3): the peer's echo(5, 1) = 11, plus 300.
    EXPECT_EQ(m_received.lparam, 311);
}

TEST_F(TwoPrograms, SendNestsInsideASendBothWays)
{
    // test -> peer call_back -> test echo(21, 5) -> peer echo(21, 1) = 43;
    // the test adds 500, the peer 1000.
    EXPECT_EQ(send(peer::call_back, m_window, 5), 1543);
    EXPECT_EQ(send(peer::echo, 1, 1), 3); // the connection still serves
}

TEST_F(TwoPrograms, PostsBothWays)
{
    ASSERT_TRUE(desktop::post_message(m_server, peer::post_back, m_window, 0x12345));
    ASSERT_TRUE(test_windows::run_until([&] { return m_received.count == 1; }, 10000));
    EXPECT_EQ(m_received.wparam, 7);
    EXPECT_EQ(m_received.lparam, 0x12345);
}

TEST_F(TwoPrograms, MessagesToUnknownWindowsFail)
{
    HWND spare = desktop::allocate_window_handle(); // drawn, but no window behind it
    LRESULT result = 1;
    EXPECT_EQ(desktop::send_message(0x7777, peer::echo, 1, 1, &result), SendStatus::NoWindow);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(desktop::send_message(spare, peer::echo, 1, 1, &result), SendStatus::NoWindow);
    EXPECT_FALSE(desktop::post_message(0x7777, peer::echo, 1, 1));
    EXPECT_FALSE(desktop::post_message(0, peer::echo, 1, 1));
}

TEST_F(TwoPrograms, BroadcastReachesEveryTopLevelWindowOfTheOthers)
{
    desktop::broadcast_to_other_programs(peer::count_broadcast, 0, 0, false);
    EXPECT_EQ(send(peer::broadcast_count, 0, 0), 2);
    // Posted, they wait in the peer's queue behind the sends it answers.
    desktop::broadcast_to_other_programs(peer::count_broadcast, 0, 0, true);
    EXPECT_TRUE(test_windows::run_until([&] { return send(peer::broadcast_count, 0, 0) == 4; }, 10000));
}

TEST_F(TwoPrograms, KilledPeerEndsTheWaitAndLeavesNothingBehind)
{
    // The peer dies in the middle of handling the send; a second send finds
    // it gone at once.
    send(peer::die, 0, 0, SendStatus::PeerGone);
    m_peer.wait_exit();
    send(peer::echo, 1, 1, SendStatus::NoWindow);
    EXPECT_EQ(desktop::find_top_level_window("PeerServer", nullptr), 0);
    EXPECT_FALSE(desktop::post_message(m_server, peer::echo, 0, 0));
}

TEST_F(TwoPrograms, PeerKilledWhileTheSenderWaits)
{
    auto started = std::chrono::steady_clock::now();
    m_peer.kill_later(300);
    send(peer::hang, 0, 0, SendStatus::PeerGone);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(TwoPrograms, HungPeerEndsTheWait)
{
    desktop::set_hang_limit(500);
    m_peer.stop();
    auto started = std::chrono::steady_clock::now();
    send(peer::echo, 1, 1, SendStatus::PeerHung);
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(500));
    EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(TwoPrograms, BroadcastWaitsForAHungProgramOnce)
{
    desktop::set_hang_limit(500);
    m_peer.stop();
    auto started = std::chrono::steady_clock::now();
    desktop::broadcast_to_other_programs(peer::count_broadcast, 0, 0, false);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000))
        << "the peer's second window is skipped";
}

// A program found hung is passed over by later broadcasts until it looks at
// its messages again; then they reach it as before.
TEST_F(TwoPrograms, BroadcastsPassOverAHungProgramUntilItLooksAgain)
{
    desktop::set_hang_limit(500);
    m_peer.stop();
    auto started = std::chrono::steady_clock::now();
    desktop::broadcast_to_other_programs(peer::count_broadcast, 0, 0, false);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    started = std::chrono::steady_clock::now();
    desktop::broadcast_to_other_programs(peer::count_broadcast, 0, 0, false);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400)) << "not waited for again";
    m_peer.resume();
    // The echo's reply follows the peer's answer to the first broadcast,
    // which it takes when it runs again; the second never reached it.
    EXPECT_EQ(send(peer::echo, 20, 2), 42);
    desktop::broadcast_to_other_programs(peer::count_broadcast, 0, 0, false);
    EXPECT_EQ(send(peer::broadcast_count, 0, 0), 3);
}

TEST_F(TwoPrograms, AStoppedProgramIsFoundHungHoweverTheStopFalls)
{
    // The peer's loop wakes every 20 ms to wait again: stopped right after
    // such a wake, it looks like a program waiting in a nested loop, though
    // it never took the message. If a wait never ends, the peer is killed at
    // the deadline, which ends it (and fails the case).
    desktop::set_hang_limit(30);
    m_peer.kill_later(30000);
    for (int round = 0; round < 60 && m_peer.is_running(); ++round) {
        SCOPED_TRACE(round);
        m_peer.stop();
        auto started = std::chrono::steady_clock::now();
        desktop::broadcast_to_other_programs(peer::count_broadcast, 0, 0, false);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        m_peer.resume();
        test_windows::run_until([] { return false; }, 5);
    }
    m_peer.cancel_kill_later();
}

TEST(ProgramsInTurn, TheProgramInTheSlotOfAnEndedOneIsReached)
{
    // The connection to the first program stays behind when it is killed;
    // the next one takes its slot and must get a connection of its own.
    LRESULT result = 0;
    int first_slot = -1;
    {
        PeerProcess first({"serve", "0"}, true);
        HWND server = desktop::find_top_level_window("peerserver", "PEER SERVER");
        ASSERT_EQ(desktop::send_message(server, peer::echo, 1, 1, &result), SendStatus::Replied);
        first_slot = desktop::window_owner_slot(server);
    }
    PeerProcess second({"serve", "0"}, true);
    HWND server = desktop::find_top_level_window("peerserver", "PEER SERVER");
    ASSERT_EQ(desktop::window_owner_slot(server), first_slot);
    EXPECT_EQ(desktop::send_message(server, peer::echo, 20, 2, &result), SendStatus::Replied);
    EXPECT_EQ(result, 42);
}

TEST(ProgramsInTurn, AProgramAfterAKilledOneTakesOtherWindowHandles)
{
    // A handle of the killed program that another one still holds must not
    // name a window of the program that comes next.
    PeerProcess first({"serve", "0"}, true);
    HWND first_server = desktop::find_top_level_window("peerserver", "PEER SERVER");
    ASSERT_NE(first_server, 0);
    first.kill_now();
    first.wait_exit();
    PeerProcess second({"serve", "0"}, true);
    HWND server = desktop::find_top_level_window("peerserver", "PEER SERVER");
    ASSERT_NE(server, 0);
    EXPECT_NE(server, first_server);
    LRESULT result = 0;
    EXPECT_EQ(desktop::send_message(first_server, peer::echo, 1, 1, &result), SendStatus::NoWindow);
    EXPECT_EQ(desktop::send_message(server, peer::echo, 1, 1, &result), SendStatus::Replied);
}
