// PeerProcess: posix_spawn of desktop_peer with its output on a pipe.
#include "peer_process.h"

#include "support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testing_support {

// Starts a child program with its output on a pipe, waits for its "ready", and later kills and
// reaps it. m_status stays -1 until wait_exit reaps the child, so a child that ended by itself
// still counts as running until then. The destructor waits for the kill_later helper before it
// reaps the child, because an unreaped pid cannot pass to another process.
PeerProcess::PeerProcess(const std::vector<std::string>& args, bool wait_ready, const std::vector<std::string>& env)
{
    bool names_program = !args.empty() && args[0].rfind("desktop_", 0) == 0;
    std::string program = std::string(ZENDREL_BINARY_DIR) + "/bin/" + (names_program ? args[0] : "desktop_peer");
    std::vector<std::string> arguments(args.begin() + (names_program ? 1 : 0), args.end());
    m_pid = start_program(program, arguments, env, &m_out);
    if (m_pid <= 0 || !wait_ready)
        return;
    std::string seen;
    pollfd p {m_out, POLLIN, 0};
    // The word may arrive split over two reads, so the pieces are joined in seen. The 20 seconds
    // bound each wait for output, not the whole start.
    while (seen.find("ready") == std::string::npos && poll(&p, 1, 20000) > 0) {
        char buffer[64];
        ssize_t n = read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<size_t>(n));
    }
    if (seen.find("ready") == std::string::npos)
        kill_now();
}

PeerProcess::~PeerProcess()
{
    if (m_killer > 0)
        waitpid(m_killer, nullptr, 0);
    if (is_running())
        kill_now();
    if (m_out >= 0)
        close(m_out);
}

void PeerProcess::kill_now()
{
    if (!is_running())
        return;
    kill(m_pid, SIGKILL);
    wait_exit();
}

void PeerProcess::stop() { kill(m_pid, SIGSTOP); }

void PeerProcess::resume() { kill(m_pid, SIGCONT); }

void PeerProcess::kill_later(int ms)
{
    m_killer = fork();
    if (m_killer == 0) {
        usleep(static_cast<useconds_t>(ms) * 1000);
        kill(m_pid, SIGKILL);
        // _exit skips the exit handlers and stdio buffers copied from the test program.
        _exit(0);
    }
}

void PeerProcess::cancel_kill_later()
{
    if (m_killer <= 0)
        return;
    kill(m_killer, SIGKILL);
    waitpid(m_killer, nullptr, 0);
    m_killer = -1;
}

int PeerProcess::wait_exit()
{
    if (m_pid <= 0)
        return -1;
    // A child can be reaped only once, so its raw status is kept for later calls. Exit code 2
    // gives 2, death by SIGKILL gives -1.
    if (m_status < 0) {
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_status = status;
    }
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

} // namespace testing_support
