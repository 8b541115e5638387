// An idle program on the real screen sleeps until an event or its next
// timer is due: while nothing happens it gives up the processor and is not
// woken to look whether something did. A program that looked every 10 ms
// would switch out of its own accord some hundred times a second.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "session_peer_process.h"
#include "support/virtual_screen.h"

TEST(IdleWait, AnIdleProgramOnTheScreenSleepsUntilSomethingComes)
{
    testing_support::VirtualScreen screen;
    if (screen.display().empty())
        GTEST_SKIP() << "no X server can be started here: " << screen.failure();
    SessionPeer peer(screen.environment(), "agree");
    ASSERT_EQ(peer.next_line(), "ready sdl2");
    // What showing the window brings (its exposure, the focus) is over soon.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    long before = peer.voluntary_switches();
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long woken = peer.voluntary_switches() - before;
    EXPECT_LT(woken, 20) << "an idle second";
    peer.signal(SIGTERM);
    EXPECT_EQ(peer.wait_exit(std::chrono::seconds(10)), 0);
}
