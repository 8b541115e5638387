// A SendMessage round trip to a window of another program through the
// desktop, against a bare Unix-socket ping-pong between the same two
// processes, measured side by side in one run: the "ratio" counter is the
// round trip's time over the ping-pong's.
//
// The other program is a child process that joins the desktop, opens an
// echo window and answers both the desktop and its end of a socket pair.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/messages.h"
#include "desktop/window_registry.h"

namespace desktop = platform::desktop;

namespace {
constexpr UINT echo_message = 0x0401;

LRESULT echo_send(HWND, UINT msg, WPARAM wparam, LPARAM lparam, bool* is_delivered) noexcept
{
    *is_delivered = true;
    return msg == echo_message ? wparam + lparam : 0;
}
bool ignore_post(HWND, UINT, WPARAM, LPARAM) noexcept { return true; }

[[noreturn]] void serve(int pair_fd)
{
    desktop::set_delivery({ignore_post, echo_send});
    HWND hwnd = desktop::allocate_window_handle();
    if (!desktop::register_top_level_window(hwnd, "BenchEcho", "", false))
        _exit(2);
    pollfd fds[2] = {{pair_fd, POLLIN, 0}, {desktop::message_event_fd(), POLLIN, 0}};
    for (;;) {
        poll(fds, 2, -1);
        if (fds[0].revents) {
            char byte = 0;
            if (read(pair_fd, &byte, 1) != 1)
                _exit(0);
            if (write(pair_fd, &byte, 1) != 1)
                _exit(0);
        }
        if (fds[1].revents)
            desktop::pump_messages();
    }
}

struct Peer {
    pid_t pid = -1;
    int pair_fd = -1;
    HWND window = 0;
};

const Peer& peer()
{
    static Peer p = [] {
        Peer made;
        std::string dir = "/tmp/zendrel-bench-desktop-" + std::to_string(getpid());
        setenv("ZENDREL_DESKTOP", dir.c_str(), 1);
        int fds[2];
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds);
        made.pid = fork();
        if (made.pid == 0) {
            close(fds[0]);
            serve(fds[1]);
        }
        close(fds[1]);
        made.pair_fd = fds[0];
        for (int tries = 0; tries < 500 && !made.window; ++tries) {
            made.window = desktop::find_top_level_window("BenchEcho", nullptr);
            if (!made.window)
                usleep(10000);
        }
        std::atexit([] {
            kill(peer().pid, SIGKILL);
            waitpid(peer().pid, nullptr, 0);
            std::error_code ignored;
            std::filesystem::remove_all(std::getenv("ZENDREL_DESKTOP"), ignored);
        });
        return made;
    }();
    return p;
}
} // namespace

static void BM_CrossProgramSendMessage(benchmark::State& state)
{
    const Peer& p = peer();
    if (!p.window) {
        state.SkipWithError("the echo program did not come up");
        return;
    }
    using clock = std::chrono::steady_clock;
    clock::duration send_time {}, ping_time {};
    for (auto _ : state) {
        auto t0 = clock::now();
        LRESULT result = 0;
        desktop::send_message(p.window, echo_message, 1, 2, &result);
        auto t1 = clock::now();
        char byte = 'x';
        if (write(p.pair_fd, &byte, 1) != 1 || read(p.pair_fd, &byte, 1) != 1)
            state.SkipWithError("ping-pong failed");
        auto t2 = clock::now();
        benchmark::DoNotOptimize(result);
        send_time += t1 - t0;
        ping_time += t2 - t1;
    }
    double sends = std::chrono::duration<double, std::micro>(send_time).count();
    double pings = std::chrono::duration<double, std::micro>(ping_time).count();
    auto n = static_cast<double>(state.iterations());
    state.counters["send_us"] = sends / n;
    state.counters["ping_pong_us"] = pings / n;
    state.counters["ratio"] = pings > 0 ? sends / pings : 0;
}
BENCHMARK(BM_CrossProgramSendMessage);
