// The session peer (session_peer.cpp) started beside a display test, with
// its output on a pipe, read line by line.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

class SessionPeer {
    using Clock = std::chrono::steady_clock;

public:
    // With `errors`, its standard error goes to a pipe whose reading end is
    // put there; `place` is the window's top-left (none: the peer's own).
    SessionPeer(const std::vector<std::string>& environment, const char* answer, int* errors = nullptr,
                std::vector<std::string> place = {})
    {
        place.insert(place.begin(), answer);
        m_pid = testing_support::start_program(std::string(ZENDREL_BINARY_DIR) + "/bin/session_peer", place,
                                               environment, &m_out, errors);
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
    pid_t pid() const { return m_pid; }

    // How often it gave up the processor of its own accord so far (it sleeps
    // in each wait for an event): -1 when that cannot be read.
    long voluntary_switches() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::stol(line.substr(line.find(':') + 1));
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_pending;
    std::optional<int> m_status;
};
