#include "support/virtual_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace testing_support {

namespace {

// Servers started at the same moment can both take one display number (the
// one that loses the race for the abstract socket still claims the number
// through the socket file), and then two tests' programs share a screen and
// its pointer. So the tests' servers start one at a time: each holds this
// lock until its server has told the number it listens on.
class ServerStartLock {
public:
    ServerStartLock()
        : m_fd(open(("/tmp/zendrel-xvfb-start-" + std::to_string(getuid()) + ".lock").c_str(),
                    O_CREAT | O_RDWR | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0)
            flock(m_fd, LOCK_EX);
    }
    ~ServerStartLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    ServerStartLock(const ServerStartLock&) = delete;
    ServerStartLock& operator=(const ServerStartLock&) = delete;

private:
    int m_fd;
};

} // namespace

VirtualScreen::VirtualScreen()
{
    ServerStartLock lock;
    // Xvfb writes its display number on the descriptor once it listens.
    int fds[2];
    if (pipe(fds) != 0) {
        m_failure = std::strerror(errno);
        return;
    }
    std::string fd_text = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd_text.c_str(), "-nolisten", "tcp", "-screen", "0",
                          "1024x768x24", nullptr};
    int error = posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ);
    close(fds[1]);
    if (error != 0) {
        m_pid = -1;
        m_failure = std::string("Xvfb: ") + std::strerror(error);
        close(fds[0]);
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        m_failure = "Xvfb started but offered no display";
        return;
    }
    m_display = ":" + number;
}

VirtualScreen::~VirtualScreen()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

std::vector<std::string> VirtualScreen::environment() const
{
    return {"DISPLAY=" + m_display, "ZENDREL_DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"};
}

} // namespace testing_support
