// Runs desktop_peer as a real second program for the desktop tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class PeerProcess {
public:
    // Starts desktop_peer (or the program named by the first argument when
    // it begins with "desktop_") with the arguments and extra environment
    // entries "NAME=value"; with wait_ready, returns once it printed "ready"
    // (is_running() false when it never did).
    PeerProcess(const std::vector<std::string>& args, bool wait_ready, const std::vector<std::string>& env = {});
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool is_running() const { return m_pid > 0 && m_status < 0; }
    pid_t pid() const { return m_pid; }
    void kill_now();
    void stop();   // SIGSTOP: alive but looking at nothing
    void resume(); // SIGCONT after stop()
    // Kills the program after ms from another process, while this one waits;
    // cancel_kill_later calls that off when it has not happened yet.
    void kill_later(int ms);
    void cancel_kill_later();
    // Waits for the exit; the exit code, or -1 when it died by a signal.
    int wait_exit();

private:
    pid_t m_pid = -1;
    int m_status = -1;
    int m_out = -1;
    pid_t m_killer = -1;
};

} // namespace testing_support
