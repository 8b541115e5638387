// SIGTERM and SIGINT end a program as Windows ends a session, on the SDL2
// display and on the headless one alike: its windows are asked, then told,
// and its message loop ends; one refusal keeps it running until the next
// signal, and what it held of the desktop goes with it. On the SDL2 display
// the program runs on an X server of the test's own.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/virtual_screen.h"

using testing_support::VirtualScreen;

namespace {

using Clock = std::chrono::steady_clock;

// session_peer with its output on a pipe, read line by line.
class SessionPeer {
public:
    SessionPeer(const std::vector<std::string>& environment, const char* answer)
    {
        m_pid = testing_support::start_program(std::string(ZENDREL_BINARY_DIR) + "/bin/session_peer", {answer},
                                               environment, &m_out);
    }
    ~SessionPeer()
    {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }

    // The next line of its output; empty when none comes within the time.
    std::string next_line(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        auto end = Clock::now() + limit;
        for (;;) {
            size_t cut = m_pending.find('\n');
            if (cut != std::string::npos) {
                std::string line = m_pending.substr(0, cut);
                m_pending.erase(0, cut + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd p{m_out, POLLIN, 0};
            char buffer[256];
            ssize_t n = 0;
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || (n = read(m_out, buffer, sizeof buffer)) <= 0)
                return "";
            m_pending.append(buffer, static_cast<size_t>(n));
        }
    }

    void signal(int number) { kill(m_pid, number); }

    // The exit code (-1 for a death by a signal), or nothing while it still
    // runs after `limit`.
    std::optional<int> wait_exit(std::chrono::milliseconds limit)
    {
        auto end = Clock::now() + limit;
        int status = 0;
        while (!m_status && Clock::now() < end) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return m_status;
    }

    bool is_started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_pending;
    std::optional<int> m_status;
};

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

INSTANTIATE_TEST_SUITE_P(Displays, SessionEnd, testing::Values("headless", "sdl2"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
