// Kills the programs a test started when the test itself dies before its
// TearDown (a crash, or a timeout that kills it), so that no program is left
// running or holding the test run's output open.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace testing_support {

// A forked watcher reads the pids from a pipe and, when the pipe closes,
// kills them. The test sends the watcher away before it reaps the programs
// itself, so that it never kills a pid given to another.
class OrphanWatch {
public:
    OrphanWatch()
    {
        // The programs the test starts must not inherit the write end, or
        // the pipe outlives the test and the watcher never kills them.
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_watcher = fork();
        if (m_watcher == 0) {
            close(fds[1]);
            std::vector<pid_t> pids;
            pid_t pid;
            while (read(fds[0], &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid))
                pids.push_back(pid);
            for (pid_t p : pids)
                kill(p, SIGKILL);
            _exit(0);
        }
        close(fds[0]);
        m_pipe = fds[1];
    }
    ~OrphanWatch() { dismiss(); }
    void watch(pid_t pid)
    {
        if (m_pipe >= 0 && write(m_pipe, &pid, sizeof pid) != static_cast<ssize_t>(sizeof pid))
            ADD_FAILURE() << "the watcher cannot take pid " << pid;
    }
    void dismiss()
    {
        if (m_watcher > 0) {
            kill(m_watcher, SIGKILL);
            waitpid(m_watcher, nullptr, 0);
        }
        if (m_pipe >= 0)
            close(m_pipe);
        m_watcher = m_pipe = -1;
    }

private:
    pid_t m_watcher = -1;
    int m_pipe = -1;
};

} // namespace testing_support
