// The host's request to end the session; see session_end.h.
#include "user/session_end.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "user/message_queue.h"
#include "user/message_wait.h"
#include "user/window.h"
#include "win/kernel_system.h"
#include "win/user.h"

namespace platform {
namespace {

int s_requests = 0;

// The signal handler's end of the pipe that wakes the message loop, and the
// loop's end; -1 until the handlers are installed.
int s_signal_pipe_write = -1;
int s_signal_pipe_read = -1;

// Whether a request ended the session: its WM_QUIT is posted.
bool s_has_ended = false;

// The program's flag that each request sets (note_host_end_requests).
volatile int* s_noted_request = nullptr;

// Whether a signal waits in the pipe that the message loop has not read.
volatile sig_atomic_t s_is_signal_unread = 0;

// Only async-signal-safe work here: one byte into the pipe. A program that
// has not read the last signal yet (busy, its loop not running) is not
// asked again: the signal then ends it as the host's default does.
void on_host_signal(int number)
{
    if (s_is_signal_unread) {
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    s_is_signal_unread = 1;
    if (s_noted_request)
        *s_noted_request = 1;
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t written = write(s_signal_pipe_write, &byte, 1);
    errno = saved;
}

// Each byte read is one signal, so a second signal ends a refused session.
void on_signal_pipe_ready(int fd, void*)
{
    char bytes[16];
    ssize_t count = read(fd, bytes, sizeof bytes);
    s_is_signal_unread = 0;
    for (ssize_t i = 0; i < count; ++i)
        end_session_at_host_request();
}

void handle_unless_ignored(int number)
{
    struct sigaction current{};
    if (sigaction(number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction handler{};
    handler.sa_handler = on_host_signal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    sigaction(number, &handler, nullptr);
}

// Asks each window; on a refusal, the windows asked so far hear that the
// session goes on. True when all agreed.
bool all_agree(const std::vector<HWND>& windows)
{
    std::vector<HWND> asked;
    for (HWND hwnd : windows) {
        if (!IsWindow(hwnd))
            continue;
        asked.push_back(hwnd);
        if (SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0))
            continue;
        for (HWND told : asked)
            if (IsWindow(told))
                SendMessage(told, WM_ENDSESSION, FALSE, 0);
        return false;
    }
    return true;
}

} // namespace

void end_session_at_host_request()
{
    // The list may change while the windows answer.
    std::vector<HWND> windows = desktop_window().children;
    bool is_forced = ++s_requests > 1;
    if (!is_forced && !all_agree(windows))
        return;
    for (HWND hwnd : windows)
        if (IsWindow(hwnd))
            SendMessage(hwnd, WM_ENDSESSION, TRUE, 0);
    s_has_ended = true;
    PostQuitMessage(0);
}

void end_session_on_host_signals()
{
    if (s_signal_pipe_write >= 0)
        return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    s_signal_pipe_write = ends[1];
    s_signal_pipe_read = ends[0];
    add_wait_descriptor(ends[0], on_signal_pipe_ready, nullptr);
    handle_unless_ignored(SIGTERM);
    handle_unless_ignored(SIGINT);
}

} // namespace platform

bool host_asked_to_end() { return platform::s_is_signal_unread != 0; }

bool host_ends_session()
{
    return platform::s_is_signal_unread || (platform::s_has_ended && platform::is_quit_posted());
}

void answer_host_end_request()
{
    if (platform::s_is_signal_unread && platform::s_signal_pipe_read >= 0)
        platform::on_signal_pipe_ready(platform::s_signal_pipe_read, nullptr);
}

void note_host_end_requests(volatile int* flag)
{
    platform::s_noted_request = flag;
    if (platform::s_is_signal_unread)
        *flag = 1;
}
