// The display a program gets: one that the environment names but that
// cannot be opened is told on standard error, and the program goes on
// without a screen.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "session_peer_process.h"
#include "support/child_process.h"

TEST(DisplayChoice, ADisplayThatCannotBeOpenedIsToldAndTheProgramGoesOnWithoutIt)
{
    int errors = -1;
    SessionPeer peer({"DISPLAY=:65000", "WAYLAND_DISPLAY=", "ZENDREL_DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"}, "agree",
                     &errors);
    ASSERT_TRUE(peer.is_started());
    EXPECT_EQ(peer.next_line(), "ready headless");
    peer.signal(SIGTERM);
    EXPECT_EQ(peer.wait_exit(std::chrono::seconds(10)), 0);
    std::string told = testing_support::read_all_and_close(errors);
    EXPECT_NE(told.find("DISPLAY \":65000\": the display cannot be opened"), std::string::npos) << told;
    EXPECT_EQ(told.find("XDG_RUNTIME_DIR"), std::string::npos) << "no complaint of a display library not asked for";
}
