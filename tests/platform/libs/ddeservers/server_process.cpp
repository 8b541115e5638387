/*
 * Starts a DDE server program, polls until its main window is found, the program has ended or 20
 * seconds are over, and kills and reaps it at the end if it still runs. A process can be reaped
 * only once, so wait_exit keeps the status for later calls, and the destructor checks the flag
 * before it signals the pid. Record files are read back line by line.
 */
#include "server_process.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/child_process.h"
#include "win/user.h"

namespace dde_testing {

ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& options)
{
    m_pid = testing_support::start_program(std::string(ZENDREL_BINARY_DIR) + "/bin/" + program, options);
    const char* title = program == "excel" ? "Excel" : "Winword";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_pid > 0 && !m_window && std::chrono::steady_clock::now() < deadline && wait_exit(0) < 0) {
        m_window = FindWindow("ZendrelDdeServer", title);
        if (!m_window)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ServerProcess::~ServerProcess()
{
    if (m_pid > 0 && !m_is_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

int ServerProcess::wait_exit(int timeout_ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (m_pid > 0 && !m_is_reaped) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_is_reaped = true;
            // A program ended by signal 9 gives 128 + 9 = 137.
            m_exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return m_exit_status;
}

std::vector<std::string> record_lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

} // namespace dde_testing
