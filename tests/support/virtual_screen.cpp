#include "support/virtual_screen.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace testing_support {

VirtualScreen::VirtualScreen()
{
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
