// The message loop's wait: registered descriptors and the display's host
// events, polled together.
#include "user/message_wait.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <vector>

#include "display/display.h"
#include "kernel/program_launch.h"
#include "user/desktop_hooks.h"
#include "user/pending_presents.h"

namespace platform {
namespace {

struct WaitDescriptor {
    int fd;
    void (*ready)(int, void*);
    void* context;
};

std::vector<WaitDescriptor>& descriptors()
{
    static std::vector<WaitDescriptor> s_descriptors;
    return s_descriptors;
}

bool s_has_waited = false;

// How often a program busy with queued messages still gathers: other
// programs' sent messages and the host's input wait no longer than this, and
// other programs see it alive (its heartbeat, desktop/shared_state.h).
constexpr auto gather_interval = std::chrono::milliseconds(10);
std::chrono::steady_clock::time_point s_last_gathered{};

// The first time the program waits for messages, the program that started it
// may go on: its WinExec returns.
void on_first_wait()
{
    s_has_waited = true;
    notify_launcher_waiting();
}


// True when a descriptor was ready (its callback may have queued
// messages) or `host` (a descriptor of the display's, -1 for none) was.
bool poll_descriptors(int timeout_ms, int host = -1)
{
    std::vector<pollfd> fds;
    for (const WaitDescriptor& d : descriptors())
        fds.push_back(pollfd{d.fd, POLLIN, 0});
    if (host >= 0)
        fds.push_back(pollfd{host, POLLIN, 0});
    if (fds.empty() && timeout_ms == 0)
        return false;
    int ready = poll(fds.data(), fds.size(), timeout_ms);
    if (ready <= 0)
        return false;
    // Copy: a callback may add or remove descriptors.
    std::vector<WaitDescriptor> now = descriptors();
    for (size_t i = 0; i < now.size(); ++i)
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
            now[i].ready(now[i].fd, now[i].context);
    return true;
}

// The host's events come through a descriptor: the wait sleeps on it and
// the program's own until one turns readable or the time is up. What the
// host library read already is pumped first, since the descriptor no
// longer tells it.
void wait_with_host_descriptor(DisplayBackend& backend, int host, int timeout_ms)
{
    if (poll_descriptors(0) || backend.pump_host_events(0) || timeout_ms == 0)
        return;
    if (poll_descriptors(timeout_ms, host))
        backend.pump_host_events(0);
}

// A host whose events come through no descriptor: its queue and the
// descriptors are looked at in turn, in short slices, until something
// arrives or the time is up.
void wait_in_slices(DisplayBackend& backend, int timeout_ms)
{
    constexpr int slice_ms = 10;
    int left = timeout_ms;
    for (;;) {
        if (poll_descriptors(0))
            return;
        int slice = left < 0 ? slice_ms : std::min(left, slice_ms);
        if (backend.pump_host_events(slice))
            return;
        if (left >= 0 && (left -= slice) <= 0)
            return;
        if (timeout_ms == 0)
            return;
    }
}

} // namespace

void add_wait_descriptor(int fd, void (*ready)(int, void*), void* context)
{
    remove_wait_descriptor(fd);
    descriptors().push_back({fd, ready, context});
}

void remove_wait_descriptor(int fd)
{
    auto& list = descriptors();
    list.erase(std::remove_if(list.begin(), list.end(), [fd](const WaitDescriptor& d) { return d.fd == fd; }),
               list.end());
}

bool has_gathered_lately() { return std::chrono::steady_clock::now() - s_last_gathered < gather_interval; }

void wait_for_events(int timeout_ms)
{
    // A burst of drawing is over when the program looks for messages.
    present_waiting();
    s_last_gathered = std::chrono::steady_clock::now();
    if (timeout_ms != 0 && !s_has_waited)
        on_first_wait();
    // Other programs see a program that blocks here as waiting, not hung.
    struct WaitMark {
        bool is_blocking;
        explicit WaitMark(bool blocking) : is_blocking(blocking)
        {
            if (is_blocking)
                desktop_wait_begins();
        }
        ~WaitMark()
        {
            if (is_blocking)
                desktop_wait_ends();
        }
    } mark(timeout_ms != 0);
    DisplayBackend& backend = display();
    if (!backend.has_host_events())
        poll_descriptors(timeout_ms);
    else if (int host = backend.host_event_descriptor(); host >= 0)
        wait_with_host_descriptor(backend, host, timeout_ms);
    else
        wait_in_slices(backend, timeout_ms);
}

} // namespace platform
