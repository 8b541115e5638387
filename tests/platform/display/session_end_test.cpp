// SIGTERM and SIGINT end a program as Windows ends a session, on the SDL2
// display and on the headless one alike: its windows are asked, then told,
// and its message loop ends; one refusal keeps it running until the next
// signal, and what it held of the desktop goes with it. On the SDL2 display
// the program runs on an X server of the test's own.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session_peer_process.h"
#include "support/virtual_screen.h"

using testing_support::VirtualScreen;

namespace {

// Well above what each step takes (a tenth of a second or so, sanitized,
// under load): a program that ignores the signal never gets there.
constexpr auto promptly = std::chrono::seconds(2);

// What programs leave in the desktop directory: sockets and block files.
std::vector<std::string> desktop_leftovers()
{
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(std::getenv("ZENDREL_DESKTOP"), ignored)) {
        std::string name = e.path().filename().string();
        if (name != "state" && (name[0] == 's' || name[0] == 'b'))
            found.push_back(name);
    }
    return found;
}

// Where the peer runs: the display it reports and the environment that puts
// it there; an empty environment when that display cannot be had here.
struct PeerDisplay {
    std::string ready_line;
    std::vector<std::string> environment;
};

class SessionEnd : public testing::TestWithParam<const char*> {
protected:
    PeerDisplay peer_display()
    {
        if (std::string(GetParam()) == "headless")
            return {"ready headless", {"ZENDREL_DISPLAY=headless"}};
        m_screen.emplace();
        if (m_screen->display().empty())
            return {};
        return {"ready sdl2", m_screen->environment()};
    }

private:
    std::optional<VirtualScreen> m_screen;
};

} // namespace

TEST_P(SessionEnd, ASignalAsksTheWindowsAndEndsTheMessageLoop)
{
    PeerDisplay where = peer_display();
    if (where.environment.empty())
        GTEST_SKIP() << "no X server can be started here";
    for (int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        SessionPeer peer(where.environment, "agree");
        ASSERT_TRUE(peer.is_started());
        ASSERT_EQ(peer.next_line(), where.ready_line);
        peer.signal(number);
        EXPECT_EQ(peer.next_line(promptly), "query");
        EXPECT_EQ(peer.next_line(promptly), "end 1");
        EXPECT_EQ(peer.next_line(promptly), "quit");
        EXPECT_EQ(peer.wait_exit(promptly), 0);
        EXPECT_EQ(desktop_leftovers(), std::vector<std::string>{}) << "its socket and its block went with it";
    }
}

TEST_P(SessionEnd, ARefusalHoldsOnlyUntilTheNextSignal)
{
    PeerDisplay where = peer_display();
    if (where.environment.empty())
        GTEST_SKIP() << "no X server can be started here";
    SessionPeer peer(where.environment, "refuse");
    ASSERT_TRUE(peer.is_started());
    ASSERT_EQ(peer.next_line(), where.ready_line);
    peer.signal(SIGTERM);
    EXPECT_EQ(peer.next_line(promptly), "query");
    EXPECT_EQ(peer.next_line(promptly), "end 0") << "told that the session goes on";
    EXPECT_EQ(peer.wait_exit(std::chrono::milliseconds(300)), std::nullopt) << "still running";
    peer.signal(SIGINT);
    EXPECT_EQ(peer.next_line(promptly), "end 1") << "not asked again";
    EXPECT_EQ(peer.next_line(promptly), "quit");
    EXPECT_EQ(peer.wait_exit(promptly), 0);
}

TEST_P(SessionEnd, AProgramTooBusyToReadTheSignalEndsAtTheNext)
{
    PeerDisplay where = peer_display();
    if (where.environment.empty())
        GTEST_SKIP() << "no X server can be started here";
    SessionPeer peer(where.environment, "busy");
    ASSERT_TRUE(peer.is_started());
    ASSERT_EQ(peer.next_line(), where.ready_line);
    peer.signal(SIGTERM);
    EXPECT_EQ(peer.wait_exit(std::chrono::milliseconds(300)), std::nullopt) << "the first waits for its loop";
    peer.signal(SIGTERM);
    EXPECT_EQ(peer.wait_exit(promptly), -1) << "the second ends it by the signal";
}

// An X server that ends (its user logs out, or it dies) ends the session of
// the programs on it: their windows are asked and told, and their loops end,
// also for a program that was drawing when the server went (paint), or had
// opened the display but made no window yet (late: it makes it after).
class XServerEnd : public testing::TestWithParam<const char*> {};

TEST_P(XServerEnd, TheProgramsSessionEndsAsAtALogout)
{
    std::optional<VirtualScreen> screen(std::in_place);
    if (screen->display().empty())
        GTEST_SKIP() << "no X server can be started here";
    bool is_late = std::string(GetParam()) == "late";
    int errors = -1;
    SessionPeer peer(screen->environment(), GetParam(), &errors);
    ASSERT_TRUE(peer.is_started());
    ASSERT_EQ(peer.next_line(), is_late ? "opened sdl2" : "ready sdl2");
    screen.reset();
    if (is_late) {
        peer.signal(SIGUSR1);
        EXPECT_EQ(peer.next_line(promptly), "ready sdl2");
    }
    EXPECT_EQ(peer.next_line(promptly), "query");
    EXPECT_EQ(peer.next_line(promptly), "end 1");
    EXPECT_EQ(peer.next_line(promptly), "quit");
    EXPECT_EQ(peer.wait_exit(promptly), 0);
    EXPECT_NE(testing_support::read_all_and_close(errors).find("broken"), std::string::npos) << "and says why";
    EXPECT_EQ(desktop_leftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Programs, XServerEnd, testing::Values("agree", "paint", "late"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Displays, SessionEnd, testing::Values("headless", "sdl2"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
