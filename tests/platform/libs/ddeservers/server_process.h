// A test DDE server started as a program of its own, reaped when the
// object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "win/types.h"

namespace dde_testing {

class ServerProcess {
public:
    // Starts `excel` or `winword` from the build's program directory with
    // the options, and waits (with a deadline) for its main window.
    ServerProcess(const std::string& program, const std::vector<std::string>& options = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool is_ready() const { return m_window != 0; }
    // Waits at most timeout_ms for the program to end; its exit status (128
    // plus the signal's number when a signal ended it), or -1 when it still
    // runs.
    int wait_exit(int timeout_ms);

private:
    pid_t m_pid = -1;
    bool m_is_reaped = false;
    int m_exit_status = -1;
    HWND m_window = 0;
};

// The lines of a server's record file.
std::vector<std::string> record_lines(const std::string& path);

} // namespace dde_testing
