// An X server of the test's own (Xvfb), for programs that a test runs on the
// SDL2 display; and the environment that puts a started program there.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class VirtualScreen {
public:
    // Starts the server and waits until it takes clients.
    VirtualScreen();
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // The display name (":N"); empty when no server could be started.
    const std::string& display() const { return m_display; }
    // Why none could be started.
    const std::string& failure() const { return m_failure; }
    // Entries "NAME=value" for a started program: this display, the SDL2
    // backend, and no leak report (the host's video libraries keep
    // allocations until the process ends).
    std::vector<std::string> environment() const;

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_failure;
};

} // namespace testing_support
